#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "common/file_blocks.h"

namespace linkscribe {

// The bytes a LineIndex reads between the line starts it keeps: at offset (below the text's
// size), a view of at least one byte of the text from there on.
class TextBytes {
  public:
    virtual std::string_view At(std::uint64_t offset) const = 0;

  protected:
    ~TextBytes() = default;
};

// A text held whole in memory.
class StringBytes final : public TextBytes {
  public:
    explicit StringBytes(std::string_view text) : text_(text) {}
    std::string_view At(std::uint64_t offset) const override {
        return text_.substr(static_cast<std::size_t>(offset));
    }

  private:
    std::string_view text_;
};

// The line starts of a byte text whose line ends are CR LF (as the decode writes them): 0 and
// every position right behind a CR LF. A lone CR or LF is an ordinary byte of its line.
// Fed in pieces (from a pass over a file, or while a conversion writes). Sparse, as log viewers
// index: it keeps how many starts lie before each block boundary (every kBlockBytes of text,
// four bytes a block), and finds a start between two boundaries by reading that block, so the
// index of a decode of millions of lines takes about a thousandth of its size.
class LineIndex {
  public:
    static constexpr std::uint32_t kBlockBytes = 4096;

    // blockBytes: a power of two; smaller ones only for tests of the block edges.
    explicit LineIndex(std::uint32_t blockBytes = kBlockBytes);
    // The index of a text's part that begins at origin (a multiple of blockBytes), afterCr
    // when the byte before is a CR; Extend() appends such a part to the index of all before it.
    LineIndex(std::uint64_t origin, bool afterCr, std::uint32_t blockBytes = kBlockBytes);
    void Extend(LineIndex&& next);

    // Expected text size, so that the block table grows once.
    void Reserve(std::uint64_t bytes);
    void Append(std::string_view bytes);

    std::uint32_t BlockBytes() const { return blockBytes_; }
    std::uint64_t Size() const { return size_; }
    std::uint64_t LineCount() const { return starts_ + 1; }
    // Start of line (0-based, below LineCount()), reading the text's bytes where needed.
    std::uint64_t LineStart(std::uint64_t line, const TextBytes& bytes) const;
    // How many line starts lie at or before offset, less one: the line that holds offset.
    std::uint64_t LineOf(std::uint64_t offset, const TextBytes& bytes) const;
    // The longest line, without its CR LF.
    std::uint64_t LongestLine() const;
    // Memory held for the block table, about.
    std::size_t BytesHeld() const {
        return counts_.capacity() * sizeof(std::uint32_t) + bases_.capacity() * sizeof(Count);
    }

  private:
    using Count = std::uint64_t;
    // Boundaries whose counts share one 64-bit base; the rest is 32 bits each.
    static constexpr std::size_t kBoundariesPerBase = 65536;

    void PushBoundary(Count count);  // of the starts up to the next boundary, now passed
    // Starts behind boundary k (at origin_ + k * blockBytes_), up to and including it.
    Count CountAt(std::size_t boundary) const;
    std::uint64_t BoundaryAt(std::size_t boundary) const {
        return origin_ + static_cast<std::uint64_t>(boundary) * blockBytes_;
    }
    // Whether the byte before position (origin_ < position <= size_) is a CR.
    bool CrBefore(std::uint64_t position, const TextBytes& bytes) const;
    // Counts the starts in (from, to]; the last of them into *last.
    Count CountStarts(std::uint64_t from, std::uint64_t to, const TextBytes& bytes,
                      std::uint64_t* last) const;
    // The n-th start (n >= 1) behind from.
    std::uint64_t NthStart(std::uint64_t from, Count n, const TextBytes& bytes) const;

    std::uint32_t blockBytes_ = kBlockBytes;
    std::uint64_t origin_ = 0;
    bool originAfterCr_ = false;
    std::vector<std::uint32_t> counts_;  // by boundary, above its base
    std::vector<Count> bases_;           // every kBoundariesPerBase boundaries
    Count starts_ = 0;                   // line starts behind origin_, so far
    std::uint64_t size_ = 0;
    std::uint64_t firstStart_ = 0;  // the first start behind origin_, 0 while there is none
    std::uint64_t lastStart_ = 0;
    std::uint64_t longest_ = 0;
    bool lastWasCr_ = false;
    // The start last found, where lines read in turn (painting, printing) go on from.
    struct Known {
        Count line = 0;
        std::uint64_t start = 0;
    };
    mutable Known known_;
};

}  // namespace linkscribe

namespace linkscribe {

// One pass over a file, its parts indexed on several threads at once.
struct IndexingOptions {
    unsigned threads = 0;                                  // 0: the machine's cores, at most 8
    std::uint64_t minPartBytes = std::uint64_t{32} << 20;  // a thread takes no less
    std::uint32_t blockBytes = LineIndex::kBlockBytes;
};
// Reports the bytes indexed so far and the file's size (on the calling thread).
using IndexProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;
// Throws IoError when the file cannot be read to its size.
LineIndex IndexFileLines(const FileBlocks& file, IndexingOptions options = {},
                         const IndexProgress& progress = {});

}  // namespace linkscribe
