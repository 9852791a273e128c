#pragma once

#include <cstdint>
#include <vector>

namespace linkscribe {

// Print layout in device pixels: lines start at x 50 and 50 below the running position, and
// a page takes lines until their heights reach the page height less 100.
inline constexpr int kPrintLeft = 50;
inline constexpr int kPrintTopOffset = 50;
inline constexpr int kPrintPageReserve = 100;

struct LinePlacement {
    int page = 0;          // 0-based
    std::int64_t top = 0;  // top edge of the line on its page
    bool operator==(const LinePlacement&) const = default;
};

struct PrintLayout {
    std::vector<LinePlacement> lines;  // one per line, in order
    int pageCount = 1;                 // an empty document still prints one empty page
};

// Places lines of the given heights on pages of pageHeight device pixels.
PrintLayout PaginateLines(const std::vector<int>& lineHeights, int pageHeight);

}  // namespace linkscribe
