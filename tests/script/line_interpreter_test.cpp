/*
 * Pins down what a script line does to the decode and to the state later lines read: bit position,
 * result of the last test, open blocks, choices and counts. Rows of script, frame and expected
 * text run through the whole engine, first with a single script, then with scripts that call each
 * other. The last tests call InterpretLine and FindPatternWidth directly on hand-set state,
 * because a moved position or a queued call leaves no text of its own. Expected texts are whole
 * decodes, so column spacing and a dropped hex pair count as results.
 */
#include "script/line_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_fixture.h"

namespace linkscribe {
namespace {

using test::Crlf;
using test::ScriptCase;

// Line kinds, each in one StartScript.txt over one frame.
class LineKinds : public testing::TestWithParam<test::StartScriptCase> {};

TEST_P(LineKinds, DecodeAsWritten) {
    test::ExpectDecodesAsWritten(GetParam());
}

// Output columns are the hex pair, the field right-aligned in eight places, two blanks and the
// words. In FourBitField the octet 1a gives 0001, shown as 01, then 1010, shown as 0a. In
// ValueFields 85 is 10000101: value(5,4) takes four bits from the fifth lowest up, 1000 = 8, and
// value(1;4] reads like value(1,4), for only the places of the digits count. In
// CountingAgainstAValue initcount takes over the 2; a makes the count 1, so b is decoded, then 2 <
// 2 fails and c is skipped.
const test::StartScriptCase kLineCases[] = {
    {"CommentsAndKeywordPrefixes", "rem  xxxxxxxx\nremark\n  # echo\n#\nspace\nspaces\n", "05",
     " echo\n\n\n\n"},
    {"CapitalisedKeywordIsOnlyAPattern", "Rem  failed test\n(\nxxxxxxxx  inside\n)\n", "05", ""},
    {"CommentKeepsLastMatched", "rem  comment\n(\nxxxxxxxx  inside\n)\n", "05",
     "05  00000101  inside\n"},
    {"EchoInsideSkippedBlock", "0000000z  never\n(\n#echo\nxxxxxxxx  skipped\n)\n", "05", "echo\n"},
    {"NothingAfterTheLastBit", "xxxxxxxx  a\n#after\nspace\n{\n", "05", "05  00000101  a\n"},
    {"FourBitField", "0001  four\nxxxx  rest\n", "1a", "01      0001  four\n0a      1010  rest\n"},
    {"XShowsBitDashStays", "1-x0xxxx  f\n", "a5", "a5  1-100101  f\n"},
    {"LineEndingRightAfterTheBlanks", "xxxxxxxx  \n", "05", "05  00000101  \n"},
    {"NoPatternShape",
     "xxxxxxxx   three blanks\nxxxxxxxxx  nine\nxxxxxxxx\nxxxxxxxx \nxxxxxxxx  next\n", "05",
     "05  00000101  next\n"},
    {"TabIsNoBlank", "\txxxxxxxx  tab\nxxxxxxxx  next\n", "05", "05  00000101  next\n"},
    {"FieldPastTheEndIsIgnoredAndKeepsLastMatched", "xxxx  a\nxxxxxxxx  too long\n(\nxxxx  b\n)\n",
     "5a", "05      0101  a\n0a      1010  b\n"},
    {"UnknownPatternCharacterClearsLastMatched", "0000010y  y\n(\nxxxxxxxx  in\n)\n", "05", ""},
    {"ValueFields", "xxxxxxxx  v=value(1,7) hi=value(5,4) lo=value(1;4] z=value(3,0)\n", "85",
     "85  10000101  v=5 hi=8 lo=5 z=0\n"},
    {"ValueFieldNonDigitsAndTruncated", "xxxxxxxx  a=value(a,b) b=value(1,8\n", "85",
     "85  10000101  a=0 b=133\n"},
    {"ValueFieldReachingPastTheField", "xxxx  value(0,1)\n", "f8", "0f      1111  1\n"},
    {"HexOffAndOn", "hex off\nxxxxxxxx  a\nhex on\nxxxxxxxx  b\n", "01 02",
     "    00000001  a\n02  00000010  b\n"},
    // "hex off  ..." is also an H test of the first bit, tried after it set HexOff.
    {"HexOffLineIsAlsoAnHTest", "hex off  comment\nx  one more\n", "80 00",
     "     1ex off  comment\n           0  one more\n"},
    {"HexOffLineFailingHTest", "hex off  comment\n(\nxxxxxxxx  skipped\n)\n", "00", ""},
    {"LPatternAtReferenceBits", "L  first\nx  skip\nl  third\nH  fourth\n", "20",
     "00         0  first\n00         0  skip\n01         1  third\n"},
    {"LPatternOnlyTestsOneBit", "Lxxx  t\nxxxx  rest\n", "05",
     "00      0xxx  t\n05      0101  rest\n"},
    {"ConditionalBlockEnteredAfterMatch", "xxxxxxxx  a\n(\nxxxxxxxx  b\n)\n", "01 02",
     "01  00000001  a\n02  00000010  b\n"},
    {"NestedSkippingWithMixedBrackets",
     "0000000z  never\n(\n{\n(\n)\n}\nxxxxxxxx  skipped\n}\nxxxxxxxx  after\n", "05",
     "05  00000101  after\n"},
    {"LoneClosingBracketsDoNothing", ")\n}\nxxxxxxxx  a\n", "05", "05  00000101  a\n"},
    {"UnclosedBlockSkipsToTheEnd", "0000000z  never\n(\n(\n)\nxxxxxxxx  skipped\n", "05", ""},
    {"LengthBlock", "xxxxxxxx  t\n{\nxxxxxxxx  in\n}\nxxxxxxxx  after\n", "05 01 07 09",
     "05  00000101  t\n01  00000001  length=1\n07  00000111  in\n09  00001001  after\n"},
    {"LengthBlockOfZeroIsSkipped", "xxxxxxxx  t\n{ any text\nxxxxxxxx  in\n}\nxxxxxxxx  after\n",
     "05 00 07", "05  00000101  t\n00  00000000  length=0\n07  00000111  after\n"},
    {"LengthBlockAfterFailedTestReadsNothing",
     "0000000z  never\n{\nxxxxxxxx  in\n}\nxxxxxxxx  after\n", "05", "05  00000101  after\n"},
    // The hex pair right-aligns the four bits left; the value counts the missing ones as 0.
    {"LengthOctetPastTheEnd", "xxxx  t\n{\n", "05", "00      0000  t\n05  0101  length=80\n"},
    {"GroupNeverSkips", "0000000z  never\n{n\nxxxxxxxx  in group\n}\n", "05",
     "05  00000101  in group\n"},
    {"ChoiceBothAlternativesMatch", "choice\nxxxxxxxx  first\n0000  second\neoc\nxxxx  next\n",
     "05 06", "05  00000101  first\n        0000  second\n05      0101  next\n"},
    {"ChoiceWithoutMatchMovesByTheLastEarlierWidth", "xxxx  a\nchoice\n1111  no\neoc\nxxxx  b\n",
     "0a 5f", "00      0000  a\n05      0101  b\n"},
    {"ChoiceWithoutAnyMatchInTheFrame", "choice\n1111  no\neoc\nxxxx  b\n", "0a",
     "00      0000  b\n"},
    {"CapitalisedChoiceIsNoKeyword", "CHOICE\nxxxxxxxx  a\nxxxxxxxx  b\n", "01 02",
     "01  00000001  a\n02  00000010  b\n"},
    {"UnclosedChoiceStaysOpen", "choice\nxxxxxxxx  a\nxxxx  b\n", "05",
     "05  00000101  a\n        0000  b\n"},
    {"SkippedChoiceAndEocLines", "xxxx  a\n000z  never\n(\nchoice\neoc\n)\nxxxx  b\n", "5a",
     "05      0101  a\n0a      1010  b\n"},
    {"Padding", "xx  a\npadding\nxxxxxxxx  b\npadding\nxxxxxxxx  c\n", "c0 81 82",
     "03        11  a\n81  10000001  b\n82  10000010  c\n"},
    {"CountingAgainstAValue",
     "xxxxxxxx  n=value(1,8)\ninitcount\nhex off\nxxxxxxxx  a\nhex on\ncheckcount\n(\n"
     "xxxxxxxx  b\n)\ncheckcount\n(\nxxxxxxxx  c\n)\nxxxxxxxx  d\n",
     "02 aa bb cc", "02  00000010  n=2\n    10101010  a\nbb  10111011  b\ncc  11001100  d\n"},
    {"CountingSkipsRepeatsAtOnePosition",
     "xxxxxxxx  n=value(1,8)\ninitcount\nchoice\nxxxxxxxx  a\nxxxxxxxx  a again\neoc\n"
     "checkcount\n(\nxxxxxxxx  b\n)\n",
     "02 aa bb", "02  00000010  n=2\naa  10101010  a\n    10101010  a again\nbb  10111011  b\n"},
    {"ExtensionBitZeroSetsLastMatched",
     "xxxxxxxx  o\n0000000z  never\nextension\n(\nxxxxxxxx  in\n)\n", "05 aa",
     "05  00000101  o\naa  10101010  in\n"},
    {"ExtensionBitOneLeavesLastMatchedFalse",
     "xxxxxxxx  o\n0000000z  never\nextension\n(\nxxxxxxxx  in\n)\n", "85 aa", "85  10000101  o\n"},
    {"ExtensionBitOneLeavesLastMatchedTrue", "xxxxxxxx  o\nextension\n(\nxxxxxxxx  in\n)\n",
     "85 aa", "85  10000101  o\naa  10101010  in\n"},
    {"ExtensionBeforeTheFirstOctet", "0000000z  never\nextension\n(\nxxxxxxxx  in\n)\n", "05", ""},
    // Skipped blocks: the lines that act while skipped still do, however deep, and what
    // follows the block sees the state it left.
    {"SkippedBlockOfInertLinesThenItsFollower",
     "00000000  zero\n(\nxxxxxxxx  a\n(\nsummaryadd  s\nia5string  t\n)\nrem\n)\nxxxxxxxx  after\n",
     "05", "05  00000101  after\n"},
    {"SkippedBlockWithAnEchoDeepInside",
     "00000000  zero\n(\nxxxxxxxx  a\n(\n(\n#still written\n)\n)\n)\nxxxxxxxx  after\n", "05",
     "still written\n05  00000101  after\n"},
    {"SkippedBlockWithACountInside",
     "xxxxxxxx  n value(1,2)\ninitcount\n00000000  zero\n(\ncheckcount\n)\n(\nxxxxxxxx  "
     "counted\n)\n",
     "01 07", "01  00000001  n 1\n07  00000111  counted\n"},
    {"LengthBlockOfZeroEndingTheFrame", "xxxxxxxx  o\n{\nxxxxxxxx  in\n}\nxxxxxxxx  after\n",
     "05 00", "05  00000101  o\n00  00000000  length=0\n"},
    {"UnclosedSkippedBlockReachesTheFileEnd", "00000000  zero\n(\nxxxxxxxx  a\n", "05", ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineKinds, testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Script files of one frame, and the bytes they write.
struct FilesCase {
    const char* name;
    // File name and text; the run begins at StartScript.txt, and script(a) in a line names a.txt.
    std::vector<std::pair<const char*, const char*>> files;
    const char* frame;
    const char* output;
};

void PrintTo(const FilesCase& c, std::ostream* os) {
    *os << c.name;
}

class StateAcrossFiles : public testing::TestWithParam<FilesCase> {};

TEST_P(StateAcrossFiles, CarriesAsDecoded) {
    const FilesCase& c = GetParam();
    // A fixture of its own for each row, so that the files and state of one row stay out of the
    // next.
    ScriptCase run;
    for (const auto& [name, text] : c.files) run.Script(name, text);
    EXPECT_EQ(run.Decode(c.frame), Crlf(c.output));
    EXPECT_TRUE(run.notifier.messages.empty());
}

const FilesCase kFilesCases[] = {
    {"CallerResumesWhereTheCalledFileStopped",
     {{"StartScript.txt", "x  script(a)\nxxxxxxxx  caller\n"}, {"a.txt", "xxxxxxxx  called\n"}},
     "01 02",
     "01  00000001  called\n02  00000010  caller\n"},
    {"BlockLeftOpenInACalledFileSkipsTheCaller",
     {{"StartScript.txt", "x  script(a)\nxxxxxxxx  skipped\n)\nxxxxxxxx  after\n"},
      {"a.txt", "0000000z  never\n(\n"}},
     "01 02",
     "01  00000001  after\n"},
    {"ScriptCallLeavesLastMatched",
     {{"StartScript.txt", "0000000z  never\nxxxxxxxx  script(empty)\n(\nx  in\n)\n"},
      {"empty.txt", ""}},
     "05",
     ""},
    {"CallInsideASkippedBlockIsNotMade",
     {{"StartScript.txt", "0000000z  never\n(\nx  script(a)\n)\n"}, {"a.txt", "#ran\n"}},
     "01",
     ""},
    {"LastMatchedOfTheCalledFileReachesTheCaller",
     {{"StartScript.txt", "x  script(a)\n(\nxxxxxxxx  in\n)\n"}, {"a.txt", "0000000z  never\n"}},
     "01",
     ""},
    {"LastWidthBelongsToTheLevel",
     {{"StartScript.txt", "xxxx  a\nx  script(t)\nxxxx  b\n"},
      {"t.txt", "choice\n1111  no\neoc\n"}},
     "0a 5f",
     "00      0000  a\n0a      1010  b\n"},
    {"LastWidthCarriesToTheNextFileAtTheLevel",
     {{"StartScript.txt", "x  script(t1)\nx  script(t2)\nxxxx  b\n"},
      {"t1.txt", "xxxx  m\n"},
      {"t2.txt", "choice\n1111  no\neoc\n"}},
     "0a 5f",
     "00      0000  m\n05      0101  b\n"},
    {"ChoiceFlagsCarryToTheNextFileAtTheLevel",
     {{"StartScript.txt", "x  script(t1)\nx  script(t2)\nxxxxxxxx  level one\n"},
      {"t1.txt", "choice\n"},
      {"t2.txt", "xxxxxxxx  a\nxxxxxxxx  b\n"}},
     "05 06",
     "05  00000101  a\n    00000101  b\n    00000101  level one\n"},
    {"TakenChoiceSuppressesPatternsUntilEoc",
     {{"StartScript.txt",
       "choice\nxxxxxxxx  script(s)\nxxxxxxxx  suppressed\n#echo still\neoc\nxxxxxxxx  after\n"},
      {"s.txt", "xxxxxxxx  in s\n"}},
     "05 06",
     "05  00000101  in s\necho still\n06  00000110  after\n"},
    {"TakenChoiceOfTheCallerDoesNotStopTheCalledFile",
     {{"StartScript.txt", "choice\nx  script(s)\neoc\n"}, {"s.txt", "choice\n1  one\neoc\n"}},
     "80",
     "01         1  one\n"},
    {"LastPrintedPosAcrossFilesDropsTheHexColumn",
     {{"StartScript.txt", "choice\nxxxxxxxx  here\nx  script(s)\neoc\n"},
      {"s.txt", "xxxxxxxx  same place\n"}},
     "05",
     "05  00000101  here\n    00000101  same place\n"},
    {"HexOffCarriesIntoCalledFiles",
     {{"StartScript.txt", "hex off\nx  script(s)\nxxxxxxxx  back\n"},
      {"s.txt", "xxxxxxxx  called\nhex on\n"}},
     "05 06",
     "    00000101  called\n06  00000110  back\n"},
    {"CountingAcrossFiles",
     {{"StartScript.txt",
       "xxxxxxxx  n=value(1,8)\ninitcount\nx  script(f)\ncheckcount\n(\nxxxxxxxx  more\n)\n"},
      {"f.txt", "xxxxxxxx  one\nxxxxxxxx  two\n"}},
     "02 aa bb cc",
     "02  00000010  n=2\naa  10101010  one\nbb  10111011  two\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StateAcrossFiles, testing::ValuesIn(kFilesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Direct runs of one line, for the state that no output shows.
class NoCalls : public ScriptCallQueue {
  public:
    // Records the call as "level:name" instead of running it, so the state checked afterwards is
    // what the call line alone left. The name is copied, as the view may point into the line being
    // interpreted.
    void QueueScriptCall(int level, std::string_view name) override {
        calls.push_back(std::to_string(level) + ":" + std::string(name));
    }
    std::vector<std::string> calls;
};

TEST(InterpretLine, PaddingMovesToTheNextOctetBoundary) {
    // Start and expected position, counted from 1, so octets begin at 1, 9, 17 and 25. From 18,
    // (18 - 1) / 8 gives 2 whole octets before it, and the next octet begins at 8 * 3 + 1 = 25; 17
    // and 25 are octet starts already and stay.
    const std::pair<int, int> cases[] = {{1, 1}, {17, 17}, {18, 25}, {24, 25}, {25, 25}, {2, 9}};
    // Five octets, so that each start and target lies inside the frame; a line read past the last
    // bit is ignored and would leave the position alone.
    const std::string bits(40, '0');
    for (const auto& [from, to] : cases) {
        EngineState state;
        ScriptLevel entry;
        NoCalls calls;
        TextFileWriter unused;
        state.BitPos = from;
        // The blanks in front are dropped before the keyword is compared. After the move the line
        // is still tried as a pattern, but no field followed by two blanks is found in it, so
        // nothing more happens.
        state.CurrentLine = "  padding";
        InterpretLine(1, entry, state, bits, unused, calls);
        EXPECT_EQ(state.BitPos, to) << from;
    }
}

TEST(InterpretLine, ScriptCallQueuesEveryParenthesisAndSetsChoiceTaken) {
    EngineState state;
    ScriptLevel entry;
    entry.InChoice = true;
    NoCalls calls;
    TextFileWriter unused;
    // Bits 2 and 3 of 0101 are 1 and 0: they match 1x, and the x is replaced by the 0 in
    // CurrentLine, as checked below.
    state.BitPos = 2;
    // Starts false so that a call line reporting its own match would be noticed; the lines of the
    // called file are to decide it.
    state.LastMatched = false;
    state.CurrentLine = "1x  script(a)b)";
    InterpretLine(7, entry, state, "0101", unused, calls);
    // A call is queued at each closing parenthesis, with the text from behind "script(" up to it:
    // a at the first, a)b at the second.
    EXPECT_EQ(calls.calls, (std::vector<std::string>{"7:a", "7:a)b"}));
    EXPECT_TRUE(entry.ChoiceTaken);
    // The width is noted although the position stays, because an eoc at this level moves by it
    // when no alternative was taken.
    EXPECT_EQ(entry.LastWidth, 2);
    EXPECT_EQ(state.BitPos, 2);
    EXPECT_FALSE(state.LastMatched);
    // A call prints no field; marking the position as printed would drop the hex pair from the
    // called file's first line.
    EXPECT_EQ(state.LastPrintedPos, 0);
    EXPECT_EQ(state.CurrentLine, "10  script(a)b)");
}

TEST(FindPatternWidth, TakesTheSmallestFittingWidth) {
    // A width fits when its last character is no blank and exactly two blanks follow, then text or
    // the line's end; 0 means no pattern line. In "0 1  d" width 1 has a single blank behind it
    // and width 2 ends on a blank, so 3 is found. "x  y  z" would fit at 4 too, but 1 is tried
    // first. Nine characters are one too many.
    const std::pair<const char*, int> cases[] = {
        {"x  d", 1},     {"xxxxxxxx  d", 8},  {"xxxxxxxx  ", 8}, {"0 1  d", 3},
        {"x  y  z", 1},  {"xxxxxxxxx  d", 0}, {"xxx   d", 0},    {"xxx ", 0},
        {"xxxxxxxx", 0}, {"x    d", 0},       {"", 0},
    };
    for (const auto& [line, width] : cases) EXPECT_EQ(FindPatternWidth(line), width) << line;
}

}  // namespace
}  // namespace linkscribe
