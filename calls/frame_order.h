#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "calls/frame_table.h"

namespace linkscribe {

// What a list of frames can be sorted by: the frame number or one of its texts.
enum class FrameSortKey : std::uint8_t {
    kNumber,
    kTime,
    kDirection,
    kTei,
    kCallReference,
    kSummary
};

// The first rows of table (row numbers below rows), in the order of key, ascending unless
// descending; rows of equal keys stay in frame order. Texts sort by their bytes, TEI and call
// reference as numbers where they are (an empty one first, a text after the numbers).
std::vector<std::uint32_t> SortedFrameRows(const FrameTable& table, std::size_t rows,
                                           FrameSortKey key, bool descending);
// The same order over the given rows of table, in place.
void SortFrameRows(const FrameTable& table, std::vector<std::uint32_t>& rows, FrameSortKey key,
                   bool descending);

}  // namespace linkscribe
