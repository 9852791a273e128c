#include "script/bit_values.h"

#include <gtest/gtest.h>

#include <string>

namespace linkscribe {
namespace {

struct ValueCase {
    std::string bits;
    long long from;
    int count;
    int value;
};

TEST(BitValue, ReadsRunsAndCountsMissingBitsAsZero) {
    const ValueCase cases[] = {
        {"00001000", 1, 8, 8},
        {"00001000", 5, 4, 8},
        {"00001000", 6, 3, 0},
        {"1", 1, 2, 2},    // past the end: a 0 bit
        {"1", 0, 2, 1},    // before the start: a 0 bit
        {"11", -5, 8, 3},  // six missing bits in front
        {"101", 2, 0, 0},
        {"101", 900, 0, 0},
        {"101", 1LL << 40, 8, 0},  // far past the end, no overflow
        {"", 1, 9, 0},
        {"1x1", 1, 3, 5},  // only '1' adds weight
        {"111111111", 1, 9, 511},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(BitValue(c.bits, c.from, c.count), c.value)
            << c.bits << " from " << c.from << " count " << c.count;
    }
}

struct TextCase {
    long long from;
    long long count;
    std::string text;
};

TEST(BitText, FollowsTheSubstringRule) {
    const std::string bits = "1100101011110000";  // 16 bits
    const TextCase cases[] = {
        {1, 4, "1100"},
        {16, 1, "0"},
        {3, 0, ""},
        // A run past the end stops at the last character.
        {14, 8, "000"},
        {1, 1LL << 40, bits},
        // From below 1 is taken as 1, and count characters are still taken from there.
        {0, 3, "110"},
        {-100, 2, "11"},
        // Beyond the last position, and a negative count: nothing.
        {17, 8, ""},
        {1LL << 40, 8, ""},
        {3, -1, ""},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(BitText(bits, c.from, c.count), c.text) << c.from << " " << c.count;
    }
}

TEST(HexPair, RightAlignsUpToEightBits) {
    const std::pair<std::string, std::string> cases[] = {
        {"10010000", "90"}, {"1111", "0f"},      {"", "00"},     {"11111111", "ff"},
        {"0001", "01"},     {"101010111", "ab"}, {"1010", "0a"}, {"000", "00"},
    };
    for (const auto& [text, pair] : cases) {
        const auto digits = HexPair(text);
        EXPECT_EQ(std::string(digits.begin(), digits.end()), pair) << text;
    }
    // The last three bits of a 16-bit string give their own value.
    const auto tail = HexPair(BitText("0000000000000101", 14, 8));
    EXPECT_EQ(std::string(tail.begin(), tail.end()), "05");
}

}  // namespace
}  // namespace linkscribe
