#include "conversion/tool_tpu.h"

namespace linkscribe {

namespace {
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // W@tchUSB cells keep the trace's case; the other readers have lower-cased theirs.
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}
}  // namespace

int HexToInt(std::string_view text) {
    int value = 0;
    for (char c : text.substr(0, 4)) value = value * 16 + HexDigitValue(c);
    return value;
}

std::array<int, 8> SplitOctetBits(int value) {
    std::array<int, 8> bits{};
    for (int i = 0; i < 8; ++i) bits[static_cast<size_t>(i)] = (value >> (7 - i)) & 1;
    return bits;
}

namespace {
// The eight bits of every octet value, most significant first.
struct OctetBitsTable {
    char bits[256][8];
    constexpr OctetBitsTable() : bits() {
        for (int value = 0; value < 256; ++value) {
            for (int i = 0; i < 8; ++i) bits[value][i] = ((value >> (7 - i)) & 1) != 0 ? '1' : '0';
        }
    }
};
constexpr OctetBitsTable kOctetBits;
}  // namespace

void AppendHexBits(std::string& bits, std::string_view text) {
    // Only the low eight bits of the value count.
    bits.append(kOctetBits.bits[HexToInt(text) & 0xff], 8);
}

std::string HexToBits(std::string_view text) {
    std::string bits;
    AppendHexBits(bits, text);
    return bits;
}

}  // namespace linkscribe
