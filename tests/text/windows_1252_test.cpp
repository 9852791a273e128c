/*
 * Checks the two byte-to-character tables, the plain code page and the variant for display, and
 * the UTF-8 encoder. The tables are first tested over all bytes in both directions, then at chosen
 * bytes and with characters they do not hold. The encoder is tested at each encoded length and
 * with values that are no valid characters.
 */
#include "text/windows_1252.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace linkscribe {
namespace {

// Both tables are 1:1: every byte has its own character, and that character its byte.
TEST(Windows1252, EveryByteHasItsOwnCharacterBothWays) {
    for (const ByteCharacters* table : {&Windows1252(), &Windows1252View()}) {
        // A fresh set for each table, since the two share most characters and only a repeat within
        // one table is an error.
        std::set<char16_t> seen;
        for (int b = 0; b < 256; ++b) {
            const char16_t c = table->Character(static_cast<unsigned char>(b));
            EXPECT_TRUE(seen.insert(c).second) << "byte " << b;
            EXPECT_EQ(table->Byte(c), b) << "byte " << b;
        }
    }
}

TEST(Windows1252, TheCodePageAndTheViewsSymbols) {
    struct Case {
        unsigned char byte;
        char16_t plain;
        char16_t view;
    };
    // The view shows control bytes as symbols at 0x2400 plus the byte, so 0x1A gives 0x241A. Tab
    // stays itself, and 0x7F has its own symbol, 0x2421.
    const Case cases[] = {
        {0x00, 0x0000, 0x2400}, {'\t', '\t', '\t'},     {'\n', '\n', 0x240A},
        {'\r', '\r', 0x240D},   {0x1A, 0x001A, 0x241A}, {0x1F, 0x001F, 0x241F},
        {' ', ' ', ' '},        {'A', 'A', 'A'},        {0x7F, 0x007F, 0x2421},
        {0x80, 0x20AC, 0x20AC}, {0x81, 0x0081, 0x0081}, {0x9F, 0x0178, 0x0178},
        {0xA0, 0x00A0, 0x00A0}, {0xE4, 0x00E4, 0x00E4}, {0xFF, 0x00FF, 0x00FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Windows1252().Character(c.byte), c.plain) << int(c.byte);
        EXPECT_EQ(Windows1252View().Character(c.byte), c.view) << int(c.byte);
    }
    // Characters outside the tables: the view's symbols are no plain characters, the plain
    // controls no view characters, and neither table knows other scripts.
    EXPECT_EQ(Windows1252().Byte(0x2400), -1);
    // A missing character gives -1, outside 0 to 255, because 0 is itself a valid byte.
    EXPECT_EQ(Windows1252View().Byte(0x0000), -1);
    EXPECT_EQ(Windows1252View().Byte('\n'), -1);
    EXPECT_EQ(Windows1252().Byte(0x4E2D), -1);
    EXPECT_EQ(Windows1252().Byte(0xFFFF), -1);
}

TEST(Windows1252, AppendUtf8) {
    struct Case {
        char32_t c;
        std::string utf8;
    };
    // One row for each length from one to four bytes; the surrogate 0xD800 and 0x110000, above the
    // last code point, both become U+FFFD.
    const Case cases[] = {
        {U'a', "a"},
        {0xE4, "\xc3\xa4"},
        {0x20AC, "\xe2\x82\xac"},
        {0x1F600, "\xf0\x9f\x98\x80"},
        {0xD800, "\xef\xbf\xbd"},
        {0x110000, "\xef\xbf\xbd"},
    };
    for (const Case& c : cases) {
        // Starts with text in the string to show that the encoder appends and does not replace.
        std::string out = "x";
        AppendUtf8(out, c.c);
        EXPECT_EQ(out, "x" + c.utf8) << static_cast<unsigned>(c.c);
    }
}

}  // namespace
}  // namespace linkscribe
