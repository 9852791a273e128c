/*
 * Checks how the list lines of a script decode a length-prefixed run of octets or bits, both in
 * the text they write and in the state they leave. The table cases run a whole script over one
 * frame through ScriptCase and compare the complete output, often with a following line that shows
 * where reading goes on. The last test calls DecodeElementList and DecodeBitmap directly to check
 * the bit position and the last match.
 */
#include "script/element_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "script_fixture.h"

namespace linkscribe {
namespace {

using test::Crlf;
using test::ScriptCase;
using namespace std::string_literals;

struct ListCase {
    const char* name;
    const char* script;
    const char* frame;
    // A std::string with the s suffix on some literals, because their expected output holds zero
    // bytes; a plain literal would be cut off at the first one.
    std::string output;  // "\n" stands for CR LF
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

class ElementLists : public testing::TestWithParam<ListCase> {};

TEST_P(ElementLists, DecodeAsWritten) {
    const ListCase& c = GetParam();
    // A new ScriptCase for each case, so no case sees the script or output of another.
    ScriptCase run;
    run.Script("StartScript.txt", c.script);
    EXPECT_EQ(run.Decode(c.frame), Crlf(c.output));
}

// The first octet is the length, except for bitmaps. Amounts of up to three octets are read low
// octet first: 34 12 is 0x1234, or 4660. A bitmap has a six-bit length, one less than its bit
// count: 0e 80 starts with 000011, so 3+1 bits follow, 1010, and the next line reads from bit 11.
// Text after the keyword, even one blank, lists the bits of each octet instead.
const ListCase kListCases[] = {
    {"Ascii", "list ascii\nxxxxxxxx  next\n", "03 41 42 43 44",
     "03  00000011  length=3\n01000001..01000011  ABC\n44  01000100  next\n"},
    {"AsciiWritesRawBytes", "list ascii\n", "03 00 0d ff",
     "03  00000011  length=3\n00000000..11111111  \0\r\xff\n"s},
    {"AsciiOfOneOctet", "list ascii\n", "01 5a", "01  00000001  length=1\n01011010  Z\n"},
    {"AsciiOfLengthZero", "list ascii\nxxxxxxxx  next\n", "00 41",
     "00  00000000  length=0\n01000001  \n41  01000001  next\n"},
    {"AsciiPastTheEndWritesZeroBytes", "list ascii\n#not reached\n", "03 41",
     "03  00000011  length=3\n01000001..  A\0\0\n"s},
    {"AmountOfTwoOctets", "list amount\n", "02 34 12",
     "02  00000010  length=2\n00110100..00010010  4660\n"},
    {"AmountOfOneOctet", "list amount\n", "01 ff", "01  00000001  length=1\n11111111  255\n"},
    {"AmountOfThreeOctets", "list amount\n", "03 01 02 03",
     "03  00000011  length=3\n00000001..00000011  197121\n"},
    {"AmountOfFourOctetsShowsTheLength", "list amount\nxxxxxxxx  next\n", "04 01 02 03 04 05",
     "04  00000100  length=4\n00000001..00000100  4\n05  00000101  next\n"},
    {"AmountOfLengthZero", "list amount\n", "00 77", "00  00000000  length=0\n01110111  0\n"},
    {"TrailingTextListsBits", "list ascii \nxxxxxxxx  next\n", "02 41 42 43",
     "02  00000010  length=2\n01000001\n01000010\n43  01000011  next\n"},
    {"AmountWithTrailingTextListsBits", "list amount2\n", "01 41",
     "01  00000001  length=1\n01000001\n"},
    {"BitsPastTheEnd", "list ascii more\n", "02 41", "02  00000010  length=2\n01000001\n\n"},
    {"SkippedBlockSkipsAsciiButNotBitmap",
     "0000000z  never\n(\nlist ascii\nlist amount\nlist bitmap\n)\n", "0e 80",
     "      000011  BITMAP_LENGTH       : 3+1\n              BITMAP              : 1010\n"},
    {"Bitmap", "list bitmap\nxxxxxx  rest\n", "0e 80",
     "      000011  BITMAP_LENGTH       : 3+1\n              BITMAP              : 1010\n"
     "00    000000  rest\n"},
    {"BitmapPastTheEnd", "list bitmap\n", "fc",
     "      111111  BITMAP_LENGTH       : 63+1\n              BITMAP              : 00\n"},
};

// GoogleTest builds test names from these, so each name in the table must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ElementLists, testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ElementLists, MoveTheBitPositionByTheClaimedLength) {
    const std::string bits = test::BitsOf("ff 01");
    // The length octet ff claims 255 more octets, so the position moves from 1 by 8 * 256 to 2049,
    // although the frame has only 16 bits.
    const std::pair<const char*, int> cases[] = {
        {"list ascii", 1 + 8 * 256}, {"list amount", 1 + 8 * 256}, {"list ascii!", 1 + 8 * 256}};
    for (const auto& [line, bitPos] : cases) {
        EngineState state;
        TextFileWriter unused;
        DecodeElementList(line, state, bits, unused);
        EXPECT_EQ(state.BitPos, bitPos) << line;
    }
    EngineState state;
    state.BitPos = 9;
    TextFileWriter unused;
    DecodeBitmap(state, bits, unused);
    // Bits 9 to 14 are 000000, length 0, so one bitmap bit follows: six bits plus one take the
    // position from 9 to 16.
    EXPECT_EQ(state.BitPos, 9 + 0 + 7);
    // Set to values the list line must leave alone, so that a later line still sees the match
    // result and value from before it.
    state.LastMatched = false;
    state.LastValue = 3;
    DecodeElementList("list ascii", state, bits, unused);
    EXPECT_FALSE(state.LastMatched);
    EXPECT_EQ(state.LastValue, 3);
}

}  // namespace
}  // namespace linkscribe
