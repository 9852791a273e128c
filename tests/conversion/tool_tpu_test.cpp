/*
 * Checks how hex octet text turns into numbers, bits and frame cells. The conversions run first on
 * plain strings, then two functions change a FrameCells object in place. There cell 0 holds the
 * direction tag and octet n sits in cell n, up to 260.
 */
#include "conversion/tool_tpu.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "conversion/frame_cells.h"

namespace linkscribe {
namespace {

// A character that is no hex digit counts as 0 but keeps its place, so "5 " is 5 * 16 + 0 = 80 and
// "G1" is 1. Nothing after the fourth character counts: "12345" gives 0x1234 = 4660.
TEST(ToolTpu, HexToIntReadsBothCases) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"", 0},     {"7", 7},      {"7f", 127},   {"ff", 255},     {"0a", 10},     {"0A", 10},
        {"A5", 165}, {"FC", 252},   {"aF", 175},   {" 5", 5},       {"5 ", 80},     {"zz", 0},
        {"G1", 1},   {"abc", 2748}, {"ABC", 2748}, {"ffff", 65535}, {"1234", 4660}, {"12345", 4660},
    };
    for (const Case& c : cases) EXPECT_EQ(HexToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(ToolTpu, HexToBitsMostSignificantFirst) {
    struct Case {
        const char* text;
        const char* bits;
    };
    const Case cases[] = {
        {"7f", "01111111"}, {"a5", "10100101"}, {"0A", "00001010"}, {"02", "00000010"},
        {"ff", "11111111"}, {"FF", "11111111"}, {"", "00000000"},   {"1", "00000001"},
    };
    for (const Case& c : cases) EXPECT_EQ(HexToBits(c.text), c.bits) << '"' << c.text << '"';
    // Element 0 is the bit worth 128.
    EXPECT_EQ(SplitOctetBits(0x81), (std::array<int, 8>{1, 0, 0, 0, 0, 0, 0, 1}));
}

TEST(FrameCells, LowerCaseFrameCells) {
    struct Case {
        const char* cell;
        const char* lowered;
    };
    // "@[" holds the ASCII neighbours of A and Z, which would show a range check that is off by
    // one. A single character comes back padded to two, but an empty cell stays empty.
    const Case cases[] = {
        {"7F", "7f"}, {"Zq", "zq"}, {"5", "5 "}, {"", ""}, {"ab", "ab"}, {"@[", "@["},
    };
    FrameCells cells;
    cells.Set(0, "RC");
    for (size_t i = 0; i < std::size(cases); ++i)
        cells.Set(static_cast<int>(2 * i + 1), cases[i].cell);
    cells.Set(260, "FF");
    LowerCaseFrameCells(cells);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cells[static_cast<int>(2 * i + 1)], cases[i].lowered) << cases[i].cell;
    }
    EXPECT_EQ(cells[0], "RC");    // the direction tag is left alone
    EXPECT_EQ(cells[260], "ff");  // empty cells in between do not stop the walk
}

TEST(FrameCells, FillFromOctetTextStopsAt260) {
    struct Case {
        std::string text;
        int octets;
    };
    // A lone digit at the end makes no octet, so "02 01 7" counts 2. The 900 letters would make
    // 300 octets at three characters each.
    const Case cases[] = {
        {"", 0},
        {" ", 0},
        {"02", 1},
        {"02 01 ", 2},
        {"02 01 7", 2},
        {"02 01 7f", 3},
        {std::string(300 * 3, 'a'), 260},
    };
    for (const Case& c : cases) {
        FrameCells cells;
        FillCellsFromOctetText(cells, c.text);
        EXPECT_EQ(cells.OctetCount(), c.octets) << '"' << c.text << '"';
    }
    FrameCells cells;
    FillCellsFromOctetText(cells, "02 01 7F");
    EXPECT_EQ(cells[1], "02");
    EXPECT_EQ(cells[3], "7F");
    EXPECT_EQ(cells[0], "");
}

}  // namespace
}  // namespace linkscribe
