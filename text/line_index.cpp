/*
 * Finds line starts, the offsets behind each CR LF, and answers which line an offset is in and
 * where a line begins. Append stores the count of starts at each block boundary, so a lookup picks
 * a block by its counts and reads only within it. IndexFileLines indexes parts of a file on
 * several threads, and Extend joins them in file order. The lookups are const but write the last
 * start found to known_, so threads that share an index have to take turns.
 */
#include "text/line_index.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <exception>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace linkscribe {

namespace {

// Visits the line starts behind the bytes [data, data + size): i + 1 for each LF at i whose
// byte before is a CR (afterCr for i == 0), until visit returns true; returns whether it did.
// Otherwise afterCr is left as the last byte's.
template <typename Visit>
bool ForEachStart(const char* data, std::size_t size, bool& afterCr, Visit visit) {
    std::size_t i = 0;
    std::uint64_t carry = afterCr ? 1 : 0;
#if defined(__SSE2__)
    // 64 bytes a step: a bit per byte for LF and for CR, a start where a LF follows a CR.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 64 <= size; i += 64) {
        std::uint64_t lfs = 0;
        std::uint64_t crs = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i v =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 16 * part));
            lfs |=
                std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)))}
                << (16 * part);
            crs |=
                std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)))}
                << (16 * part);
        }
        // Shifting the CR bits up by one puts each on the byte behind it, and carry fills bit 0
        // from the step before. For "a\r\nb" crs has bit 1 and lfs bit 2, so the start is 3.
        std::uint64_t starts = lfs & (crs << 1 | carry);
        carry = crs >> 63;
        // Clears the lowest set bit each time, so the starts are visited in ascending order, which
        // NthStart and lastStart_ need.
        for (; starts != 0; starts &= starts - 1) {
            if (visit(i + static_cast<std::size_t>(std::countr_zero(starts)) + 1)) return true;
        }
    }
#endif
    // Takes the bytes left over from the 64-byte steps, or all of them without SSE2.
    for (; i < size; ++i) {
        if (data[i] == '\n' && carry != 0 && visit(i + 1)) return true;
        carry = data[i] == '\r' ? 1 : 0;
    }
    afterCr = carry != 0;
    return false;
}

}  // namespace

LineIndex::LineIndex(std::uint32_t blockBytes) : LineIndex(0, false, blockBytes) {}

LineIndex::LineIndex(std::uint64_t origin, bool afterCr, std::uint32_t blockBytes)
    : blockBytes_(blockBytes),
      origin_(origin),
      originAfterCr_(afterCr),
      size_(origin),
      lastStart_(origin),
      lastWasCr_(afterCr),
      known_{0, origin} {
    // Boundary 0 is the origin, with no start before it. With it counts_ is never empty, and its
    // size is the number of the next boundary.
    PushBoundary(0);
}

// Keeps a full count once in kBoundariesPerBase boundaries and 32-bit differences from it between.
// Counts must come in ascending order, or the difference would wrap.
void LineIndex::PushBoundary(Count count) {
    if (counts_.size() % kBoundariesPerBase == 0) bases_.push_back(count);
    counts_.push_back(static_cast<std::uint32_t>(count - bases_.back()));
}

LineIndex::Count LineIndex::CountAt(std::size_t boundary) const {
    return bases_[boundary / kBoundariesPerBase] + counts_[boundary];
}

void LineIndex::Reserve(std::uint64_t bytes) {
    counts_.reserve(counts_.size() + static_cast<std::size_t>(bytes / blockBytes_ + 1));
}

void LineIndex::Extend(LineIndex&& next) {
    if (next.starts_ > 0) {
        // The line that runs over the seam, measured whole.
        longest_ = std::max({longest_, next.longest_, next.firstStart_ - 2 - lastStart_});
        // 0 can mean no start yet, because a real one has a CR LF before it and is at least 2.
        if (firstStart_ == 0) firstStart_ = next.firstStart_;
        lastStart_ = next.lastStart_;
    }
    // Both begin at the same boundary: this one's end, next's origin.
    for (std::size_t k = 1; k < next.counts_.size(); ++k) PushBoundary(starts_ + next.CountAt(k));
    // Added only after the loop, which needs the old starts_ to raise each of next's counts.
    starts_ += next.starts_;
    size_ = next.size_;
    lastWasCr_ = next.lastWasCr_;
}

