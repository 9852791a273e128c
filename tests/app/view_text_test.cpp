/*
 * Checks the conversion between a trace's bytes and the text of the view in both directions, and
 * beside it the plainer conversion used for captions. The view's conversion must lose nothing:
 * what ViewTextFromBytes makes of the bytes, BytesFromViewText has to turn back into the same
 * bytes. AllBytes supplies the 256 byte values for both round trips.
 */
#include "app/view_text.h"

#include <gtest/gtest.h>

#include "qt/qt_text.h"

namespace linkscribe {
namespace {

std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    return bytes;
}

TEST(ViewTextTest, EveryByteIsOneCharacterAndComesBackUnchanged) {
    for (int b = 0; b < 256; ++b) {
        // Built with a length, so that byte 0 becomes a string of one character and not an empty
        // one.
        std::string byte(1, static_cast<char>(b));
        QString text = ViewTextFromBytes(byte);
        ASSERT_EQ(text.size(), 1) << "byte " << b;
        EXPECT_EQ(BytesFromViewText(text), byte) << "byte " << b;
    }
    std::string all = AllBytes();
    EXPECT_EQ(BytesFromViewText(ViewTextFromBytes(all)), all);
    // The values stand in ascending order, so LF (10) comes before CR (13) and no CR LF pair
    // forms; a pair would become one character and the count would be 255.
    EXPECT_EQ(ViewTextFromBytes(all).size(), 256);
}

TEST(ViewTextTest, ControlCharactersAreVisibleSymbolsAndCrLfIsALineBreak) {
    struct Case {
        std::string bytes;
        QString text;
    };
    // Only CR directly followed by LF is a line break. In LF CR CR LF the first two bytes become
    // symbols and the last two one break.
    const Case cases[] = {
        {std::string("a\0b", 3), QString::fromUtf16(u"a\u2400b")},
        {"\x01\x1a\x1f", QString::fromUtf16(u"\u2401\u241a\u241f")},
        {"x\ty", QStringLiteral("x\ty")},
        {"a\r\nb\r\n", QStringLiteral("a\nb\n")},
        {"a\rb\nc", QString::fromUtf16(u"a\u240db\u240ac")},
        {"\n\r\r\n", QString::fromUtf16(u"\u240a\u240d\n")},
        {"\x7f", QString::fromUtf16(u"\u2421")},
        {"\x80\x9f\xa0\xc4\xdf\xff", QString::fromUtf16(u"\u20ac\u0178\u00a0\u00c4\u00df\u00ff")},
        {"\x81\x8d\x8f\x90\x9d", QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ViewTextFromBytes(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(BytesFromViewText(c.text), c.bytes) << c.bytes;
    }
}

TEST(ViewTextTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // A raw U+0001 is not what byte 1 looks like in the view, which shows it as U+2401, so it is
    // replaced like the Chinese character.
    EXPECT_EQ(BytesFromViewText(QString::fromUtf16(u"a\u4e2d\u0001b")), "a??b");
    // Only '\n' stands for a line break.
    EXPECT_EQ(BytesFromViewText(QString::fromUtf16(u"a\u2029b\u2028c\n")), "a?b?c\r\n");
}

TEST(QtTextTest, CaptionsAreWindows1252WithoutSymbols) {
    EXPECT_EQ(TextToQString("\x80 \xe4\r"), QString::fromUtf16(u"\u20ac \u00e4\r"));
    // Here CR stays CR in both directions, unlike in the view's text.
    EXPECT_EQ(QStringToText(QString::fromUtf16(u"\u20ac \u00e4\r\u4e2d")), "\x80 \xe4\r?");
    std::string all = AllBytes();
    EXPECT_EQ(QStringToText(TextToQString(all)), all);
}

}  // namespace
}  // namespace linkscribe
