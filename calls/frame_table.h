#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calls/frame_facts.h"
#include "conversion/frame_record.h"

namespace linkscribe {

// The texts a list of frames shows beside the frame number.
enum class FrameColumn : std::uint8_t { kTime, kDirection, kTei, kCallReference, kSummary };

// The rows of a list of frames, kept small enough for millions of frames: one fixed-size
// record a frame, its texts one behind the other in blocks of an arena that never moves
// them; the few directions a trace has are kept once each. A text longer than its length
// field holds (255 bytes, the summary 65,535) is cut there. Frames come in frame order, so
// rows are in the order of their numbers and offsets.
class FrameTable {
  public:
    void Append(const FrameRecord& frame);

    std::size_t Size() const { return rows_.size(); }
    std::int32_t Number(std::size_t row) const { return rows_[row].number; }
    std::uint64_t HeaderOffset(std::size_t row) const { return rows_[row].headerOffset; }
    InterfaceId Interface(std::size_t row) const { return {rows_[row].card, rows_[row].port}; }
    std::string_view Text(std::size_t row, FrameColumn column) const;

    // The row of the frame whose block holds offset: the last header at or before it. Size()
    // when offset lies before the first header.
    std::size_t RowAt(std::uint64_t offset) const;
    // The row of frame number, Size() when there is none.
    std::size_t RowOfNumber(std::int32_t number) const;
    // Memory held for rows and texts, about.
    std::size_t BytesHeld() const {
        return rows_.size() * sizeof(Row) + blocks_.size() * kBlockBytes;
    }

  private:
    static constexpr int kTexts = 5;
    struct Row {
        std::uint64_t headerOffset = 0;
        std::uint64_t textStart = 0;  // in the arena: its texts in FrameColumn order
        std::int32_t number = 0;
        std::uint16_t summaryLength = 0;
        std::uint8_t lengths[kTexts - 1] = {};  // of the texts before the summary
        std::uint8_t direction = 0;             // 1 + its index in directions_, 0: in the arena
        std::uint8_t card = 0;
        std::uint8_t port = 0;
    };
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

    // Room for size bytes in one block; where they go.
    char* Reserve(std::size_t size, std::uint64_t& start);

    std::deque<Row> rows_;
    std::vector<std::string> directions_;  // at most 255
    std::string direction_;                // the frame's, room kept from frame to frame
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = kBlockBytes;  // of the last block
};

}  // namespace linkscribe
