/*
 * Finds the next or previous hit around a selection by searching a span of positions where it may
 * begin. FindStep turns the selection's offsets into that span, and Forward or Backward cuts it
 * down to the permitted ranges, if there are some, and stops at the first hit. With wrap, a second
 * span covers the positions the first left out.
 */
#include "text/find_step.h"

#include <algorithm>

#include "text/piece_text.h"

namespace linkscribe {

namespace {

// 1-based positions a hit may begin at: [first, last].
struct Span {
    // first above last, as in these defaults, means no position at all.
    std::int64_t first = 1;
    std::int64_t last = 0;
};

LongSearchHit Forward(const PieceTable& text, const FindRequest& request, Span span,
                      const TextRanges* within) {
    if (span.first > span.last) return {};
    if (within == nullptr) {
        return SearchPieces(text, request.options, request.findText, span.first, span.last);
    }
    for (const auto& [begin, end] : *within) {
        // A range counts from 0 without its end, a span from 1 with its end: [10, 20) becomes 11
        // to 20. An empty range gives first > last and is skipped.
        const std::int64_t first = std::max(span.first, static_cast<std::int64_t>(begin) + 1);
        const std::int64_t last = std::min(span.last, static_cast<std::int64_t>(end));
        if (first > last) continue;
        const LongSearchHit hit =
            SearchPieces(text, request.options, request.findText, first, last);
        if (hit.length != 0) return hit;
    }
    return {};
}

LongSearchHit Backward(const PieceTable& text, const FindRequest& request, Span span,
                       const TextRanges* within) {
    if (span.first > span.last) return {};
    if (within == nullptr) {
        return SearchPiecesBackward(text, request.options, request.findText, span.last, span.first);
    }
    // The ranges ascend, so going through them from the back meets the last hit of the text first.
    for (auto range = within->rbegin(); range != within->rend(); ++range) {
        const std::int64_t first =
            std::max(span.first, static_cast<std::int64_t>(range->first) + 1);
        const std::int64_t last = std::min(span.last, static_cast<std::int64_t>(range->second));
        if (first > last) continue;
        const LongSearchHit hit =
            SearchPiecesBackward(text, request.options, request.findText, last, first);
        if (hit.length != 0) return hit;
    }
    return {};
}

}  // namespace

FindResult FindStep(const PieceTable& text, std::uint64_t selectionStart,
                    std::uint64_t selectionEnd, const FindRequest& request,
                    const TextRanges* within) {
    const auto size = static_cast<std::int64_t>(text.Size());
    const auto length = static_cast<std::int64_t>(request.findText.size());
    FindResult result;
    if (length == 0) return result;
    if (!request.backward) {
        // The first character behind the selection, as the Find of the dialog begins.
        const auto from = static_cast<std::int64_t>(selectionEnd) + 1;
        result.hit = Forward(text, request, {from, size}, within);
        if (result.hit.length == 0 && request.wrap) {
            // With a selection ending at offset 5, from is 6 and this searches 1 to 5. That takes
            // in the selection itself, so a lone hit that is selected is found again, as wrapped.
            result.hit = Forward(text, request, {1, std::min(from - 1, size)}, within);
            result.wrapped = result.hit.length != 0;
        }
        return result;
    }
    // A hit ending before the selection: beginning at its start - the length at the latest.
    const std::int64_t last = static_cast<std::int64_t>(selectionStart) - length + 1;
    // A selection at offset 10 and a length of 3 give last = 8, the hit on offsets 7 to 9. At
    // offset 1 last is -1, which needs the signed type and makes the span empty.
    result.hit = Backward(text, request, {1, last}, within);
    if (result.hit.length == 0 && request.wrap) {
        result.hit = Backward(text, request, {std::max<std::int64_t>(last + 1, 1), size}, within);
        result.wrapped = result.hit.length != 0;
    }
    return result;
}

}  // namespace linkscribe
