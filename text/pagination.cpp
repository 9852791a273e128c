/*
 * Places lines down a page and starts a new page only when a line follows a full one, so a full
 * last page adds no empty page.
 */
#include "text/pagination.h"

namespace linkscribe {

PagePlacer::PagePlacer(int pageHeight)
    : limit_(static_cast<std::int64_t>(pageHeight) - kPrintPageReserve) {}

LinePlacement PagePlacer::Place(int lineHeight) {
    if (limitReached_) {
        ++page_;
        y_ = 0;
    }
    const LinePlacement placement{page_, y_ + kPrintTopOffset};
    y_ += lineHeight;
    // At page height 250 the limit is 150: lines of 60 bring y_ to 60, 120 and 180, so the third
    // still fits and the fourth opens the next page.
    limitReached_ = y_ >= limit_;
    return placement;
}

PrintLayout PaginateLines(const std::vector<int>& lineHeights, int pageHeight) {
    PrintLayout layout;
    layout.lines.reserve(lineHeights.size());
    PagePlacer placer(pageHeight);
    for (int height : lineHeights) layout.lines.push_back(placer.Place(height));
    layout.pageCount = placer.PageCount();
    return layout;
}

}  // namespace linkscribe
