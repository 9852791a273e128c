/*
 * Pins down how PaginateLines spreads line heights over pages: lines are stacked from 50 down, and
 * the line that brings the sum of heights to the page height less 100 is the last on its page. The
 * table of cases checks the lines per page, the other tests the exact places and a large line
 * count.
 */
#include "text/pagination.h"

#include <gtest/gtest.h>

#include <vector>

namespace linkscribe {
namespace {

// Lines per page, as the layout puts them.
std::vector<int> LinesPerPage(const PrintLayout& layout) {
    std::vector<int> counts(static_cast<size_t>(layout.pageCount), 0);
    for (const LinePlacement& line : layout.lines) ++counts[static_cast<size_t>(line.page)];
    return counts;
}

struct PageCase {
    const char* name;
    std::vector<int> heights;
    int pageHeight;
    std::vector<int> linesPerPage;
    // googletest finds this by argument lookup and prints the name in place of the struct's bytes.
    friend void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }
};

class PaginateTest : public testing::TestWithParam<PageCase> {};

TEST_P(PaginateTest, PutsLinesOnPages) {
    const PageCase& c = GetParam();
    // MixedHeights has the limit 110: 50 + 60 reaches it, 10 + 100 reaches it again, and 5 is left
    // for a third page. A page height of 80 gives the limit -20, which one line already reaches.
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
    ASSERT_EQ(layout.lines.size(), 70000u);
    EXPECT_EQ(layout.pageCount, 700);
    EXPECT_EQ(layout.lines.back(), (LinePlacement{699, 149}));
}

}  // namespace
}  // namespace linkscribe
