#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "text/piece_table.h"

namespace linkscribe {

// The caret moves of the decode view's keys.
enum class CaretMove {
    kLeft,
    kRight,
    kWordLeft,
    kWordRight,
    kUp,
    kDown,
    kLineStart,
    kLineEnd,
    kTextStart,
    kTextEnd,
    kPageUp,
    kPageDown,
};

// The caret and the other end of its selection over a piece table, and what the keys do with
// them: moves by character, word, line and page, the selection they extend, and the edits at
// the caret. A CR LF is one step: the caret never stands between its two bytes. Up and Down
// keep the column they started from across shorter lines. Reads may throw IoError.
class Caret {
  public:
    explicit Caret(PieceTable& text) : text_(&text) {}

    std::uint64_t Position() const { return caret_; }
    std::uint64_t Anchor() const { return anchor_; }
    std::uint64_t SelectionStart() const { return std::min(anchor_, caret_); }
    std::uint64_t SelectionEnd() const { return std::max(anchor_, caret_); }
    bool HasSelection() const { return anchor_ != caret_; }

    // Within the text, and behind the LF of a line break it would split.
    std::uint64_t Snap(std::uint64_t position) const;
    std::uint64_t ColumnOf(std::uint64_t position) const;

    // Caret and anchor at the top, for a new text.
    void Reset();
    // Both ends snapped; the next edit starts an undo step of its own.
    void Select(std::uint64_t anchor, std::uint64_t caret);
    void SelectAll();
    // The caret to position (snapped); extend keeps the anchor, else the selection collapses.
    void MoveTo(std::uint64_t position, bool extend);
    // The word around position selected, the caret behind it.
    void SelectWordAt(std::uint64_t position);
    // One key's move; pageLines is how many lines a page holds. A move without extend from a
    // selection by Left or Right goes to the selection's edge.
    void Move(CaretMove move, bool extend, std::uint64_t pageLines);

    // The edits return false when they change nothing. The selection is replaced by bytes;
    // kind says with which edits it undoes in one step when nothing was selected.
    bool ReplaceSelection(std::string_view bytes, PieceTable::EditKind kind);
    bool Backspace();  // the selection, or the character or line break before the caret
    bool Delete();     // the selection, or the character or line break behind the caret
    bool Undo();
    bool Redo();

    // Where the last successful ReplaceSelection, Backspace or Delete changed the text.
    struct Change {
        std::uint64_t position = 0;
        std::uint64_t removed = 0;
        std::uint64_t inserted = 0;
    };
    const Change& LastChange() const { return lastChange_; }

  private:
    void MoveTo(std::uint64_t position, bool extend, bool keepGoal);
    std::uint64_t AtGoalColumn(std::uint64_t line);
    void Erase(std::uint64_t position, std::uint64_t size, PieceTable::EditKind kind);
    void Restore(PieceTable::Selection selection);

    PieceTable* text_;
    std::uint64_t anchor_ = 0;
    std::uint64_t caret_ = 0;
    std::uint64_t goalColumn_ = 0;
    bool haveGoal_ = false;
    Change lastChange_;
};

}  // namespace linkscribe
