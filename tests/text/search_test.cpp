/*
 * Checks SearchText() and IsWordChar() byte by byte, with positions counted from 1 and {0, 0}
 * standing for no hit. The search rows run through one parameterised test, which compares a hit's
 * position and length with the row. They cover stepping from hit to hit, starts at or past the
 * end, ASCII-only case folding and the whole-word rule. The whole-word rows rest on which bytes
 * count as word characters, and the last test pins that set for all 256 byte values.
 */
#include "text/search.h"

#include <gtest/gtest.h>

#include <string>

namespace linkscribe {
namespace {

constexpr SearchOptions kPlain{};
constexpr SearchOptions kWhole{.wholeWord = true};
constexpr SearchOptions kCase{.matchCase = true};

// One call and its expected result. The rows on "aa" in "aaaa" step through a text: start 1 gives
// {1, 2}, the next start 1 + 2 = 3 gives {3, 2}, and start 5 lies behind the text and gives {0,
// 0}.
struct SearchCase {
    const char* name;
    SearchOptions options;
    std::string find;
    std::string text;
    int start;
    SearchHit hit;
    // GoogleTest finds this friend by argument lookup and prints the row's name in a failure;
    // without it the object's raw bytes would be printed.
    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class SearchTextTest : public testing::TestWithParam<SearchCase> {};

// A hit is compared whole, so a right position with a wrong length fails too. In "abc ab" the
// whole-word search for "ab" must pass over position 1, where 'c' follows, and report {5, 2}.
TEST_P(SearchTextTest, FindsTheFirstHitFromStart) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(SearchText(c.options, c.find, c.text, c.start), c.hit);
}

// \xC4 Ä, \xDF ß, \xE4 ä, \xE9 é, \xC9 É (Windows-1252)
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTextTest,
    testing::Values(SearchCase{"StepOne", kPlain, "aa", "aaaa", 1, {1, 2}},
                    SearchCase{"StepTwoBehindFirstHit", kPlain, "aa", "aaaa", 3, {3, 2}},
                    SearchCase{"StepThreeNone", kPlain, "aa", "aaaa", 5, {0, 0}},
                    SearchCase{"OverlapNotFromEnd", kPlain, "aa", "aaaa", 4, {0, 0}},
                    SearchCase{"StartBeyondEnd", kPlain, "a", "abc", 9, {0, 0}},
                    SearchCase{"CaretAtEnd", kPlain, "c", "abc", 4, {0, 0}},
                    SearchCase{"EmptyFind", kPlain, "", "abc", 1, {0, 0}},
                    SearchCase{"EmptyText", kPlain, "a", "", 1, {0, 0}},
                    SearchCase{"FindLongerThanRest", kPlain, "bcd", "abc", 2, {0, 0}},
                    SearchCase{"FoldsAsciiUpper", kPlain, "isdn", "an ISDN", 1, {4, 4}},
                    SearchCase{"FoldsAsciiMixed", kPlain, "isdn", "Isdn", 1, {1, 4}},
                    SearchCase{"MatchCaseRefuses", kCase, "isdn", "ISDN isdn", 1, {6, 4}},
                    SearchCase{"UmlautNotFolded", kPlain, "\xE4", "\xC4", 1, {0, 0}},
                    SearchCase{"AcuteNotFolded", kPlain, "\xE9", "\xC9", 1, {0, 0}},
                    SearchCase{"NoWrap", kPlain, "ab", "ab x", 2, {0, 0}},
                    SearchCase{"WholeWordAtTextStartAndEnd", kWhole, "ab", "ab", 1, {1, 2}},
                    SearchCase{"WholeWordLeftNeighbour", kWhole, "ab", "xab", 1, {0, 0}},
                    SearchCase{"WholeWordRightNeighbourLast", kWhole, "ab", "abc", 1, {0, 0}},
                    SearchCase{"WholeWordSkipsToBoundedHit", kWhole, "ab", "abc ab", 1, {5, 2}},
                    SearchCase{"WholeWordAcuteIsNoWordChar", kWhole, "caf", "caf\xE9", 1, {1, 3}},
                    SearchCase{"WholeWordSharpSIsWordChar",
                               kWhole,
                               "Stra",
                               "Stra\xDF"
                               "e",
                               1,
                               {0, 0}},
                    SearchCase{"WholeWordDigits", kWhole, "12", "x12", 1, {0, 0}},
                    SearchCase{"WholeWordUnderscore", kWhole, "ab", "ab_cd", 1, {1, 2}},
                    SearchCase{"WholeWordHyphen", kWhole, "ab", "ab-cd", 1, {1, 2}},
                    SearchCase{"WholeWordBeforeLineBreak", kWhole, "ab", "ab\r\ncd", 1, {1, 2}},
                    SearchCase{"WholeWordAfterLineBreak", kWhole, "cd", "ab\r\ncd", 1, {5, 2}},
                    SearchCase{"WholeWordTestsNeighboursOnly", kWhole, "-ab", "x-ab", 1, {0, 0}},
                    SearchCase{"WholeWordFindMayStartAnyhow", kWhole, "-ab", " -ab", 1, {2, 3}},
                    SearchCase{"SecondLine", kPlain, "cd", "ab\r\ncd", 1, {5, 2}}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// Builds the full expected set, 10 digits, 52 ASCII letters and 7 further bytes, then tests both
// membership and absence. A letter such as \xE9 is outside it, which is why "caf" counts as a
// whole word in "caf\xE9".
TEST(IsWordCharTest, ExactlyDigitsAsciiLettersAndTheGermanLetters) {
    std::string word;
    for (int c = '0'; c <= '9'; ++c) word += static_cast<char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) word += static_cast<char>(c);
    for (int c = 'a'; c <= 'z'; ++c) word += static_cast<char>(c);
    word += "\xC4\xD6\xDC\xDF\xE4\xF6\xFC";
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(IsWordChar(c), word.find(c) != std::string::npos) << "byte " << b;
    }
}

}  // namespace
}  // namespace linkscribe
