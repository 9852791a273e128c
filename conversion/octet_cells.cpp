#include "conversion/octet_cells.h"

namespace linkscribe {

void CellsFromOctetText(std::string_view octetText, std::string& cells) {
    std::size_t n = (octetText.size() + 1) / 3;
    if (n > static_cast<std::size_t>(kMaxFrameOctets)) n = kMaxFrameOctets;
    cells.resize(2 * n);
    // Octet i stands at 3i - 3 and 3i - 2; the last one's two characters are always there.
    for (std::size_t i = 0; i < n; ++i) {
        cells[2 * i] = octetText[3 * i];
        cells[2 * i + 1] = octetText[3 * i + 1];
    }
}

void LowerCaseCells(std::string& cells) {
    for (char& c : cells) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

}  // namespace linkscribe
