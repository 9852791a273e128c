#pragma once

#include <array>
#include <string>
#include <string_view>

namespace linkscribe {

// Value of a text of 0 to 4 hexadecimal digits. Only '0'-'9' and 'a'-'f' are digits; every
// other character (upper-case letters included) counts as 0, since the readers lower-case
// their cells and W@tchUSB cells are taken as the trace wrote them.
int HexToInt(std::string_view text);

// The eight bits of a value 0 to 255, bit 7 first.
std::array<int, 8> SplitOctetBits(int value);

// Eight characters '0'/'1': the bits of HexToInt(text), most significant first.
std::string HexToBits(std::string_view text);
// The same eight characters appended to bits (no allocation once bits has grown).
void AppendHexBits(std::string& bits, std::string_view text);

}  // namespace linkscribe
