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

}  // namespace linkscribe
