#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace linkscribe {

// The text traces' frames have at most 260 octets; a capture's frame may have the 264 of a
// Q.921 I frame (260 octets of information behind address and control).
inline constexpr int kMaxFrameOctets = 260;
inline constexpr int kMaxCapturedFrameOctets = 264;
inline constexpr int kFrameCellCount = kMaxCapturedFrameOctets + 1;

// A capture's time stamp: seconds since 1970 (UTC) and the microseconds into that second.
struct CaptureStamp {
    std::int64_t seconds = 0;
    std::int32_t microseconds = 0;
    bool operator==(const CaptureStamp&) const = default;
};

// What a reader knows of a frame beyond its octets and its header's texts.
struct FrameFacts {
    std::optional<CaptureStamp> stamp;  // a capture's own time stamp
    // A capture's frame: the octets the capture holds of it and its length on the line, each
    // more than the cells hold when the frame was cut (0: no capture's frame).
    std::uint32_t capturedOctets = 0;
    std::uint32_t frameOctets = 0;
    // The day and month of the trace line, where the time text lacks them (0: none).
    std::uint8_t day = 0;
    std::uint8_t month = 0;
};

// One frame: cell 0 the direction tag ("rc"/"sn"), cells 1 on the octets as the trace shows
// them. Each cell holds 0 to 2 characters. Fixed storage, so a reader fills it for every
// frame without touching the heap.
class FrameCells {
  public:
    // Empties every cell and forgets the facts; only the cells up to the highest one set can
    // hold anything.
    void Clear() {
        std::fill(cells_.begin(), cells_.begin() + highest_ + 1, Cell{});
        highest_ = 0;
        facts_ = {};
    }
    std::string_view Get(int index) const {
        const Cell& cell = cells_[static_cast<size_t>(index)];
        return std::string_view(cell.chars, cell.length);
    }
    std::string_view operator[](int index) const { return Get(index); }
    // Keeps at most the first two characters of text.
    void Set(int index, std::string_view text);
    bool IsEmpty(int index) const { return cells_[static_cast<size_t>(index)].length == 0; }
    // n: the octets are cells 1 to n, ending in front of the first empty cell.
    int OctetCount() const;
    // No cell above this index holds anything (it is the highest one set since Clear).
    int HighestSet() const { return highest_; }
    FrameFacts& Facts() { return facts_; }
    const FrameFacts& Facts() const { return facts_; }

  private:
    struct Cell {
        char chars[2] = {0, 0};
        std::uint8_t length = 0;
    };
    std::array<Cell, kFrameCellCount> cells_{};
    int highest_ = 0;
    FrameFacts facts_;
};

// Cells 1 to 260: letters 'A'-'Z' become lower case, a one-character cell gains a space as
// its second character; empty cells stay empty and cell 0 is left alone.
void LowerCaseFrameCells(FrameCells& cells);

// Fills cells 1 to n from octet text (each octet two characters and one separator), n being
// (length + 1) div 3; octets behind the 260th are dropped. The cells must be empty.
void FillCellsFromOctetText(FrameCells& cells, std::string_view octetText);

}  // namespace linkscribe
