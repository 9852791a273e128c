#include "text/text_window.h"

#include <algorithm>

namespace linkscribe {

std::uint64_t TextWindowBase(std::uint64_t size, std::uint64_t caret, std::uint64_t base,
                             std::uint64_t window) {
    if (size <= window || window == 0) return 0;
    const std::uint64_t last = size - window;  // the highest base that still fills the window
    caret = std::min(caret, size);
    base = std::min(base, last);
    const std::uint64_t margin = window / 8;
    const bool clearOfStart = base == 0 || caret >= base + margin;
    const bool clearOfEnd = base == last || caret + margin <= base + window;
    if (caret >= base && caret <= base + window && clearOfStart && clearOfEnd) return base;
    return std::min(last, caret > window / 2 ? caret - window / 2 : 0);
}

}  // namespace linkscribe
