/*
 * Checks the row orders that SortedFrameRows returns and SortFrameRows makes in place, for each
 * kind of key and in both directions. Small tables have their orders written out; large ones from
 * a fixed pseudo-random sequence are compared with std::stable_sort over the source texts. Rows
 * with equal keys stay in frame order in both directions, so a descending order is not simply the
 * ascending one reversed. The number of threads and the size of their parts must not change the
 * result.
 */
#include "calls/frame_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace linkscribe {
namespace {

// Builds one row for each pair, numbered from 1, so row r holds frame r + 1. The summary ends with
// each round while the table is read later, so the table must not depend on it after Append.
FrameTable TableOf(const std::vector<std::pair<std::string, std::string>>& teiAndSummary) {
    FrameTable table;
    std::int32_t number = 0;
    for (const auto& [tei, text] : teiAndSummary) {
        FrameSummary summary;
        summary.Text = text;
        summary.Fields = {{"tei", tei}};
        FrameRecord frame;
        frame.number = ++number;
        frame.headerOffset = static_cast<std::uint64_t>(number);
        // Rows 1, 3 and 5 get the smaller time, so the order by time differs from the frame order
        // and has ties in both halves.
        frame.timeText = number % 2 ? "b" : "a";
        frame.summary = &summary;
        table.Append(frame);
    }
    return table;
}

std::vector<std::uint32_t> Sorted(const FrameTable& table, FrameSortKey key, bool descending,
                                  RowThreads threads = {}) {
    return SortedFrameRows(table, table.Size(), key, descending, threads);
}

TEST(SortedFrameRows, TextsByTheirBytesNumbersAsNumbersTiesInFrameOrder) {
    const FrameTable table = TableOf({{"65", "I N(S)=1 N(R)=2  CR 5 orig  SETUP"},
                                      {"127", "UI  P=0"},
                                      {"", "I N(S)=1 N(R)=2  CR 5 orig  ALERTING"},
                                      {"9", "UI  P=0"},
                                      {"x", "RR"},
                                      {"65", "I N(S)=1 N(R)=2  CR 5 orig  SETUP"}});
    using K = FrameSortKey;
    // TEI ascending puts the empty text first, then 9, 65, 65, 127 and last "x"; by bytes, 127
    // would come before 65 and 9. Rows 0 and 5 share TEI 65 and keep that order when descending
    // too. No row has a call reference, so that key leaves the frame order as it is.
    const struct Case {
        FrameSortKey key;
        bool descending;
        std::vector<std::uint32_t> rows;
    } cases[] = {
        {K::kNumber, false, {0, 1, 2, 3, 4, 5}},
        {K::kNumber, true, {5, 4, 3, 2, 1, 0}},
        // The words decide nothing: the rest of the text does, then the frame order.
        {K::kSummary, false, {2, 0, 5, 4, 1, 3}},
        {K::kSummary, true, {1, 3, 4, 0, 5, 2}},
        {K::kTei, false, {2, 3, 0, 5, 1, 4}},
        {K::kTei, true, {4, 1, 0, 5, 3, 2}},
        {K::kTime, false, {1, 3, 5, 0, 2, 4}},
        {K::kCallReference, false, {0, 1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sorted(table, c.key, c.descending), c.rows)
            << static_cast<int>(c.key) << " " << c.descending;
    }
    // The count limits the sort to the first rows: of TEI 65, 127 and empty, the empty one leads,
    // and rows 3 to 5 don't appear.
    EXPECT_EQ(SortedFrameRows(table, 3, K::kTei, false), (std::vector<std::uint32_t>{2, 0, 1}));
}

// Texts alike in their first 16 bytes, and shorter and longer than that.
TEST(SortedFrameRows, LongCommonStartsAreOrderedByTheirRest) {
    const std::string start = "I N(S)=12 N(R)=4";  // 16 bytes
    const FrameTable table = TableOf({{"1", start + "5 b"},
                                      {"1", start},
                                      {"1", start + "5 a"},
                                      {"1", start + "\x01"},
                                      {"1", start.substr(0, 10)},
                                      {"1", start + "5 a"}});
    // A text that ends comes before one that goes on, even with a byte as low as 1: row 4 with 10
    // bytes, row 1 with 16, then row 3. Rows 2 and 5 are equal and stay in frame order.
    EXPECT_EQ(Sorted(table, FrameSortKey::kSummary, false),
              (std::vector<std::uint32_t>{4, 1, 3, 2, 5, 0}));
}

// Many texts alike for 0 to 40 bytes, and numbers mixed with texts: the order a plain stable sort
// of the texts gives.
TEST(SortedFrameRows, AgreesWithAStableSortOfTheTexts) {
    std::uint32_t seed = 7;
    // Steps the seed modulo 2^32 and gives 15 of its upper bits, 0 to 32767. With a fixed start
    // the same rows come up on each run, so a failure can be repeated.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    std::vector<std::pair<std::string, std::string>> rows;
    const std::string common = "I N(S)=12 N(R)=45  CR 5 orig  RELEASE COMPLETE";
    for (int i = 0; i < 3000; ++i) {
        // Up to 40 common bytes and up to three letters from A to C, so that many texts are equal
        // or part only late.
        std::string summary = common.substr(0, next() % 41);
        for (unsigned k = next() % 4; k > 0; --k) summary += static_cast<char>('A' + next() % 3);
        std::string tei =
            next() % 5 == 0 ? "x" + std::to_string(next() % 3) : std::to_string(next() % 130);
        if (next() % 11 == 0) tei.clear();
        rows.emplace_back(tei, summary);
    }
    const FrameTable table = TableOf(rows);
    for (const bool descending : {false, true}) {
        std::vector<std::uint32_t> expected(rows.size());
        std::iota(expected.begin(), expected.end(), 0u);
        std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
            // Descending swaps the comparison rather than turning the result round; equal texts
            // then stay in frame order, as the table's sort must leave them.
            return descending ? rows[a].second > rows[b].second : rows[a].second < rows[b].second;
        });
        // One thread, and several with parts small enough that runs of alike rows span them.
        for (const RowThreads threads : {RowThreads{1, 1}, RowThreads{3, 1}, RowThreads{8, 64}}) {
            EXPECT_EQ(Sorted(table, FrameSortKey::kSummary, descending, threads), expected)
                << descending << " " << threads.threads;
            // Sorts a given list of rows in place, here each third row. As ties go by frame order,
            // the result has to be the full order with the other rows taken out.
            std::vector<std::uint32_t> some;
            for (std::uint32_t row = 0; row < rows.size(); row += 3) some.push_back(row);
            std::vector<std::uint32_t> expectedSome;
            for (const std::uint32_t row : expected) {
                if (row % 3 == 0) expectedSome.push_back(row);
            }
            SortFrameRows(table, some, FrameSortKey::kSummary, descending, threads);
            EXPECT_EQ(some, expectedSome) << descending << " " << threads.threads;
        }
        // Numbers as numbers, empty first, the other texts behind them in byte order.
        const auto rank = [&](const std::string& tei) {
            if (tei.empty()) return std::pair<int, long>{0, 0};
            if (tei[0] == 'x') return std::pair<int, long>{2, tei[1]};
            return std::pair<int, long>{1, std::stol(tei)};
        };
        std::vector<std::uint32_t> byTei(rows.size());
        std::iota(byTei.begin(), byTei.end(), 0u);
        std::stable_sort(byTei.begin(), byTei.end(), [&](std::uint32_t a, std::uint32_t b) {
            return descending ? rank(rows[a].first) > rank(rows[b].first)
                              : rank(rows[a].first) < rank(rows[b].first);
        });
        for (const RowThreads threads : {RowThreads{1, 1}, RowThreads{4, 1}}) {
            EXPECT_EQ(Sorted(table, FrameSortKey::kTei, descending, threads), byTei)
                << descending << " " << threads.threads;
        }
    }
}

