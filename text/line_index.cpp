#include "text/line_index.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace linkscribe {

void LineIndex::Reserve(std::uint64_t bytes) {
    // A decode line holds about 40 bytes; far shorter lines only cost a regrowth.
    offsets_.reserve(offsets_.size() + static_cast<std::size_t>(bytes / 32 + 16));
}

void LineIndex::AddStart(std::uint64_t start) {
    const std::uint64_t index = offsets_.size();
    if (chunks_.empty() || index - chunks_.back().firstLine >= kChunkLines ||
        start - chunks_.back().base > std::numeric_limits<std::uint32_t>::max()) {
        chunks_.push_back({index, start});
    }
    offsets_.push_back(static_cast<std::uint32_t>(start - chunks_.back().base));
    longest_ = std::max(longest_, start - 2 - lastStart_);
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
        if (i > 0 ? data[i - 1] == '\r' : lastWasCr_) AddStart(size_ + i + 1);
        at = i + 1;
    }
    if (size > 0) lastWasCr_ = data[size - 1] == '\r';
    size_ += size;
}

std::size_t LineIndex::ChunkOfLine(std::uint64_t index) const {
    auto it = std::upper_bound(chunks_.begin(), chunks_.end(), index,
                               [](std::uint64_t i, const Chunk& c) { return i < c.firstLine; });
    return static_cast<std::size_t>(it - chunks_.begin()) - 1;
}

std::uint64_t LineIndex::LineStart(std::uint64_t line) const {
    if (line == 0 || line > offsets_.size()) return line == 0 ? 0 : size_;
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
    return std::max(longest_, size_ - lastStart_);
}

}  // namespace linkscribe
