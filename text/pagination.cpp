#include "text/pagination.h"

namespace linkscribe {

PrintLayout PaginateLines(const std::vector<int>& lineHeights, int pageHeight) {
    PrintLayout layout;
    layout.lines.reserve(lineHeights.size());
    const std::int64_t limit = static_cast<std::int64_t>(pageHeight) - kPrintPageReserve;
    int page = 0;
    std::int64_t y = 0;
    bool limitReached = false;
    for (int height : lineHeights) {
        if (limitReached) {
            ++page;
            y = 0;
        }
        layout.lines.push_back({page, y + kPrintTopOffset});
        y += height;
        limitReached = y >= limit;
    }
    layout.pageCount = page + 1;
    return layout;
}

}  // namespace linkscribe
