/*
 * Checks the RTF made from plain text: the header, the escapes, the paper and the font. WriteRtf,
 * which takes the whole text, is compared with literal output first and then serves as the
 * reference for RtfWriter, which gets the text in pieces. The paper chosen from the locale is
 * tested by setting environment variables.
 */
#include "text/rtf_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/environment.h"

namespace linkscribe {
namespace {

// RTF counts font sizes in half points, so the 9 point font gives fs18. The blank at the end
// closes that control word and is not part of the text, which is why a text's own leading blanks
// survive.
const std::string kHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 Courier "
    "New;}}\r\n\\paperw11906\\paperh16838\\margl720\\margr720\\margt720\\margb720\r\n"
    "\\uc1\\pard\\plain\\f0\\fs18 ";

TEST(RtfWriterTest, TextInTheViewsFontWithEscapes) {
    struct Case {
        std::string text;
        std::string body;
    };
    // CR LF becomes a paragraph mark, while a CR without LF is escaped as a byte. The explicit
    // length of 4 is needed because the string begins with a NUL.
    const Case cases[] = {
        {"", ""},
        {"a\r\nb\r\n", "a\\par\r\nb\\par\r\n"},
        {"a\r\n\r\nb", "a\\par\r\n\\par\r\nb"},
        {"\\x{y}", "\\\\x\\{y\\}"},
        {"\xe4\x80\xff\x7f", "\\'e4\\'80\\'ff\\'7f"},
        {std::string("\0\x01\r\x1a", 4), "\\'00\\'01\\'0d\\'1a"},
        {"a\tb", "a\\tab b"},
        {"  lead and trail  ", "  lead and trail  "},
    };
    RtfFont font{"Courier New", 9};
    for (const Case& c : cases) {
        EXPECT_EQ(WriteRtf(c.text, font, kA4Page), kHead + c.body + "}\r\n") << c.text;
    }
}

// Saving streams the text in blocks: a piece may end anywhere, between CR and LF too.
TEST(RtfWriterTest, PiecesSplitAnywhereGiveTheBytesOfTheWholeText) {
    const std::string text = std::string("a\r\nb\r\r\n\n\r\xe4{\\}\t\0z\r", 18);
    const RtfFont font{"Courier New", 9};
    const std::string whole = WriteRtf(text, font);
    for (std::size_t split = 0; split <= text.size(); ++split) {
        // Two cuts give three pieces, some of them empty. With both cuts at 2 the writer gets
        // "a\r", nothing and then "\nb...", and must still see one line break.
        for (std::size_t second = split; second <= text.size(); ++second) {
            std::string out;
            RtfWriter writer(font, [&](std::string_view bytes) { out += bytes; });
            writer.Write(std::string_view(text).substr(0, split));
            writer.Write(std::string_view(text).substr(split, second - split));
            writer.Write(std::string_view(text).substr(second));
            // Only this call tells the writer that the text is over, so the end of the document
            // cannot be complete before it.
            writer.Finish();
            ASSERT_EQ(out, whole) << split << " " << second;
        }
    }
}

TEST(RtfWriterTest, FontNameAndSizeComeFromTheViewThePaperFromTheLocale) {
    std::string rtf = WriteRtf("x", RtfFont{"Mono {1}", 12}, kLetterPage);
    EXPECT_EQ(rtf,
              "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 "
              "Mono \\{1\\};}}\r\n\\paperw12240\\paperh15840\\margl720\\margr720\\margt720"
              "\\margb720\r\n\\uc1\\pard\\plain\\f0\\fs24 x}\r\n");

    struct Case {
        const char* lcAll;
        const char* lcPaper;
        const char* lang;
        RtfPage page;
    };
    // LC_ALL goes before LC_PAPER and that before LANG; an empty LC_ALL counts as not set, as the
    // last case shows.
    const Case cases[] = {
        {nullptr, nullptr, "en_US.UTF-8", kLetterPage},
        {nullptr, nullptr, "de_DE.UTF-8", kA4Page},
        {nullptr, "en_CA.UTF-8", "en_US.UTF-8", kLetterPage},
        {"en_GB.UTF-8", "en_US.UTF-8", nullptr, kA4Page},
        {nullptr, nullptr, "C.UTF-8", kA4Page},
        {nullptr, nullptr, nullptr, kA4Page},
        {"", nullptr, "es_MX", kLetterPage},
    };
    const test::ScopedEnvironment lcAll("LC_ALL", nullptr);
    const test::ScopedEnvironment lcPaper("LC_PAPER", nullptr);
    const test::ScopedEnvironment lang("LANG", nullptr);
    for (const Case& c : cases) {
        // All three are set for each case, null ones too, so that no value carries over from the
        // case before.
        test::SetEnvironment("LC_ALL", c.lcAll);
        test::SetEnvironment("LC_PAPER", c.lcPaper);
        test::SetEnvironment("LANG", c.lang);
        EXPECT_EQ(PaperOfLocale(), c.page) << (c.lang ? c.lang : "-");
    }
}

}  // namespace
}  // namespace linkscribe
