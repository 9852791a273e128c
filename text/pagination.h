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

// The same placing one line at a time, for documents too long to list their lines.
class PagePlacer {
  public:
    explicit PagePlacer(int pageHeight);
    LinePlacement Place(int lineHeight);
    int PageCount() const { return page_ + 1; }

  private:
    std::int64_t limit_;
    int page_ = 0;
    std::int64_t y_ = 0;
    bool limitReached_ = false;
};

// Places lines of the given heights on pages of pageHeight device pixels.
PrintLayout PaginateLines(const std::vector<int>& lineHeights, int pageHeight);

}  // namespace linkscribe