// Thousands of rows alike for their first 46 bytes: runs of alike rows too long to be compared
// whole at once are sorted eight bytes at a time first, on one thread and on several.
TEST(SortedFrameRows, LongRunsOfAlikeRowsAgreeWithAStableSort) {
    std::uint32_t seed = 11;
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    const std::string common = "I N(S)=12 N(R)=45  CR 5 orig  RELEASE COMPLETE";
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < 12000; ++i) {
        // About seven rows in eight keep all 46 common bytes. With up to four letters of A or B
        // there are only 1 + 2 + 4 + 8 + 16 = 31 endings for some 10,500 such rows, so long runs
        // are equal to the end and only the frame order decides within them.
        std::string summary = next() % 8 == 0 ? common.substr(0, next() % 47) : common;
        for (unsigned k = next() % 5; k > 0; --k) summary += static_cast<char>('A' + next() % 2);
        rows.emplace_back("1", summary);
    }
    const FrameTable table = TableOf(rows);
    for (const bool descending : {false, true}) {
        std::vector<std::uint32_t> expected(rows.size());
        std::iota(expected.begin(), expected.end(), 0u);
        std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
            return descending ? rows[a].second > rows[b].second : rows[a].second < rows[b].second;
        });
        for (const RowThreads threads : {RowThreads{1, 1}, RowThreads{4, 64}}) {
            EXPECT_EQ(Sorted(table, FrameSortKey::kSummary, descending, threads), expected)
                << descending << " " << threads.threads;
        }
    }
}

}  // namespace
}  // namespace linkscribe
