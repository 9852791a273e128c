/*
 * Checks how printed lines are spread over pages and how long lines are cut into rows.
 * PaginateLines is checked through the page and top it gives each line, and PageCountOfRows must
 * agree with a PagePlacer fed row by row, so a change to the page rule has to be made in both.
 * LineWrap is checked apart from them, by the start, length and continuation flag of its rows.
 */
#include "text/pagination.h"

#include <gtest/gtest.h>

#include <vector>

namespace linkscribe {
namespace {

// Lines per page, as the layout puts them.
std::vector<int> LinesPerPage(const PrintLayout& layout) {
    // Sized by pageCount, so a page without lines shows up as 0, and an empty view gives {0}. Each
    // line's page must be below pageCount, or the index runs out of the vector.
    std::vector<int> counts(static_cast<size_t>(layout.pageCount), 0);
    for (const LinePlacement& line : layout.lines) ++counts[static_cast<size_t>(line.page)];
    return counts;
}

struct PageCase {
    const char* name;
    std::vector<int> heights;
    int pageHeight;
    std::vector<int> linesPerPage;
    // Found by GoogleTest through the argument's type, so a failure prints the case's name.
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

class PaginateTest : public testing::TestWithParam<PageCase> {};

// MixedHeights has limit 110: 50 + 60 reaches it, 10 + 100 reaches it, and 5 is left for a third
// page. A full page is closed only when another line comes, so 100 lines of 10 stay on one page
// and the 101st opens the next. With a page height of 80 the limit is -20, which any line meets at
// once, yet each page still takes one line.
TEST_P(PaginateTest, PutsLinesOnPages) {
    const PageCase& c = GetParam();
    EXPECT_EQ(LinesPerPage(PaginateLines(c.heights, c.pageHeight)), c.linesPerPage);
}

// Page limit = page height - 100: a page takes the smallest n lines with n * h >= limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaginateTest,
    testing::Values(PageCase{"EmptyViewOnePage", {}, 1100, {0}},
                    PageCase{"FitsOnOnePage", {10, 10, 10}, 1100, {3}},
                    PageCase{
                        "LastLineReachesLimitNoEmptyPage", std::vector<int>(100, 10), 1100, {100}},
                    PageCase{"NextLineOpensPage", std::vector<int>(101, 10), 1100, {100, 1}},
                    PageCase{"LimitNotMultipleOfHeight", std::vector<int>(7, 30), 200, {4, 3}},
                    PageCase{"MixedHeights", {50, 60, 10, 100, 5}, 210, {2, 2, 1}},
                    PageCase{"PageSmallerThanReserve", {10, 10, 10}, 80, {1, 1, 1}}),
    [](const testing::TestParamInfo<PageCase>& info) { return info.param.name; });

TEST(PaginateTest, EveryPageStartsFiftyBelowItsTop) {
    const PrintLayout layout = PaginateLines({40, 40, 40, 40, 40}, 180);  // limit 80
    const std::vector<LinePlacement> expected = {{0, 50}, {0, 90}, {1, 50}, {1, 90}, {2, 50}};
    EXPECT_EQ(layout.lines, expected);
    EXPECT_EQ(layout.pageCount, 3);
}

TEST(PaginateTest, MoreThan65535LinesAllPlaced) {
    const PrintLayout layout = PaginateLines(std::vector<int>(70000, 1), 200);  // 100 per page
    // Must hold before back() is called, which is undefined on an empty vector. The last line is
    // the 100th of its page, so its top is 50 + 99 = 149.
    ASSERT_EQ(layout.lines.size(), 70000u);
    EXPECT_EQ(layout.pageCount, 700);
    EXPECT_EQ(layout.lines.back(), (LinePlacement{699, 149}));
}

// With a page header above the lines: every page's lines start lower by the header and the
// page takes that much less, so its bottom edge stays where it was.
TEST(PaginateTest, AHeaderMovesTheLinesDownAndShortensThePage) {
    // The limit is 260 - 100 - 80 = 80, and the first top on a page is 50 + 80 = 130.
    const PrintLayout layout = PaginateLines({40, 40, 40, 40, 40}, 260, 80);  // limit 80
    const std::vector<LinePlacement> expected = {{0, 130}, {0, 170}, {1, 130}, {1, 170}, {2, 130}};
    EXPECT_EQ(layout.lines, expected);
    EXPECT_EQ(layout.pageCount, 3);
}

// The page count known before printing is the one the placer reaches.
TEST(PaginateTest, PageCountOfRowsIsWhereThePlacerEnds) {
    struct Case {
        std::uint64_t rows;
        int rowHeight;
        int pageHeight;
        int headerHeight;
    };
    const Case cases[] = {
        {0, 10, 1100, 0},   {1, 10, 1100, 0},    {100, 10, 1100, 0}, {101, 10, 1100, 0},
        {7, 30, 200, 0},    {250, 13, 1100, 26}, {77, 13, 1100, 26}, {78, 13, 1100, 26},
        {3, 10, 80, 0},     {5, 40, 150, 30},    {4, 0, 500, 0},     {9, 12, 120, 20},
        {1000, 7, 300, 14},
    };
    // For 250 rows of 13 with a header of 26 the limit is 974, so 75 rows fill a page and four
    // pages are needed. Rows of height 0 never fill a page, and no rows at all still count as one
    // page. In the large count after the loop the limit is 12,700, which is 127 rows of 100.
    for (const Case& c : cases) {
        PagePlacer placer(c.pageHeight, c.headerHeight);
        for (std::uint64_t i = 0; i < c.rows; ++i) placer.Place(c.rowHeight);
        EXPECT_EQ(PageCountOfRows(c.rows, c.rowHeight, c.pageHeight, c.headerHeight),
                  placer.PageCount())
            << c.rows << " rows of " << c.rowHeight << " on " << c.pageHeight << " header "
            << c.headerHeight;
    }
    // A decode of millions of lines is counted without placing each.
    EXPECT_EQ(PageCountOfRows(20'000'000, 100, 13'000, 200), 20'000'000 / 127 + 1);
}

struct WrapCase {
    const char* name;
    int columns;
    std::uint64_t length;
    std::vector<RowPiece> rows;
    friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }
};

class LineWrapTest : public testing::TestWithParam<WrapCase> {};

// A continuation row holds two columns fewer: the mark "» " stands before its text.
TEST_P(LineWrapTest, CutsLongLinesIntoMarkedRows) {
    // At 10 columns, 19 bytes become 10 + 8 + 1. A row holds at least one byte however narrow the
    // view is, so cutting always moves on: at 2 columns the continuation rows would have no room,
    // and they take one byte each.
    const WrapCase& c = GetParam();
    const LineWrap wrap(c.columns);
    // Guards the loop below, which asks for as many rows as the case expects.
    ASSERT_EQ(wrap.RowCount(c.length), c.rows.size());
    std::vector<RowPiece> rows;
    for (std::uint64_t i = 0; i < c.rows.size(); ++i) rows.push_back(wrap.Row(c.length, i));
    EXPECT_EQ(rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineWrapTest,
    testing::Values(WrapCase{"EmptyLineOneRow", 10, 0, {{0, 0, false}}},
                    WrapCase{"ShortLineAsItIs", 10, 4, {{0, 4, false}}},
                    WrapCase{"ExactlyTheWidthFits", 10, 10, {{0, 10, false}}},
                    WrapCase{"OneColumnMore", 10, 11, {{0, 10, false}, {10, 1, true}}},
                    WrapCase{"ContinuationFull", 10, 18, {{0, 10, false}, {10, 8, true}}},
                    WrapCase{"ThreeRows", 10, 19, {{0, 10, false}, {10, 8, true}, {18, 1, true}}},
                    WrapCase{"NarrowerThanTheMark",
                             2,
                             5,
                             {{0, 2, false}, {2, 1, true}, {3, 1, true}, {4, 1, true}}},
                    WrapCase{"NoRoomAtAll", 0, 2, {{0, 1, false}, {1, 1, true}}}),
    [](const testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

TEST(LineWrapTest, MarkIsOneByteOfTheViewsTextAndABlank) {
    EXPECT_EQ(kContinuationMark, std::string_view("\xbb "));
    const LineWrap wrap(100);
    // Adding 97 before dividing by 98 rounds up: the 999,900 bytes after the first row need 10,204
    // continuation rows.
    EXPECT_EQ(wrap.RowCount(1'000'000), 1 + (1'000'000 - 100 + 97) / 98);
}

}  // namespace
}  // namespace linkscribe
