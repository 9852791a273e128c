#include "conversion/tool_tpu.h"

namespace linkscribe {

namespace {
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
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

void AppendHexBits(std::string& bits, std::string_view text) {
    for (int bit : SplitOctetBits(HexToInt(text))) bits.push_back(bit != 0 ? '1' : '0');
}

std::string HexToBits(std::string_view text) {
    std::string bits;
    AppendHexBits(bits, text);
    return bits;
}

}  // namespace linkscribe