void LineIndex::Append(std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const std::uint64_t boundary = BoundaryAt(counts_.size());
        // Stops at the next boundary, so that the count is exact there. lastWasCr_ carries a CR
        // over to the next round or call.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, boundary - size_));
        const std::uint64_t at = size_;
        ForEachStart(data, n, lastWasCr_, [&](std::size_t behind) {
            const std::uint64_t start = at + behind;
            if (firstStart_ == 0) firstStart_ = start;
            // The first start of a part may come right behind its origin, from a CR before it.
            if (start >= lastStart_ + 2) longest_ = std::max(longest_, start - 2 - lastStart_);
            lastStart_ = start;
            ++starts_;
            return false;
        });
        size_ += n;
        data += n;
        left -= n;
        // Pushed after the scan, so a start exactly on the boundary is in its count. The lookups
        // rely on this.
        if (size_ == boundary) PushBoundary(starts_);
    }
}

bool LineIndex::CrBefore(std::uint64_t position, const TextBytes& bytes) const {
    return position == origin_ ? originAfterCr_ : bytes.At(position - 1).front() == '\r';
}

// Counts the starts behind from, up to and including to; one at from itself is already in the
// caller's count. last is written only when a start is found.
LineIndex::Count LineIndex::CountStarts(std::uint64_t from, std::uint64_t to,
                                        const TextBytes& bytes, std::uint64_t* last) const {
    Count count = 0;
    bool afterCr = from < to && CrBefore(from, bytes);
    for (std::uint64_t at = from; at < to;) {
        const std::string_view view = bytes.At(at);
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(view.size(), to - at));
        if (n == 0) break;
        ForEachStart(view.data(), n, afterCr, [&](std::size_t behind) {
            ++count;
            *last = at + behind;
            return false;
        });
        at += n;
    }
    return count;
}

// n must be at least 1, as it is lowered before the test; LineStart returns earlier when nothing
// is left to count.
std::uint64_t LineIndex::NthStart(std::uint64_t from, Count n, const TextBytes& bytes) const {
    bool afterCr = CrBefore(from, bytes);
    for (std::uint64_t at = from; at < size_;) {
        const std::string_view view = bytes.At(at);
        const auto size =
            static_cast<std::size_t>(std::min<std::uint64_t>(view.size(), size_ - at));
        if (size == 0) break;
        std::uint64_t found = 0;
        if (ForEachStart(view.data(), size, afterCr, [&](std::size_t behind) {
                found = at + behind;
                return --n == 0;
            })) {
            return found;
        }
        at += size;
    }
    return size_;  // not reached while the counts fit the bytes
}

std::uint64_t LineIndex::LineStart(std::uint64_t line, const TextBytes& bytes) const {
    if (line == 0) return origin_;
    if (line > starts_) return size_;
    // Lines read in turn go on from the last start found, within its block.
    const std::size_t boundaries = counts_.size();
    const std::size_t knownBlock = static_cast<std::size_t>((known_.start - origin_) / blockBytes_);
    const Count knownLimit = knownBlock + 1 < boundaries ? CountAt(knownBlock + 1) : starts_;
    std::uint64_t from = known_.start;
    Count before = known_.line;
    if (line < known_.line || line > knownLimit) {
        // The first boundary with this many starts before it; the start lies in the block
        // ending there (or behind the last boundary).
        std::size_t low = 0;
        std::size_t high = boundaries;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (CountAt(middle) < line) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        from = BoundaryAt(low - 1);
        before = CountAt(low - 1);
    }
    if (line == before) return from;
    const std::uint64_t start = NthStart(from, line - before, bytes);
    known_ = {line, start};
    return start;
}

