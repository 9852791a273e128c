/*
 * Checks how hex text becomes numbers, bit strings and cells of two characters per octet, also for
 * text that is not valid hex. AppendHexBits has to add to its string and CellsFromOctetText has to
 * replace it, so both are given strings that already hold something.
 */
#include "conversion/hex_octets.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion/octet_cells.h"

namespace linkscribe {
namespace {

TEST(HexOctets, HexDigitValue) {
    for (const char* digits : {"0123456789abcdef", "0123456789ABCDEF"}) {
        for (int value = 0; value < 16; ++value) EXPECT_EQ(HexDigitValue(digits[value]), value);
    }
    // Among these are the ASCII neighbours of the three digit ranges, such as '/' before '0' and
    // ':' after '9', so a range check that is off by one fails.
    for (char c : {'g', 'G', ' ', 'x', '\0', '/', ':', '@', '`'})
        EXPECT_EQ(HexDigitValue(c), -1) << c;
}

TEST(HexOctets, HexToIntReadsBothCases) {
    struct Case {
        const char* text;
        int value;
    };
    // A character that is no hex digit counts as 0 but keeps its place: "5 " is 0x50 = 80, while "
    // 5" is 5. Reading stops after four characters, so "12345" gives 0x1234 = 4660.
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
    std::string bits = "1";
    for (const Case& c : cases) {
        AppendHexBits(bits, c.text);
        EXPECT_EQ(bits.substr(bits.size() - 8), c.bits) << '"' << c.text << '"';
    }
    EXPECT_EQ(bits.size(), 1 + 8 * std::size(cases));  // appended, nothing replaced
}

TEST(OctetCells, LowerCaseTurnsLettersOnly) {
    std::string cells;
    CellsFromOctetText("7F Zq ab @[ 09 `{", cells, CellCase::Lower);
    EXPECT_EQ(cells, "7fzqab@[09`{");
    CellsFromOctetText("7F Zq", cells);
    EXPECT_EQ(cells, "7FZq");
    // Every byte value, in both characters of an octet and at every place in eight.
    std::string text;
    std::string lower;
    for (int b = 0; b < 256; ++b) {
        for (const char c : {static_cast<char>(b), static_cast<char>(255 - b)}) {
            text.push_back(c);
            lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
        }
        text.push_back(' ');
    }
    // The 256 octets stay below the limit of 260, so all of lower is expected; the next call
    // starts at octet 200 and gives the last 56.
    CellsFromOctetText(text, cells, CellCase::Lower);
    EXPECT_EQ(cells, lower.substr(0, 2 * 260));
    CellsFromOctetText(std::string_view(text).substr(3 * 200), cells, CellCase::Lower);
    EXPECT_EQ(cells, lower.substr(2 * 200));
}

TEST(OctetCells, FromOctetTextStopsAt260) {
    struct Case {
        std::string text;
        std::string cells;
    };
    // Octets are taken by position, two characters out of three, and an unfinished one at the end
    // is dropped. 300 octets give 2 * 260 = 520 cells.
    const Case cases[] = {
        {"", ""},
        {" ", ""},
        {"02", "02"},
        {"02 01 ", "0201"},
        {"02 01 7", "0201"},
        {"02 01 7F", "02017F"},
        {"0a-1b+2c", "0a1b2c"},  // any separator, any characters
        {std::string(300 * 3, 'a'), std::string(2 * 260, 'a')},
    };
    for (const Case& c : cases) {
        std::string cells = "left from before";
        CellsFromOctetText(c.text, cells);
        EXPECT_EQ(cells, c.cells) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace linkscribe
