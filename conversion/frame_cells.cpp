/*
 * Stores and fills the two-character cells of one frame. Set tracks the highest cell filled, which
 * bounds the work of Clear and LowerCaseFrameCells.
 */
#include "conversion/frame_cells.h"

namespace linkscribe {

void FrameCells::Set(int index, std::string_view text) {
    Cell& cell = cells_[static_cast<size_t>(index)];
    cell.length = static_cast<std::uint8_t>(text.size() < 2 ? text.size() : 2);
    cell.chars[0] = cell.length > 0 ? text[0] : 0;
    cell.chars[1] = cell.length > 1 ? text[1] : 0;
    // Emptying a cell does not lower the mark; it only has to be an upper bound.
    if (cell.length > 0 && index > highest_) highest_ = index;
}

// The bound is tested first, so the scan of a full frame stops at 264 and does not read past the
// last cell.
int FrameCells::OctetCount() const {
    int n = 0;
    while (n < kMaxCapturedFrameOctets && !IsEmpty(n + 1)) ++n;
    return n;
}

namespace {
char ToLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

void LowerCaseFrameCells(FrameCells& cells) {
    const int highest = cells.HighestSet() < kMaxFrameOctets ? cells.HighestSet() : kMaxFrameOctets;
    for (int i = 1; i <= highest; ++i) {
        std::string_view cell = cells.Get(i);
        if (cell.empty()) continue;
        char pair[2] = {ToLowerAscii(cell[0]), cell.size() > 1 ? ToLowerAscii(cell[1]) : ' '};
        cells.Set(i, std::string_view(pair, 2));
    }
}

void FillCellsFromOctetText(FrameCells& cells, std::string_view octetText) {
    // The added 1 stands for the separator the last octet lacks: "02 01 7F" has 8 characters, 9 /
    // 3 gives 3 octets, the third at offset 6.
    size_t n = (octetText.size() + 1) / 3;
    if (n > kMaxFrameOctets) n = kMaxFrameOctets;
    for (size_t i = 1; i <= n; ++i) cells.Set(static_cast<int>(i), octetText.substr(3 * i - 3, 2));
}

}  // namespace linkscribe
