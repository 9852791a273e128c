/*
 * Cuts printed text into pages and rows by arithmetic alone. PagePlacer keeps a running height and
 * turns the page only when the next line comes. PaginateLines feeds it line by line, while
 * PageCountOfRows reaches the same count for rows of one height in closed form, so the two must
 * change together. LineWrap separately cuts one long line into rows by columns.
 */
#include "text/pagination.h"

#include <algorithm>

namespace linkscribe {

PagePlacer::PagePlacer(int pageHeight, int headerHeight)
    : limit_(static_cast<std::int64_t>(pageHeight) - kPrintPageReserve - headerHeight),
      top_(kPrintTopOffset + static_cast<std::int64_t>(headerHeight)) {}

LinePlacement PagePlacer::Place(int lineHeight) {
    // The line that reaches the limit still stays on its page. The turn waits for the next line,
    // so a text that ends just there adds no blank page.
    if (limitReached_) {
        ++page_;
        y_ = 0;
    }
    const LinePlacement placement{page_, y_ + top_};
    y_ += lineHeight;
    limitReached_ = y_ >= limit_;
    return placement;
}

PrintLayout PaginateLines(const std::vector<int>& lineHeights, int pageHeight, int headerHeight) {
    PrintLayout layout;
    layout.lines.reserve(lineHeights.size());
    PagePlacer placer(pageHeight, headerHeight);
    for (int height : lineHeights) layout.lines.push_back(placer.Place(height));
    layout.pageCount = placer.PageCount();
    return layout;
}

int PageCountOfRows(std::uint64_t rows, int rowHeight, int pageHeight, int headerHeight) {
    if (rows == 0) return 1;
    const std::int64_t limit =
        static_cast<std::int64_t>(pageHeight) - kPrintPageReserve - headerHeight;
    // A page takes the smallest n rows with n * rowHeight >= limit, and at least one.
    std::uint64_t perPage = 1;
    if (limit > 0) {
        if (rowHeight <= 0) return 1;  // rows without height never reach the limit
        // Rounded up: with limit 200 and rows of 60, (200 + 59) / 60 gives 4, as 180 is still
        // below the limit and 240 reaches it.
        perPage = static_cast<std::uint64_t>((limit + rowHeight - 1) / rowHeight);
    }
    constexpr std::uint64_t kMostPages = std::uint64_t{1} << 30;
    return static_cast<int>(std::min((rows - 1) / perPage + 1, kMostPages));
}

LineWrap::LineWrap(int columns)
    : columns_(std::max(columns, 1)),
      continuedColumns_(
          std::max<std::uint64_t>(static_cast<std::uint64_t>(columns_) -
                                      std::min<std::uint64_t>(kContinuationMark.size(), columns_),
                                  1)) {}

std::uint64_t LineWrap::RowCount(std::uint64_t length) const {
    const auto columns = static_cast<std::uint64_t>(columns_);
    if (length <= columns) return 1;
    return 1 + (length - columns + continuedColumns_ - 1) / continuedColumns_;
}

RowPiece LineWrap::Row(std::uint64_t length, std::uint64_t i) const {
    const auto columns = static_cast<std::uint64_t>(columns_);
    if (i == 0) return {0, std::min(length, columns), false};
    const std::uint64_t start = columns + (i - 1) * continuedColumns_;
    // With 80 columns a continuation holds 78, so a line of 200 gives 80, 78 and 42. An i at or
    // past RowCount would make length - start wrap around.
    return {start, std::min(continuedColumns_, length - start), true};
}

}  // namespace linkscribe
