#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "calls/frame_table.h"

namespace linkscribe {

// What a list of frames can be sorted by: the frame number, the interface or one of its texts,
// in the order of the list's columns.
enum class FrameSortKey : std::uint8_t {
    kNumber,
    kTime,
    kDirection,
    kInterface,
    kTei,
    kCallReference,
    kSummary
};

// The table's text a key stands for; the summary for the keys that are no texts (number,
// interface).
FrameColumn TextColumn(FrameSortKey key);

// The first rows of table (row numbers below rows), in the order of key, ascending unless
// descending; rows of equal keys stay in frame order. Texts sort by their bytes, the interface
// by card and port, TEI and call reference as numbers where they are (an empty one first, a
// text after the numbers).
std::vector<std::uint32_t> SortedFrameRows(const FrameTable& table, std::size_t rows,
                                           FrameSortKey key, bool descending);
// The same order over the given rows of table, in place.
void SortFrameRows(const FrameTable& table, std::vector<std::uint32_t>& rows, FrameSortKey key,
                   bool descending);

}  // namespace linkscribe
