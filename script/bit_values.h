#pragma once

#include <array>
#include <string_view>

namespace linkscribe {

// The engine reads a frame only as a bit string of '0'/'1' characters, positions 1-based.
// Positions are 64-bit so that arithmetic on claimed lengths can never overflow.

// Positions from .. from + count - 1 read as a base-2 number (first one most significant);
// a position outside the string, or any character other than '1', adds nothing.
// Callers use counts from 0 to 9.
int BitValue(std::string_view bits, long long from, int count);

// The count characters from position from, by the plain substring rule: from below 1 is taken
// as 1, a run past the end stops at the last character, a negative count gives nothing.
std::string_view BitText(std::string_view bits, long long from, long long count);

// Two lower-case hexadecimal digits for up to eight bits, right-aligned in the octet.
std::array<char, 2> HexPair(std::string_view text);

}  // namespace linkscribe
