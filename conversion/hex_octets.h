#pragma once

#include <string>
#include <string_view>

namespace linkscribe {

// The value of one hexadecimal digit, '0'-'9', 'a'-'f' and 'A'-'F'; -1 for any other
// character.
int HexDigitValue(char c);

// Value of a text of 0 to 4 hexadecimal digits, 'a'-'f' and 'A'-'F' alike; every other
// character counts as 0. W@tchUSB cells arrive in the trace's own case, so an upper-case
// octet must give the same value as its lower-case form.
int HexToInt(std::string_view text);

// Eight characters '0'/'1', the bits of HexToInt(text) most significant first, appended to
// bits (no allocation once bits has grown).
void AppendHexBits(std::string& bits, std::string_view text);

// The low eight bits of HexToInt of a cell's two characters, and their eight characters '0'
// and '1', most significant first: what a frame's octet is and how its bits read.
struct CellTables {
    signed char digit[256];  // HexToInt's digit value of each character
    char bits[256][8];
    constexpr CellTables() : digit(), bits() {
        for (int c = 0; c < 256; ++c) {
            digit[c] = static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                       : 0);
        }
        for (int value = 0; value < 256; ++value) {
            for (int i = 0; i < 8; ++i) bits[value][i] = ((value >> (7 - i)) & 1) != 0 ? '1' : '0';
        }
    }
};
inline constexpr CellTables kCellTables;

inline int CellValue(char high, char low) {
    return (kCellTables.digit[static_cast<unsigned char>(high)] * 16 +
            kCellTables.digit[static_cast<unsigned char>(low)]) &
           0xff;
}
inline const char* CellBits(char high, char low) {
    return kCellTables.bits[CellValue(high, low)];
}

}  // namespace linkscribe
