/*
 * Checks what ReadRtf makes of RTF source: paragraphs made of runs, where a run is text of one
 * character format. The table of cases looks only at the joined text and covers escapes, skipped
 * groups and damaged input, which has to give the text read so far and no error. The other tests
 * look at run formats, font pitch and paragraph indents, and at a real help file.
 */
#include "text/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace linkscribe {
namespace {

struct PlainCase {
    const char* name;
    std::string rtf;
    std::string plain;  // paragraphs joined by '\n', UTF-8
    friend void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }
};

class RtfPlainTest : public testing::TestWithParam<PlainCase> {};

TEST_P(RtfPlainTest, GivesTheText) {
    const PlainCase& c = GetParam();
    // A paragraph mark at the very end adds no empty paragraph, so the first case has one line
    // feed and not two.
    EXPECT_EQ(ReadRtf(c.rtf).PlainText(), c.plain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfPlainTest,
    testing::Values(
        PlainCase{"Paragraphs", "{\\rtf1 one\\par two\\par}", "one\ntwo"},
        PlainCase{"FileLineEndsIgnored", "{\\rtf1 on\r\ne\\par\r\ntwo}", "one\ntwo"},
        PlainCase{"DelimiterBlankEaten", "{\\rtf1\\b bold\\b0  x}", "bold x"},
        PlainCase{"LineAndTab", "{\\rtf1 a\\line b\\tab c}", "a\u2028b\tc"},
        PlainCase{"Escapes", "{\\rtf1 \\{x\\} \\\\}", "{x} \\"},
        PlainCase{"HexBytesAreWindows1252", "{\\rtf1 \\'c4\\'df\\'80}", "\u00C4\u00DF\u20AC"},
        PlainCase{"UnicodeWithFallback", "{\\rtf1 \\u8364?x}", "\u20ACx"},
        PlainCase{"UnicodeNegative", "{\\rtf1\\uc1 \\u-4064?}", "\uF020"},
        PlainCase{"UnicodeHexFallback", "{\\rtf1 \\u228\\'e4!}", "\u00E4!"},
        PlainCase{"SurrogatePair", "{\\rtf1\\uc0 \\u-10179\\u-8704 }", "\U0001F600"},
        PlainCase{"SkipsTables",
                  "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}{\\*\\generator x;}A}", "A"},
        PlainCase{"SkipsUnknownStarDestination", "{\\rtf1 a{\\*\\foo b{c}}d}", "ad"},
        PlainCase{"SkipsBinary", "{\\rtf1 a{\\pict\\bin3 {}}}b}", "ab"},
        PlainCase{"Symbols", "{\\rtf1 a\\~b\\-c\\emdash d}", "a\u00A0bc\u2014d"},
        PlainCase{"NotRtfIsPlain", "line 1\r\nline 2\n\\par \xE4", "line 1\nline 2\n\\par \u00E4"},
        PlainCase{"UnbalancedOpen", "{\\rtf1 a{\\b b", "ab"},
        PlainCase{"UnbalancedClose", "{\\rtf1 a}}}b", "a"},
        PlainCase{"ExtraCloseInside", "{\\rtf1 {a}}}", "a"},
        PlainCase{"TruncatedHexOne", "{\\rtf1 a\\'4", "a\x04"},
        PlainCase{"TruncatedHexNone", "{\\rtf1 a\\'", "a"},
        PlainCase{"TruncatedWord", "{\\rtf1 a\\", "a"},
        PlainCase{"HugeParameter", "{\\rtf1\\fs99999999999999999999 a\\uc99999999999 \\u1 b}",
                  "a\u0001"},
        PlainCase{"UnknownWordsIgnored", "{\\rtf1\\qc\\sa120\\xyzzy7 a}", "a"}),
    [](const testing::TestParamInfo<PlainCase>& info) { return info.param.name; });

TEST(RtfReaderTest, KeepsBoldItalicUnderlineAndSize) {
    // The end of a group brings back the format from before it, so u is neither bold nor italic.
    // \fs counts half points, 28 being 14 points, and \plain resets everything. Each change of
    // format starts a new run, which makes six.
    const RtfText text = ReadRtf("{\\rtf1 n{\\b b{\\i bi}}\\ul u\\ulnone\\fs28 big\\plain p}");
    ASSERT_TRUE(text.isRtf);
    ASSERT_EQ(text.paragraphs.size(), 1u);
    const auto& runs = text.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "n");
    EXPECT_EQ(runs[0].format, RtfCharFormat{});
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[1].format, (RtfCharFormat{.bold = true}));
    EXPECT_EQ(runs[2].text, "bi");
    EXPECT_EQ(runs[2].format, (RtfCharFormat{.bold = true, .italic = true}));
    EXPECT_EQ(runs[3].text, "u");
    EXPECT_EQ(runs[3].format, (RtfCharFormat{.underline = true}));
    EXPECT_EQ(runs[4].text, "big");
    EXPECT_EQ(runs[4].format, (RtfCharFormat{.fontSizeHalfPoints = 28}));
    EXPECT_EQ(runs[5].text, "p");
    EXPECT_EQ(runs[5].format, RtfCharFormat{});
}

