#include "conversion/hex_octets.h"

namespace linkscribe {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int HexToInt(std::string_view text) {
    int value = 0;
    for (char c : text.substr(0, 4)) {
        const int digit = HexDigitValue(c);
        value = value * 16 + (digit < 0 ? 0 : digit);
    }
    return value;
}

void AppendHexBits(std::string& bits, std::string_view text) {
    // Only the low eight bits of the value count.
    bits.append(kCellTables.bits[HexToInt(text) & 0xff], 8);
}

}  // namespace linkscribe
