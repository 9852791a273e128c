/*
 * Checks text search forwards and backwards, on a whole string and in chunks through a reader
 * callback. Tables of cases fix the rules for the whole-string functions: positions count from 1,
 * a miss is {0, 0}, and only ASCII letters are folded. The chunked functions are then compared
 * with a slow scan built on the whole-string search, so a wrong rule there would mislead both. The
 * set of word characters is checked byte by byte.
 */
#include "text/search.h"

#include <gtest/gtest.h>

#include <string>

namespace linkscribe {
namespace {

constexpr SearchOptions kPlain{};
constexpr SearchOptions kWhole{.wholeWord = true};
constexpr SearchOptions kCase{.matchCase = true};

// One row for either direction. In the forward suite start is the first position at which a hit
// may begin, in the backward suite the last one.
struct SearchCase {
    const char* name;
    SearchOptions options;
    std::string find;
    std::string text;
    int start;
    SearchHit hit;
    // GoogleTest finds this function by argument lookup and prints the name instead of the raw
    // members, whose bytes may be unprintable.
    friend void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }
};

class SearchTextTest : public testing::TestWithParam<SearchCase> {};

TEST_P(SearchTextTest, FindsTheFirstHitFromStart) {
    const SearchCase& c = GetParam();
    // Compares position and length together. For example, a whole-word search for "ab" in "abc ab"
    // refuses the hit at 1, because c follows it, and must go on to {5, 2}.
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

// Backward steps, start the last position a hit may begin at: each from the hit before, to a
// hit that ends before it (as Find Previous asks, the previous hit's start - the length).
class SearchBackwardTest : public testing::TestWithParam<SearchCase> {};

TEST_P(SearchBackwardTest, FindsTheLastHitUpToLastStart) {
    const SearchCase& c = GetParam();
    // The start limits where a hit begins, not where it ends: "ab" in "xxab" with start 3 is found
    // although it reaches to position 4.
    EXPECT_EQ(SearchTextBackward(c.options, c.find, c.text, c.start), c.hit);
}

// In "ab xab abc" the hits at 8 and 5 fail on the c behind and the x before, which leaves 1. In
// "abababa" the three possible hits overlap, at 1, 3 and 5, and the last must not be skipped. A
// start beyond the text, such as 99, is no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, SearchBackwardTest,
    testing::Values(SearchCase{"FromTheEnd", kPlain, "aa", "aaaa", 3, {3, 2}},
                    SearchCase{"StepTwo", kPlain, "aa", "aaaa", 1, {1, 2}},
                    SearchCase{"StepThreeNone", kPlain, "aa", "aaaa", 0, {0, 0}},
                    SearchCase{"OverlapWhenAsked", kPlain, "aa", "aaaa", 2, {2, 2}},
                    SearchCase{"LastStartBeyondEnd", kPlain, "ab", "xabx", 99, {2, 2}},
                    SearchCase{"HitAtTheVeryStart", kPlain, "ab", "abxx", 3, {1, 2}},
                    SearchCase{"HitAtTheVeryEnd", kPlain, "ab", "xxab", 3, {3, 2}},
                    SearchCase{"EmptyFind", kPlain, "", "abc", 3, {0, 0}},
                    SearchCase{"EmptyText", kPlain, "a", "", 1, {0, 0}},
                    SearchCase{"FindLongerThanText", kPlain, "abcd", "abc", 1, {0, 0}},
                    SearchCase{"FoldsAscii", kPlain, "isdn", "ISDN x isdn", 4, {1, 4}},
                    SearchCase{"MatchCase", kCase, "ISDN", "ISDN x isdn", 8, {1, 4}},
                    SearchCase{"UmlautNotFolded", kPlain, "\xE4", "\xC4", 1, {0, 0}},
                    SearchCase{"NoWrap", kPlain, "ab", "x ab", 2, {0, 0}},
                    SearchCase{"WholeWordSkipsUnbounded", kWhole, "ab", "ab xab abc", 9, {1, 2}},
                    SearchCase{"WholeWordBoundedByLineBreak", kWhole, "cd", "ab\r\ncd", 5, {5, 2}},
                    SearchCase{"RepeatedPatternSkips", kPlain, "aba", "abababa", 5, {5, 3}},
                    SearchCase{"SkipUsesLeftmostByte", kPlain, "xyz", "xyzzzyz", 5, {1, 3}}),
    [](const testing::TestParamInfo<SearchCase>& info) { return info.param.name; });

// Chunked searches, both ways and limited, give the hits a position-by-position scan gives.
TEST(SearchInChunksTest, AgreesWithAScanInBothDirectionsForEveryChunkSize) {
    // The literal is split behind \xE4 because the b that follows would otherwise be read as
    // another hex digit.
    const std::string text =
        "ab\r\nAB abab xab ab_ab \xE4"
        "b ab\r\n\r\nbab ab-ab ABAB a b ab";
    const auto n = static_cast<std::int64_t>(text.size());
    // The reader's offset counts from 0, while search positions count from 1: position 1 is read
    // at offset 0. std::string::copy throws for an offset beyond the text, so a search that reads
    // there fails the test.
    const ReadSearchedText read = [&](std::int64_t offset, std::size_t size, char* out) {
        text.copy(out, size, static_cast<std::size_t>(offset));
    };
    // The reference result. A hit begins at p exactly when a forward search from p returns p
    // itself, so trying each p in turn needs no backward or chunked code. Going up gives the
    // lowest hit in the range, going down the highest. An empty range, with high below low, skips
    // the loop and gives 0, the same as a miss.
    const auto scan = [&](SearchOptions o, const std::string& find, std::int64_t low,
                          std::int64_t high, bool backward) {
        for (std::int64_t i = 0; i <= high - low; ++i) {
            const std::int64_t p = backward ? high - i : low + i;
            if (SearchText(o, find, text, p).position == p) return p;
        }
        return std::int64_t{0};
    };
    for (const SearchOptions o : {kPlain, kWhole, kCase}) {
        for (const std::string find : {"ab", "a", "bab", "AB", "\r\n", "b ab"}) {
            // Chunks of 1 are shorter than most of the search strings, so a hit has to be put
            // together across several reads. A chunk of 64 holds the whole text of 52 bytes.
            for (const std::size_t chunk :
                 {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{64}}) {
                // From 0 and from n + 1 lie just outside the text at either end. The scan gets the
                // lower one raised to 1.
                for (std::int64_t from = 0; from <= n + 1; ++from) {
                    // Three upper limits: a range of a few positions, the end of the text, and one
                    // past it, which must act like the end. With from at n + 1, a limit of n lies
                    // below it and nothing may be found.
                    for (const std::int64_t to : {from + 3, n, n + 5}) {
                        const std::int64_t high = std::min(to, n);
                        const LongSearchHit forward =
                            SearchTextInChunks(o, find, n, read, from, chunk, to);
                        EXPECT_EQ(forward.position,
                                  scan(o, find, std::max<std::int64_t>(from, 1), high, false))
                            << find << " " << from << "-" << to << " chunk " << chunk;
                        // The limits come in the order of the search, upper before lower, and the
                        // chunk size is last. The forward call has the chunk between them.
                        const LongSearchHit backward =
                            SearchTextBackwardInChunks(o, find, n, read, to, from, chunk);
                        EXPECT_EQ(backward.position,
                                  scan(o, find, std::max<std::int64_t>(from, 1), high, true))
                            << find << " back " << from << "-" << to << " chunk " << chunk;
                        // Nothing was found down to from, but a hit may still lie below it. The
                        // search without a lower limit has to find that one, or miss as the scan
                        // over the whole text does.
                        if (backward.position == 0 && to == n) {
                            EXPECT_EQ(SearchTextBackward(o, find, text, n).position,
                                      scan(o, find, 1, n, true));
                        }
                    }
                }
            }
        }
    }
}

// The expected set has 69 characters, the ten digits, 52 ASCII letters and seven letters given as
// Windows-1252 bytes. Neither the underscore nor other accented letters belong to it.
TEST(IsWordCharTest, ExactlyDigitsAsciiLettersAndTheGermanLetters) {
    std::string word;
    for (int c = '0'; c <= '9'; ++c) word += static_cast<char>(c);
    for (int c = 'A'; c <= 'Z'; ++c) word += static_cast<char>(c);
    for (int c = 'a'; c <= 'z'; ++c) word += static_cast<char>(c);
    word += "\xC4\xD6\xDC\xDF\xE4\xF6\xFC";
    // The counter is an int because a char could not count to 256. From 128 on the cast gives
    // negative values where char is signed, and those must be classified correctly too.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(IsWordChar(c), word.find(c) != std::string::npos) << "byte " << b;
    }
}

}  // namespace
}  // namespace linkscribe
