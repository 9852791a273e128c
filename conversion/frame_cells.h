#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace linkscribe {

inline constexpr int kFrameCellCount = 261;
inline constexpr int kMaxFrameOctets = 260;

// One frame: cell 0 the direction tag ("rc"/"sn"), cells 1 to 260 the octets as the trace
// shows them. Each cell holds 0 to 2 characters. Fixed storage, so a reader fills it for
// every frame without touching the heap.
class FrameCells {
  public:
    // Empties every cell; only those up to the highest one set can hold anything.
    void Clear() {
        std::fill(cells_.begin(), cells_.begin() + highest_ + 1, Cell{});
        highest_ = 0;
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

  private:
    struct Cell {
        char chars[2] = {0, 0};
        std::uint8_t length = 0;
    };
    std::array<Cell, kFrameCellCount> cells_{};
    int highest_ = 0;
};

// Cells 1 to 260: letters 'A'-'Z' become lower case, a one-character cell gains a space as
// its second character; empty cells stay empty and cell 0 is left alone.
void LowerCaseFrameCells(FrameCells& cells);

// Fills cells 1 to n from octet text (each octet two characters and one separator), n being
// (length + 1) div 3; octets behind the 260th are dropped. The cells must be empty.
void FillCellsFromOctetText(FrameCells& cells, std::string_view octetText);

}  // namespace linkscribe
