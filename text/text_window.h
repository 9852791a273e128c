#pragma once

#include <cstdint>

namespace linkscribe {

// Assistive technology addresses text by int offsets, so a text longer than that is offered as
// a window of at most `window` bytes, [base, base + window), around the caret. The window stays
// where it is while the caret keeps an eighth of it from either edge (or the edge is the
// text's own), so offsets stay put while the user reads; else it is centred on the caret.
// Texts no longer than the window are offered whole, from 0.
std::uint64_t TextWindowBase(std::uint64_t size, std::uint64_t caret, std::uint64_t base,
                             std::uint64_t window);

}  // namespace linkscribe
