#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calls/frame_facts.h"
#include "calls/text_packer.h"
#include "conversion/frame_record.h"

namespace linkscribe {

// The texts a list of frames shows beside the frame number.
enum class FrameColumn : std::uint8_t { kTime, kDirection, kTei, kCallReference, kSummary };

// The rows of a list of frames, kept small enough for ten million frames: one fixed-size row a
// frame (number, header offset, interface, where its texts are), its texts packed one behind
// the other in blocks of an arena that never moves them, each as its pattern (kept once per
// column) and its numbers. A text longer than 255 bytes (the summary 65,535) is cut there.
// Frames come in frame order, so rows are in the order of their numbers and offsets.
class FrameTable {
  public:
    void Append(const FrameRecord& frame);

    std::size_t Size() const { return size_; }
    std::int32_t Number(std::size_t row) const { return RowOf(row).number; }
    std::uint64_t HeaderOffset(std::size_t row) const { return OffsetOf(RowOf(row)); }
    InterfaceId Interface(std::size_t row) const { return {RowOf(row).card, RowOf(row).port}; }
    // The column's text in the row: in room, or in the table itself.
    std::string_view Text(std::size_t row, FrameColumn column, std::string& room) const;
    // Only its start, at least atLeast bytes of it where the text has them: for sorting.
    std::string_view TextStart(std::size_t row, FrameColumn column, std::string& room,
                               std::size_t atLeast) const;

    // The row of the frame whose block holds offset: the last header at or before it. Size()
    // when offset lies before the first header.
    std::size_t RowAt(std::uint64_t offset) const;
    // The row of frame number, Size() when there is none.
    std::size_t RowOfNumber(std::int32_t number) const;
    // Memory held for rows and texts, about.
    std::size_t BytesHeld() const;

  private:
    static constexpr int kTexts = 5;
    // Sixteen bytes: the header offset in 48 bits, the texts' place from their chunk's start.
    struct Row {
        std::uint32_t offsetLow = 0;
        std::uint32_t textsAt = 0;
        std::int32_t number = 0;
        std::uint16_t offsetHigh = 0;
        std::uint8_t card = 0;
        std::uint8_t port = 0;
    };
    static_assert(sizeof(Row) == 16);
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
    static constexpr std::size_t kChunkRows = 4096;
    // Rows whose texts share a 64-bit start in the arena.
    struct Chunk {
        std::uint64_t textsStart = 0;
        std::unique_ptr<Row[]> rows;
    };

    static std::uint64_t OffsetOf(const Row& row) {
        return std::uint64_t{row.offsetHigh} << 32 | row.offsetLow;
    }
    const Row& RowOf(std::size_t row) const {
        return chunks_[row / kChunkRows].rows[row % kChunkRows];
    }
    // The row's texts, at the one of column.
    const unsigned char* TextsAt(std::size_t row, FrameColumn column) const;

    std::vector<Chunk> chunks_;
    std::size_t size_ = 0;
    std::array<TextPacker, kTexts> packers_;  // in the order the texts are kept
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t blockUsed_ = kBlockBytes;  // of the last block
    std::string packed_;                   // the frame's texts, room kept from frame to frame
    std::string direction_;                // the same
};

}  // namespace linkscribe