std::uint64_t LineIndex::LineOf(std::uint64_t offset, const TextBytes& bytes) const {
    offset = std::min(offset, size_);
    if (offset <= origin_) return 0;
    // The limit to the last boundary covers offsets in the unfinished block at the end.
    const std::size_t block =
        std::min(static_cast<std::size_t>((offset - origin_) / blockBytes_), counts_.size() - 1);
    std::uint64_t from = BoundaryAt(block);
    Count before = CountAt(block);
    // The known start saves reading from the boundary only if it lies in this block and not behind
    // offset.
    if (known_.start >= from && known_.start <= offset) {
        from = known_.start;
        before = known_.line;
    }
    std::uint64_t last = 0;
    const Count behind = CountStarts(from, offset, bytes, &last);
    // Without a start found, last is still 0 and must not be remembered.
    if (behind > 0) known_ = {before + behind, last};
    return before + behind;
}

std::uint64_t LineIndex::LongestLine() const {
    // No break ends the last line, so longest_ does not include it yet.
    return std::max(longest_, size_ - lastStart_);
}

}  // namespace linkscribe

namespace linkscribe {

namespace {
constexpr std::size_t kReadChunk = std::size_t{4} << 20;
}

LineIndex IndexFileLines(const FileBlocks& file, IndexingOptions options,
                         const IndexProgress& progress) {
    const std::uint64_t size = file.Size();
    const std::uint64_t blockBytes = options.blockBytes;
    unsigned threads = options.threads;
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // 100 MiB with parts of at least 32 MiB and 8 threads give 3 parts; a small or empty file
    // gives one.
    const std::uint64_t parts = std::clamp<std::uint64_t>(
        size / std::max<std::uint64_t>(options.minPartBytes, 1), 1, threads);
    // Parts begin at block boundaries, so their indexes join without a seam inside a block.
    std::vector<std::uint64_t> bounds{0};
    for (std::uint64_t k = 1; k < parts; ++k) {
        // Rounds down to a block: 1000 bytes in 3 parts with blocks of 64 begin at 0, 320 and 640.
        // Parts that round to the same boundary are merged.
        const std::uint64_t from = size * k / parts / blockBytes * blockBytes;
        if (from > bounds.back()) bounds.push_back(from);
    }
    bounds.push_back(size);
    std::vector<LineIndex> indexes(bounds.size() - 1);
    std::vector<std::exception_ptr> errors(indexes.size());
    std::atomic<std::uint64_t> done{0};
    const auto indexPart = [&](std::size_t k) {
        try {
            const std::uint64_t from = bounds[k];
            const std::uint64_t to = bounds[k + 1];
            char before = 0;
            // A CR LF may be split by the seam; the byte before tells the part that a LF at its
            // start ends a line.
            if (from > 0) file.ReadAt(from - 1, 1, &before);
            LineIndex index(from, before == '\r', options.blockBytes);
            index.Reserve(to - from);
            std::vector<char> buffer(
                static_cast<std::size_t>(std::min<std::uint64_t>(kReadChunk, to - from)));
            for (std::uint64_t at = from; at < to;) {
                const auto n =
                    static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), to - at));
                file.ReadAt(at, n, buffer.data());
                index.Append({buffer.data(), n});
                at += n;
                done += n;
                // Only part 0 reports, and it runs on the calling thread, so progress is not
                // called from two threads at once. done also counts the bytes of the other parts.
                if (k == 0 && progress) progress(done, size);
            }
            indexes[k] = std::move(index);
        } catch (...) {
            // An exception that left a thread's function would end the program. Each part writes
            // only its own slot, and the first error in file order is thrown again after all
            // threads have joined.
            errors[k] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t k = 1; k < indexes.size(); ++k) workers.emplace_back(indexPart, k);
    indexPart(0);
    for (std::thread& worker : workers) worker.join();
    for (const std::exception_ptr& error : errors) {
        if (error) std::rethrow_exception(error);
    }
    LineIndex whole = std::move(indexes[0]);
    whole.Reserve(size);
    for (std::size_t k = 1; k < indexes.size(); ++k) whole.Extend(std::move(indexes[k]));
    // Part 0 may finish before the others, so its last report can fall short of size.
    if (progress && indexes.size() > 1) progress(size, size);
    return whole;
}

}  // namespace linkscribe
