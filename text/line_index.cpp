/*
 * Finds the line starts of a text with CR LF line ends and answers lookups between lines and
 * offsets by binary search. Append() scans the bytes and AddStart() stores each start as a 32-bit
 * distance from its chunk's base. IndexFileLines() cuts a file into parts, indexes them on several
 * threads and joins the results in file order with Extend(). Offsets are absolute in the whole
 * text, also in a part's index, so joining needs no shift of the starts.
 */
#include "text/line_index.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <limits>
#include <thread>

namespace linkscribe {

LineIndex::LineIndex(std::uint64_t origin, bool afterCr)
    : origin_(origin), size_(origin), lastStart_(origin), lastWasCr_(afterCr) {}

// Takes the index of the bytes right behind this one. When next holds no line start, only the size
// and the CR state move on, and the open line keeps running.
void LineIndex::Extend(LineIndex&& next) {
    if (!next.offsets_.empty()) {
        // The line that runs over the seam, measured whole.
        longest_ = std::max({longest_, next.longest_, next.LineStart(1) - 2 - lastStart_});
        // Bases are absolute and stay; only the index of a chunk's first start shifts by the
        // starts already here. This must come before offsets_ grows.
        for (const Chunk& chunk : next.chunks_) {
            chunks_.push_back({chunk.firstLine + offsets_.size(), chunk.base});
        }
        offsets_.insert(offsets_.end(), next.offsets_.begin(), next.offsets_.end());
        lastStart_ = next.lastStart_;
    }
    size_ = next.size_;
    lastWasCr_ = next.lastWasCr_;
}

void LineIndex::ReserveLines(std::uint64_t lines) {
    offsets_.reserve(static_cast<std::size_t>(lines));
}

void LineIndex::Reserve(std::uint64_t bytes) {
    // A decode line holds about 40 bytes; far shorter lines only cost a regrowth.
    offsets_.reserve(offsets_.size() + static_cast<std::size_t>(bytes / 32 + 16));
}

void LineIndex::AddStart(std::uint64_t start) {
    const std::uint64_t index = offsets_.size();
    // A new chunk begins after 1024 starts, or earlier when the distance from the base would not
    // fit in 32 bits. The first start of a chunk is its base, so its stored offset is 0.
    if (chunks_.empty() || index - chunks_.back().firstLine >= kChunkLines ||
        start - chunks_.back().base > std::numeric_limits<std::uint32_t>::max()) {
        chunks_.push_back({index, start});
    }
    offsets_.push_back(static_cast<std::uint32_t>(start - chunks_.back().base));
    // The first start of a part may come right behind its origin, from a CR before it.
    if (start >= lastStart_ + 2) longest_ = std::max(longest_, start - 2 - lastStart_);
    lastStart_ = start;
}

void LineIndex::Append(std::string_view bytes) {
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    while (at < size) {
        const void* lf = std::memchr(data + at, '\n', size - at);
        if (lf == nullptr) break;
        const std::size_t i = static_cast<std::size_t>(static_cast<const char*>(lf) - data);
        // An LF at the beginning of a piece has its CR in the piece before, which lastWasCr_
        // remembers. In "ab\r\ncd" the LF is at 3 behind a CR, so the new line starts at size_ +
        // 4.
        if (i > 0 ? data[i - 1] == '\r' : lastWasCr_) AddStart(size_ + i + 1);
        at = i + 1;
    }
    // An empty piece must leave the flag as it was, or a CR before it would be forgotten.
    if (size > 0) lastWasCr_ = data[size - 1] == '\r';
    size_ += size;
}

std::size_t LineIndex::ChunkOfLine(std::uint64_t index) const {
    // The first chunk begins at index 0, so for a valid index the bound lies behind at least one
    // chunk and the subtraction cannot wrap.
    auto it = std::upper_bound(chunks_.begin(), chunks_.end(), index,
                               [](std::uint64_t i, const Chunk& c) { return i < c.firstLine; });
    return static_cast<std::size_t>(it - chunks_.begin()) - 1;
}

std::uint64_t LineIndex::LineStart(std::uint64_t line) const {
    if (line == 0 || line > offsets_.size()) return line == 0 ? origin_ : size_;
    const std::uint64_t index = line - 1;
    return chunks_[ChunkOfLine(index)].base + offsets_[static_cast<std::size_t>(index)];
}

std::uint64_t LineIndex::LineOf(std::uint64_t offset) const {
    auto chunk = std::upper_bound(chunks_.begin(), chunks_.end(), offset,
                                  [](std::uint64_t o, const Chunk& c) { return o < c.base; });
    if (chunk == chunks_.begin()) return 0;
    --chunk;
    const std::uint64_t relative = offset - chunk->base;
    const auto first = offsets_.begin() + static_cast<std::ptrdiff_t>(chunk->firstLine);
    const auto last =
        std::next(chunk) == chunks_.end()
            ? offsets_.end()
            : offsets_.begin() + static_cast<std::ptrdiff_t>(std::next(chunk)->firstLine);
    const auto behind = std::upper_bound(first, last, relative,
                                         [](std::uint64_t r, std::uint32_t o) { return r < o; });
    return static_cast<std::uint64_t>(behind - offsets_.begin());
}

std::uint64_t LineIndex::LongestLine() const {
    // The last line has no start behind it that would have measured it, so it is compared here.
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
    unsigned threads = options.threads;
    // hardware_concurrency() may return 0 when the number is unknown; the clamp makes that one
    // thread.
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // With parts of at least 32 MiB, a file of 100 MiB gets three parts at most; a small or empty
    // file gets one.
    const std::uint64_t parts = std::clamp<std::uint64_t>(
        size / std::max<std::uint64_t>(options.minPartBytes, 1), 1, threads);
    std::vector<LineIndex> indexes(static_cast<std::size_t>(parts));
    std::vector<std::exception_ptr> errors(indexes.size());
    std::atomic<std::uint64_t> done{0};
    const auto indexPart = [&](std::size_t k) {
        try {
            const std::uint64_t from = size * k / parts;
            const std::uint64_t to = size * (k + 1) / parts;
            char before = 0;
            // A CR LF may be cut by the part boundary; the byte before tells this part whether an
            // LF at its start ends a line.
            if (from > 0) file.ReadAt(from - 1, 1, &before);
            LineIndex index(from, before == '\r');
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
                // Only part 0 runs on the calling thread, but done adds up the bytes of all parts.
                if (k == 0 && progress) progress(done, size);
            }
            indexes[k] = std::move(index);
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is kept and
            // rethrown on the calling thread once all workers are joined.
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
    std::uint64_t lines = 0;
    for (const LineIndex& index : indexes) lines += index.LineCount() - 1;
    whole.ReserveLines(lines);
    for (std::size_t k = 1; k < indexes.size(); ++k) {
        whole.Extend(std::move(indexes[k]));
        indexes[k] = LineIndex();  // each part's table goes as soon as it is copied
    }
    // Part 0 may finish before the others, so its last report can fall short of the full size.
    if (progress && parts > 1) progress(size, size);
    return whole;
}

}  // namespace linkscribe
