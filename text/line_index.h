#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "common/file_blocks.h"

namespace linkscribe {

// The line starts of a byte text whose line ends are CR LF (as the decode writes them): 0 and
// every position right behind a CR LF. A lone CR or LF is an ordinary byte of its line.
// Fed in pieces (from a pass over a file, or while a conversion writes); about four bytes a
// line, since starts are kept as 32-bit offsets from a shared base every kChunkLines lines.
class LineIndex {
  public:
    LineIndex() = default;
    // The index of a text's part that begins at origin, afterCr when the byte before is a CR;
    // Extend() appends such a part to the index of all before it.
    LineIndex(std::uint64_t origin, bool afterCr);
    void Extend(LineIndex&& next);

    // Expected text size, so that the start table grows once.
    void Reserve(std::uint64_t bytes);
    void ReserveLines(std::uint64_t lines);
    void Append(std::string_view bytes);

    std::uint64_t Size() const { return size_; }
    std::uint64_t LineCount() const { return offsets_.size() + 1; }
    // Start of line (0-based, below LineCount()).
    std::uint64_t LineStart(std::uint64_t line) const;
    // How many line starts lie at or before offset, less one: the line that holds offset.
    std::uint64_t LineOf(std::uint64_t offset) const;
    // The longest line, without its CR LF.
    std::uint64_t LongestLine() const;

  private:
    static constexpr std::uint64_t kChunkLines = 1024;
    std::uint64_t origin_ = 0;
    struct Chunk {
        std::uint64_t firstLine;  // 1-based numbering of the starts behind a CR LF
        std::uint64_t base;
    };
    void AddStart(std::uint64_t start);
    std::size_t ChunkOfLine(std::uint64_t index) const;

    // Starts behind a CR LF (line 0's start 0 is implied): offsets_[i] + its chunk's base.
    std::vector<std::uint32_t> offsets_;
    std::vector<Chunk> chunks_;
    std::uint64_t size_ = 0;
    std::uint64_t lastStart_ = 0;
    std::uint64_t longest_ = 0;
    bool lastWasCr_ = false;
};

}  // namespace linkscribe

namespace linkscribe {

// One pass over a file, its parts indexed on several threads at once.
struct IndexingOptions {
    unsigned threads = 0;                                  // 0: the machine's cores, at most 8
    std::uint64_t minPartBytes = std::uint64_t{32} << 20;  // a thread takes no less
};
// Reports the bytes indexed so far and the file's size (on the calling thread).
using IndexProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;
// Throws IoError when the file cannot be read to its size.
LineIndex IndexFileLines(const FileBlocks& file, IndexingOptions options = {},
                         const IndexProgress& progress = {});

}  // namespace linkscribe
