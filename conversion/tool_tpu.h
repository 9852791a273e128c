#pragma once

#include <array>
#include <string>
#include <string_view>

namespace linkscribe {

// Value of a text of 0 to 4 hexadecimal digits, 'a'-'f' and 'A'-'F' alike; every other
// character counts as 0. W@tchUSB cells arrive in the trace's own case, so an upper-case
// octet must give the same value as its lower-case form.
int HexToInt(std::string_view text);

// The eight bits of a value 0 to 255, bit 7 first.
std::array<int, 8> SplitOctetBits(int value);

// Eight characters '0'/'1': the bits of HexToInt(text), most significant first.
std::string HexToBits(std::string_view text);
// The same eight characters appended to bits (no allocation once bits has grown).
void AppendHexBits(std::string& bits, std::string_view text);

}  // namespace linkscribe
