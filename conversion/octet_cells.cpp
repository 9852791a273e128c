#include "conversion/octet_cells.h"

namespace linkscribe {

namespace {
char Lower(char c) {
    return static_cast<unsigned char>(c - 'A') < 26 ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

void CellsFromOctetText(std::string_view octetText, std::string& cells, CellCase letters) {
    std::size_t n = (octetText.size() + 1) / 3;
    if (n > static_cast<std::size_t>(kMaxFrameOctets)) n = kMaxFrameOctets;
    cells.resize(2 * n);
    // Octet i stands at 3i - 3 and 3i - 2; the last one's two characters are always there.
    const char* from = octetText.data();
    char* to = cells.data();
    if (letters == CellCase::Lower) {
        for (std::size_t i = 0; i < n; ++i) {
            to[2 * i] = Lower(from[3 * i]);
            to[2 * i + 1] = Lower(from[3 * i + 1]);
        }
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        to[2 * i] = from[3 * i];
        to[2 * i + 1] = from[3 * i + 1];
    }
}

}  // namespace linkscribe
