/*
 * Checks the conversions from hex text to numbers and bits, and the frame cells that hold the
 * octets. Single digits come first, then whole numbers and bit strings, then lowering and filling
 * of cells. The cases centre on odd input: blanks, foreign characters, short text and text longer
 * than a frame can hold.
 */
#include "conversion/hex_octets.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion/frame_cells.h"

namespace linkscribe {
namespace {

TEST(HexOctets, HexDigitValue) {
    for (const char* digits : {"0123456789abcdef", "0123456789ABCDEF"}) {
        for (int value = 0; value < 16; ++value) EXPECT_EQ(HexDigitValue(digits[value]), value);
    }
    // These include the direct neighbours of the valid ranges: '/' and ':' around the digits, '@'
    // before 'A' and '`' before 'a', where a range check off by one would show.
    for (char c : {'g', 'G', ' ', 'x', '\0', '/', ':', '@', '`'})
        EXPECT_EQ(HexDigitValue(c), -1) << c;
}

TEST(HexOctets, HexToIntReadsBothCases) {
    struct Case {
        const char* text;
        int value;
    };
    // A character that is no hex digit counts as 0 but keeps its place, so "5 " is 5 * 16 = 80 and
    // "G1" is 1. Only the first four characters are read: "12345" gives 0x1234, or 4660.
    const Case cases[] = {
        {"", 0},     {"7", 7},      {"7f", 127},   {"ff", 255},     {"0a", 10},     {"0A", 10},
        {"A5", 165}, {"FC", 252},   {"aF", 175},   {" 5", 5},       {"5 ", 80},     {"zz", 0},
        {"G1", 1},   {"abc", 2748}, {"ABC", 2748}, {"ffff", 65535}, {"1234", 4660}, {"12345", 4660},
    };
    for (const Case& c : cases) EXPECT_EQ(HexToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(HexOctets, AppendHexBitsMostSignificantFirst) {
    struct Case {
        const char* text;
        const char* bits;
    };
    const Case cases[] = {
        {"7f", "01111111"}, {"a5", "10100101"}, {"0A", "00001010"}, {"02", "00000010"},
        {"ff", "11111111"}, {"FF", "11111111"}, {"", "00000000"},   {"1", "00000001"},
    };
    // Starting with one character makes an overwrite visible in the final size, which must be 1 +
    // 8 * 8 = 65.
    std::string bits = "1";
    for (const Case& c : cases) {
        AppendHexBits(bits, c.text);
        EXPECT_EQ(bits.substr(bits.size() - 8), c.bits) << '"' << c.text << '"';
    }
    EXPECT_EQ(bits.size(), 1 + 8 * std::size(cases));  // appended, nothing replaced
}

TEST(FrameCells, LowerCaseFrameCells) {
    struct Case {
        const char* cell;
        const char* lowered;
    };
    // A one-character cell comes back padded with a blank, while an empty one stays empty. '@' and
    // '[' border the capitals and must not change.
    const Case cases[] = {
        {"7F", "7f"}, {"Zq", "zq"}, {"5", "5 "}, {"", ""}, {"ab", "ab"}, {"@[", "@["},
    };
    FrameCells cells;
    cells.Set(0, "RC");
    // Uses the odd cells 1 to 11, leaving empty ones in between.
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
    // An octet needs both its characters to count, so "02 01 7" holds two. The last row has 900
    // characters, enough for 300 octets, of which 260 are kept.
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
    // Filling starts at cell 1, keeps the letter case and leaves cell 0 untouched.
    FillCellsFromOctetText(cells, "02 01 7F");
    EXPECT_EQ(cells[1], "02");
    EXPECT_EQ(cells[3], "7F");
    EXPECT_EQ(cells[0], "");
}

}  // namespace
}  // namespace linkscribe
