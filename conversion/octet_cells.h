#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/trace_frame.h"

namespace linkscribe {

// The octet text of a text trace's longest frame: two characters and a separator an octet.
inline constexpr std::size_t kMaxOctetTextLength = 3 * kMaxFrameOctets;

// How the characters of a trace's octets go into the cells: as the trace writes them, or with
// the letters 'A'-'Z' in lower case (the Tevitel and Capidog readers).
enum class CellCase { AsWritten, Lower };

// The octets of octet text (each two characters and one separator): n of them, n being
// (length + 1) div 3 but at most kMaxFrameOctets, their characters into cells, two an octet.
void CellsFromOctetText(std::string_view octetText, std::string& cells,
                        CellCase letters = CellCase::AsWritten);

}  // namespace linkscribe
