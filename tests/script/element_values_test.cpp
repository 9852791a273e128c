/*
 * Checks by exact output bytes how script lines open and check elements bounded by a length, and
 * how value lines turn the bits of a frame into text and numbers. Two tables run small scripts
 * through a whole decode, where one blank too many fails a row. Another test executes single
 * compiled lines on a fresh state, to see what a value line leaves there for later lines. The last
 * one compares the keywords with the older line kinds, so that no new keyword takes over a line
 * that had a meaning before.
 */
#include "script/element_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/compiled_script.h"
#include "script/frame_summary.h"
#include "script/line_interpreter.h"
#include "script_fixture.h"

namespace linkscribe {
namespace {

using test::Crlf;
using test::ScriptCase;

// Script files of one frame, and the bytes they write ("\n" stands for CR LF).
struct ElementCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // A called file without an initlength of its own checks against its caller's element, and an
    // element opened in a called file ends with it. With 03 01 0a 0b 0c the inner element of 1
    // octet takes 0a; back in the caller, the outer one of 3 octets, counted from 01, has 0b left,
    // and 0c stays undecoded.
    std::vector<std::pair<const char*, const char*>> files;
    const char* frame;
    const char* output;
};

// GoogleTest finds it through the argument's namespace, so it must stay beside ElementCase;
// without it a failing row would be printed as raw bytes.
void PrintTo(const ElementCase& c, std::ostream* os) {
    *os << c.name;
}

class Elements : public testing::TestWithParam<ElementCase> {};

// Past the last bit only the line directly after the end may still write the malformed note: a rem
// line between the length octet and initlength uses up that place, and the note is left out.
TEST_P(Elements, DecodeAsWritten) {
    const ElementCase& c = GetParam();
    ScriptCase run;
    for (const auto& [name, text] : c.files) run.Script(name, text);
    // A number that runs to the end of a cut element is printed as ?, since its last octets are
    // missing, while text shows the octets that are there. An element that fits inside a cut one
    // is whole: in 09 01 07 the inner length 1 is met, so v is 7.
    EXPECT_EQ(run.Decode(c.frame), Crlf(c.output));
    // A malformed length is told in the decode only; the rows that expect such a note must leave
    // the notifier empty too.
    EXPECT_TRUE(run.notifier.messages.empty());
}

// Three checked octets of an element, and one line after them.
constexpr const char* kWalk =
    "xxxxxxxx  length=value(1,8)\ninitlength\n"
    "checklength\n(\nxxxxxxxx  a\n)\n"
    "checklength\n(\nxxxxxxxx  b\n)\n"
    "checklength\n(\nxxxxxxxx  c\n)\n"
    "xxxxxxxx  after\n";

// With 02 0a 0b 0c the length octet is the last value when initlength runs, so the element covers
// 0a and 0b. The first two checklength lines find octets left and their blocks are entered; the
// third stands at the end, so block c is skipped and 0c goes to the line after it. An inner length
// 5 with 1 octet left is noted against its container when the outer length 2 fits the frame, but
// against the frame when the outer length 9 was itself cut there.
const ElementCase kElementCases[] = {
    {"CheckLengthEndsAtTheElement",
     {{"StartScript.txt", kWalk}},
     "02 0a 0b 0c",
     "02  00000010  length=2\n0a  00001010  a\n0b  00001011  b\n0c  00001100  after\n"},
    {"LengthZeroLeavesNothingToCheck",
     {{"StartScript.txt", kWalk}},
     "00 0a",
     "00  00000000  length=0\n0a  00001010  after\n"},
    {"WithoutAnElementTheFrameIsChecked",
     {{"StartScript.txt", "checklength\n(\nxxxxxxxx  a\n)\n"}},
     "0a",
     "0a  00001010  a\n"},
    {"LengthPastTheFrameIsNotedAndCut",
     {{"StartScript.txt", kWalk}},
     "05 0a",
     "05  00000101  length=5\n"
     "              malformed: the element runs past the frame (length 5, 1 octet left)\n"
     "0a  00001010  a\n"},
    {"LengthOctetEndingTheFrameIsNoted",
     {{"StartScript.txt", kWalk}},
     "05",
     "05  00000101  length=5\n"
     "              malformed: the element runs past the frame (length 5, 0 octets left)\n"},
    {"OnlyTheFirstLineAfterTheEndMayNote",
     {{"StartScript.txt", "xxxxxxxx  length=value(1,8)\nrem\ninitlength\n"}},
     "05",
     "05  00000101  length=5\n"},
    {"ElementEndsWithItsFile",
     {{"StartScript.txt",
       "xxxxxxxx  outer value(1,8)\ninitlength\nx  script(inner)\n"
       "checklength\n(\nxxxxxxxx  outer octet\n)\nchecklength\n(\nxxxxxxxx  never\n)\n"},
      {"inner.txt",
       "xxxxxxxx  inner value(1,8)\ninitlength\nchecklength\n(\nxxxxxxxx  inner octet\n)\n"
       "checklength\n(\nxxxxxxxx  inner again\n)\n"}},
     "03 01 0a 0b 0c",
     "03  00000011  outer 3\n01  00000001  inner 1\n0a  00001010  inner octet\n"
     "0b  00001011  outer octet\n"},
    {"CalledFileWithoutElementChecksTheCallers",
     {{"StartScript.txt", "xxxxxxxx  n value(1,8)\ninitlength\nx  script(rest)\nxxxxxxxx  after\n"},
      {"rest.txt", "checklength\n(\nxxxxxxxx  r\n)\nchecklength\n(\nxxxxxxxx  r\n)\n"}},
     "01 0a 0b",
     "01  00000001  n 1\n0a  00001010  r\n0b  00001011  after\n"},
    {"LengthPastTheContainerIsNotedAndCut",
     {{"StartScript.txt", "xxxxxxxx  outer value(1,8)\ninitlength\nx  script(inner)\n"},
      {"inner.txt", "xxxxxxxx  inner value(1,8)\ninitlength\nia5string  text:\n"}},
     "02 05 41 42 43",
     "02  00000010  outer 2\n05  00000101  inner 5\n"
     "              malformed: the element runs past its container (length 5, 1 octet left)\n"
     "41  01000001  text: A\n"},
    {"ContainerPastTheFrameCountsAsTheFrame",
     {{"StartScript.txt", "xxxxxxxx  outer value(1,8)\ninitlength\nx  script(inner)\n"},
      {"inner.txt", "xxxxxxxx  inner value(1,8)\ninitlength\n"}},
     "09 05 41",
     "09  00001001  outer 9\n"
     "              malformed: the element runs past the frame (length 9, 2 octets left)\n"
     "05  00000101  inner 5\n"
     "              malformed: the element runs past the frame (length 5, 1 octet left)\n"},
    {"NumberToTheEndOfACutElementIsNotKnown",
     {{"StartScript.txt", "xxxxxxxx  n value(1,8)\ninitlength\nx  script(inner)\n"},
      {"inner.txt", "signedint  v:\n"}},
     "03 01 02",
     "03  00000011  n 3\n"
     "              malformed: the element runs past the frame (length 3, 2 octets left)\n"
     "01..02        v: ? (cut short)\n"},
    {"ElementThatFitsInACutOneIsWhole",
     {{"StartScript.txt", "xxxxxxxx  outer value(1,8)\ninitlength\nx  script(inner)\n"},
      {"inner.txt", "xxxxxxxx  n value(1,8)\ninitlength\nunsignedint  v:\n"}},
     "09 01 07",
     "09  00001001  outer 9\n"
     "              malformed: the element runs past the frame (length 9, 2 octets left)\n"
     "01  00000001  n 1\n07  00000111  v: 7 (0x07)\n"},
    {"SecondElementOfAFileReplacesTheFirst",
     {{"StartScript.txt", "xxxxxxxx  outer value(1,8)\ninitlength\nx  script(two)\n"},
      {"two.txt",
       "xxxxxxxx  first value(1,8)\ninitlength\nia5string  one:\n"
       "xxxxxxxx  second value(1,8)\ninitlength\nia5string  two:\n"}},
     "05 01 41 02 42 43 44",
     "05  00000101  outer 5\n01  00000001  first 1\n41  01000001  one: A\n"
     "02  00000010  second 2\n42..43        two: BC\n"},
    {"SkippedBlockOpensAndChecksNothing",
     {{"StartScript.txt",
       "xxxxxxxx  n value(1,8)\n0000000z  never\n(\ninitlength\nchecklength\n)\n(\n"
       "xxxxxxxx  entered\n)\n"}},
     "00 0a",
     "00  00000000  n 0\n"},
    {"SkippedBlockAndTakenChoiceHaveNoValueLines",
     {{"StartScript.txt",
       "0000000z  never\n(\nia5string  skipped\n)\nchoice\nx  script(empty)\n"
       "ia5string  taken\neoc\n"},
      {"empty.txt", ""}},
     "41",
     ""},
    {"TwoOctetLengthFromANumber",
     {{"StartScript.txt", "unsignedint(2)  length:\ninitlength\nia5string  text:\n"}},
     "00 02 41 42 43",
     "00..02        length: 2 (0x0002)\n41..42        text: AB\n"},
};

// A single row can be run by its name, as in the filter
// Cases/Elements.DecodeAsWritten/CheckLengthEndsAtTheElement.
INSTANTIATE_TEST_SUITE_P(Cases, Elements, testing::ValuesIn(kElementCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Value lines, each in one StartScript.txt over one frame.
class ValueLines : public testing::TestWithParam<test::StartScriptCase> {};

// A value line counts as one field however many octets it takes. With a count of 2, unsignedint(2)
// over 01 02 leaves one to go and the first block is entered; unsignedint(1) uses up the count, so
// the second block is skipped.
TEST_P(ValueLines, DecodeAsWritten) {
    test::ExpectDecodesAsWritten(GetParam());
}

// A called party number: identifier, length, octet 3 and the digits.
constexpr const char* kNumber =
    "xxxxxxxx  Called party number\nxxxxxxxx  length=value(1,8)\ninitlength\n"
    "1xxxxxxx  type of number value(5,3)\nia5string  digits:\nxxxxxxxx  next\n";

// unsignedint(2,15) takes the last 15 bits of two octets: 96 58 without its first bit is 0x1658,
// that is 5720. signedint(1,4) takes 1100 from 0c and reads its first bit as the sign: 12 - 16 =
// -4. Without a count the value runs to the end of the element, or of the frame when none is open.
// In a choice a value line doesn't move the position, so the flag lines after it see 96 again, and
// eoc moves by the 8 bits of the last match, not by the two octets of the value.
const test::StartScriptCase kValueCases[] = {
    {"TextToTheEndOfTheElement", kNumber, "70 05 81 34 38 33 32 a1",
     "70  01110000  Called party number\n05  00000101  length=5\n"
     "81  10000001  type of number 0\n34..32        digits: 4832\na1  10100001  next\n"},
    {"OneOctetShowsItsBits", kNumber, "70 02 81 34 a1",
     "70  01110000  Called party number\n02  00000010  length=2\n"
     "81  10000001  type of number 0\n34  00110100  digits: 4\na1  10100001  next\n"},
    {"EmptyRestWritesNothing", kNumber, "70 01 81 a1",
     "70  01110000  Called party number\n01  00000001  length=1\n"
     "81  10000001  type of number 0\na1  10100001  next\n"},
    {"TextOfACount", "ia5string(2)  t:\nia5string(1)\n", "41 42 43",
     "41..42        t: AB\n"
     "43  01000011  C\n"},
    {"TextBytesAsTheyAre", "ia5string(2)  t:\n", "0d ff", "0d..ff        t: \r\xff\n"},
    {"UnsignedOfTwoOctets", "unsignedint(2)  n:\n", "01 f4", "01..f4        n: 500 (0x01f4)\n"},
    {"UnsignedLastBitsLeaveTheFlagOut", "unsignedint(2,15)  call reference value:\n", "96 58",
     "96..58        call reference value: 5720 (0x1658)\n"},
    {"UnsignedLastBitsOfOneOctetAsDashes", "unsignedint(1,7)  v:\n", "96",
     "96  -0010110  v: 22 (0x16)\n"},
    {"UnsignedLastBitsBeyondTheOctetsTakeThemAll", "unsignedint(1,20)  v:\n", "96",
     "96  10010110  v: 150 (0x96)\n"},
    {"WithoutDescriptionOnlyTheValue", "unsignedint(1)\n", "05", "05  00000101  5 (0x05)\n"},
    {"SignedNegativeOctet", "signedint(1)  invoke ID:\n", "bc",
     "bc  10111100  invoke ID: -68 (0xbc)\n"},
    {"SignedPositive", "signedint(2)  v:\n", "7f ff", "7f..ff        v: 32767 (0x7fff)\n"},
    {"SignedOfLastBits", "signedint(1,4)  v:\n", "0c", "0c  ----1100  v: -4 (0xc)\n"},
    {"SignedLowestOfEightOctets", "signedint(8)  v:\n", "80 00 00 00 00 00 00 00",
     "80..00        v: -9223372036854775808 (0x8000000000000000)\n"},
    {"UnsignedHighestOfEightOctets", "unsignedint(8)  v:\n", "ff ff ff ff ff ff ff ff",
     "ff..ff        v: 18446744073709551615 (0xffffffffffffffff)\n"},
    {"NineOctetsOnlyInHexadecimal", "signedint(9)  v:\n", "ff 00 00 00 00 00 00 00 01",
     "ff..01        v: 0xff0000000000000001\n"},
    {"BcdDigitsHighHalfFirstWithoutFillers", "bcddigits  d:\n", "12 3f", "12..3f        d: 123\n"},
    // The octets there, but no number: its last octets are missing.
    {"CountPastTheFrameIsCut", "unsignedint(4)  n:\n#never\n", "01 02",
     "01..02        n: ? (cut short)\n"},
    {"TextPastTheFrameShowsWhatIsThere", "ia5string(4)  t:\n", "41 42", "41..42        t: AB\n"},
    {"ChoiceShowsTheValueFirstWithoutMoving",
     "choice\nunsignedint(2,15)  value:\n0-------  flag 0\n1-------  flag 1\n"
     "-xxxxxxx  high value(1,7)\neoc\nxxxxxxxx  low value(1,8)\n",
     "96 58",
     "96..58        value: 5720 (0x1658)\n    1-------  flag 1\n    -0010110  high 22\n"
     "58  01011000  low 88\n"},
    {"SamePositionLeavesOutTheOctetColumns",
     "choice\nxxxxxxxx  octet\nunsignedint(1)  one:\nunsignedint(2)  two:\neoc\n", "05 06",
     "05  00000101  octet\n    00000101  one: 5 (0x05)\n              two: 1286 (0x0506)\n"},
    {"HexOffLeavesOutTheOctetColumns", "hex off\nunsignedint(1)  one:\nunsignedint(2)  two:\n",
     "05 06 07", "    00000101  one: 5 (0x05)\n              two: 1543 (0x0607)\n"},
    {"CountsAsOneFieldAtANewPosition",
     "xxxxxxxx  n value(1,8)\ninitcount\nunsignedint(2)  v:\ncheckcount\n(\n#one field\n)\n"
     "unsignedint(1)  w:\ncheckcount\n(\n#never\n)\n",
     "02 01 02 03",
     "02  00000010  n 2\n01..02        v: 258 (0x0102)\none field\n03  00000011  w: 3 (0x03)\n"},
    {"ValueIsTheLastValueForInitcount",
     "signedint(1)  n:\ninitcount\nchecklength\nxxxxxxxx  a\ncheckcount\n(\n#count left\n)\n",
     "02 0a 0b", "02  00000010  n: 2 (0x02)\n0a  00001010  a\ncount left\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ValueLines, testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The value just decoded stays in the state, as printed; a number also as LastValue.
TEST(ValueLine, KeepsTheValueJustDecoded) {
    struct Case {
        const char* line;
        const char* text;
        int lastValue;  // 7: left as it was
    };
    // Each line reads from the start of 34 38 33 32. signedint(1,6) takes 110100, the last six
    // bits of 34, whose first bit is the sign: 52 - 64 = -12. The lines without a count take all
    // four octets.
    const Case cases[] = {
        {"ia5string  d:", "4832", 7},
        {"bcddigits", "34383332", 7},
        {"unsignedint(2)", "13368 (0x3438)", 13368},
        {"signedint(1,6)", "-12 (0x34)", -12},
        {"unsignedint(4)", "876098354 (0x34383332)", 876098354},
    };
    for (const Case& c : cases) {
        EngineState state;
        // No row decodes a 7, so a text or digit line that touched LastValue would show.
        state.LastValue = 7;
        ScriptLevel entry;
        TextFileWriter unused;
        PaddedBits padded;
        ExecuteLine(CompileLine(c.line), entry, state, padded.Assign(test::BitsOf("34 38 33 32")),
                    unused);
        EXPECT_EQ(state.LastText, c.text) << c.line;
        EXPECT_EQ(state.LastValue, c.lastValue) << c.line;
    }
}

// Why a line beginning with one of these keywords did nothing before them: it began with none
// of the older keywords, and it had no pattern shape, since a pattern field of width w (1 to 8)
// needs blanks at places w+1 and w+2, and every keyword fills the first nine places without a
// blank. Without the shape, a first letter L or H (an L/H test) would not matter either.
TEST(ValueKeywords, LinesBeginningWithThemWereNeitherKeywordNorPatternLines) {
    // Beginnings of lines, not whole lines: a keyword may share letters with one of them, as
    // checklength does with checkcount, but must not start with the whole of it.
    const std::string_view older[] = {
        "choice",    "eoc",      "rem",       "#",          "(",           "{",
        "}",         ")",        "space",     "list ascii", "list amount", "list bitmap",
        "list sms",  "list ems", "initcount", "checkcount", "number(",     "danumber(",
        "extension", "hex off",  "hex on",    "padding"};
    // Tails with no, one, two and three blanks try to bring about a pattern shape. Behind the ten
    // letters of initlength two blanks fall on places 11 and 12, while the widest field, of 8,
    // needs them at 9 and 10.
    const std::string_view suffixes[] = {"",       "  x",  " x",        "   x",    "(",  "()",
                                         "(2)  d", "(  x", "(2,15)  d", "x  y  z", "  ", "\t  x"};
    for (const std::string_view keyword :
         {kInitLength, kCheckLength, kIa5String, kBcdDigits, kUnsignedInt, kSignedInt, kSummaryAdd,
          kSummaryValue, kSummaryField}) {
        // Nine letters are enough although a field of 8 needs blanks at places 9 and 10: a filled
        // place 9 already rules it out.
        EXPECT_GE(keyword.size(), 9u);
        EXPECT_EQ(keyword.substr(0, 9).find(' '), std::string_view::npos);
        EXPECT_EQ(std::string_view("LlHh").find(keyword[0]), std::string_view::npos);
        for (const std::string_view word : older) EXPECT_FALSE(keyword.starts_with(word)) << word;
        for (const std::string_view suffix : suffixes) {
            const std::string line = std::string(keyword) + std::string(suffix);
            EXPECT_EQ(FindPatternWidth(line), 0) << line;
            // The beginning alone decides: even with an unclosed parenthesis behind it the line is
            // still taken for its keyword.
            EXPECT_NE(CompileLine(line).head.keyword, LineKeyword::Other) << line;
        }
    }
}

}  // namespace
}  // namespace linkscribe