TEST(RtfReaderTest, MonospacedFontsOfTheFontTable) {
    // f1 is fixed pitch by its family word \fmodern, f2 by its name alone, since it has no family
    // word. b and c then have equal formats and share a run. \plain leaves the fixed font again.
    const RtfText text = ReadRtf(
        "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern Lucida;}{\\f2 Courier New;}}"
        "\\f0 a\\f1 b\\f2 c\\plain d}");
    ASSERT_EQ(text.PlainText(), "abcd");
    const auto& runs = text.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[0].format.fixedPitch);
    EXPECT_EQ(runs[1].text, "bc");
    EXPECT_TRUE(runs[1].format.fixedPitch);
    EXPECT_FALSE(runs[2].format.fixedPitch);
}

TEST(RtfReaderTest, ParagraphIndentAsInEffectAtItsEnd) {
    // The \par of c stands inside the group, so the indent of the group still holds there, cut
    // from 99999 to 14400 twips (10 inches). d ends outside it and is back at 0, where \pard had
    // put the indent and the space after.
    const RtfText text = ReadRtf("{\\rtf1\\li360\\sa60 a\\par\\pard b\\par{\\li99999 c\\par}d}");
    ASSERT_EQ(text.PlainText(), "a\nb\nc\nd");
    std::vector<int> indents;
    for (const auto& paragraph : text.paragraphs) indents.push_back(paragraph.leftIndentTwips);
    EXPECT_EQ(indents, (std::vector<int>{360, 0, 14400, 0}));
    EXPECT_EQ(text.paragraphs[0].spaceAfterTwips, 60);
    EXPECT_EQ(text.paragraphs[1].spaceAfterTwips, 0);
}

TEST(RtfReaderTest, ReadsTheShippedHelpFile) {
    const std::string bytes = test::ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/ISDNHelp.rtf");
    const RtfText text = ReadRtf(bytes);
    ASSERT_TRUE(text.isRtf);
    EXPECT_GT(text.paragraphs.size(), 100u);
    EXPECT_NE(text.PlainText().find("StartScript.txt"), std::string::npos);
    // A control word in the plain text would mean that the reader took it for text.
    for (const char* leak : {"\\par", "\\rtf", "\\b0", "\\f0", "\\fs"}) {
        EXPECT_EQ(text.PlainText().find(leak), std::string::npos) << leak;
    }
    bool bold = false;
    for (const auto& paragraph : text.paragraphs) {
        // One bold run anywhere is enough.
        for (const auto& run : paragraph.runs) bold = bold || run.format.bold;
    }
    EXPECT_TRUE(bold);
}

}  // namespace
}  // namespace linkscribe
