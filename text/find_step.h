#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "text/piece_table.h"
#include "text/search.h"

namespace linkscribe {

// One Find Next or Find Previous as the find dialog and its keys ask for it.
struct FindRequest {
    SearchOptions options;
    std::string findText;
    bool backward = false;
    // Past the end (the start, backward) the search goes on from the other end of the text, up
    // to where it began.
    bool wrap = false;
};

struct FindResult {
    LongSearchHit hit;  // length 0: none
    bool wrapped = false;
};

// Positions [begin, end) of the text in which a hit may begin, ascending and apart.
using TextRanges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// One step from the selection [selectionStart, selectionEnd): forward the first hit behind it,
// as SearchText finds it from there; backward the last hit that ends before it. With within,
// only hits that begin in one of its ranges.
FindResult FindStep(const PieceTable& text, std::uint64_t selectionStart,
                    std::uint64_t selectionEnd, const FindRequest& request,
                    const TextRanges* within = nullptr);

}  // namespace linkscribe
