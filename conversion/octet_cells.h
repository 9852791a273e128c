#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/trace_frame.h"

namespace linkscribe {

// The octet text of a text trace's longest frame: two characters and a separator an octet.
inline constexpr std::size_t kMaxOctetTextLength = 3 * kMaxFrameOctets;

// The octets of octet text (each two characters and one separator): n of them, n being
// (length + 1) div 3 but at most kMaxFrameOctets, their characters into cells, two an octet.
void CellsFromOctetText(std::string_view octetText, std::string& cells);

// Letters 'A'-'Z' in cells become lower case.
void LowerCaseCells(std::string& cells);

}  // namespace linkscribe
