/*
 * Moves and edits a caret and its selection over a piece table, in byte offsets. Move works out a
 * target and hands it to MoveTo, which snaps it out of the middle of a CR LF and ends the undo
 * group. The edits call the table first, then put caret and anchor on one position and record the
 * change. Up, Down and the page moves share a goal column, which the other key moves and the edits
 * drop.
 */
#include "text/caret_moves.h"

#include <cstddef>
#include <string>

#include "text/search.h"

namespace linkscribe {

using Kind = PieceTable::EditKind;

std::uint64_t Caret::Snap(std::uint64_t position) const {
    position = std::min(position, text_->Size());
    const std::uint64_t line = text_->LineOf(position);
    return position > text_->LineEnd(line) ? text_->LineStart(line + 1) : position;
}

std::uint64_t Caret::ColumnOf(std::uint64_t position) const {
    return position - text_->LineStart(text_->LineOf(position));
}

void Caret::Reset() {
    anchor_ = caret_ = 0;
    haveGoal_ = false;
}

void Caret::Select(std::uint64_t anchor, std::uint64_t caret) {
    text_->BreakUndoGroup();
    anchor_ = Snap(anchor);
    caret_ = Snap(caret);
    haveGoal_ = false;
}

void Caret::SelectAll() {
    anchor_ = 0;
    caret_ = text_->Size();
}

void Caret::MoveTo(std::uint64_t position, bool extend) {
    MoveTo(position, extend, false);
}

void Caret::MoveTo(std::uint64_t position, bool extend, bool keepGoal) {
    // Ends the undo group even when the caret stays where it is, as Left does at offset 0.
    text_->BreakUndoGroup();
    caret_ = Snap(position);
    if (!extend) anchor_ = caret_;
    if (!keepGoal) haveGoal_ = false;
}

void Caret::SelectWordAt(std::uint64_t position) {
    const std::uint64_t line = text_->LineOf(position);
    const std::uint64_t start = text_->LineStart(line);
    const std::string bytes = text_->Read(start, text_->LineEnd(line) - start);
    auto begin = static_cast<std::size_t>(position - start);
    // Both ends grow from position on their own. In "foo bar" position 4 gives 4 to 7 and position
    // 3 gives 0 to 3; with no word character on either side the selection is empty.
    std::size_t end = begin;
    while (begin > 0 && IsWordChar(bytes[begin - 1])) --begin;
    while (end < bytes.size() && IsWordChar(bytes[end])) ++end;
    anchor_ = start + begin;
    MoveTo(start + end, true);
}

// Up and Down aim at the column where the first of them started.
std::uint64_t Caret::AtGoalColumn(std::uint64_t line) {
    // Only the first vertical move takes the column, and it does so before MoveTo changes caret_.
    // From column 10, over a line of 4 bytes to one of 20, the caret stands in column 4 and then
    // in 10 again.
    if (!haveGoal_) {
        goalColumn_ = ColumnOf(caret_);
        haveGoal_ = true;
    }
    const std::uint64_t start = text_->LineStart(line);
    return start + std::min(goalColumn_, text_->LineEnd(line) - start);
}

void Caret::Move(CaretMove move, bool extend, std::uint64_t pageLines) {
    const std::uint64_t line = text_->LineOf(caret_);
    const std::uint64_t lines = text_->LineCount();
    const bool collapse = !extend && HasSelection();
    switch (move) {
        case CaretMove::kLeft:
            if (collapse) return MoveTo(SelectionStart(), false);
            if (caret_ == 0) return MoveTo(0, extend);
            // At a line's start both bytes of the break are passed at once. One byte back would
            // land between them, and Snap would send the caret forward to where it was.
            return MoveTo(line > 0 && caret_ == text_->LineStart(line) ? caret_ - 2 : caret_ - 1,
                          extend);
        case CaretMove::kRight:
            if (collapse) return MoveTo(SelectionEnd(), false);
            // At the end of the text caret_ + 1 lies past it, and Snap brings it back to Size().
            return MoveTo(
                caret_ == text_->LineEnd(line) && line + 1 < lines ? caret_ + 2 : caret_ + 1,
                extend);
        case CaretMove::kWordLeft:
        case CaretMove::kWordRight: {
            // Within the line: to the start of this or the previous word, or behind the next
            // one; over the line break at a line's edge.
            const std::uint64_t start = text_->LineStart(line);
            const std::uint64_t end = text_->LineEnd(line);
            const bool forward = move == CaretMove::kWordRight;
            if (!forward && caret_ == start) return MoveTo(line > 0 ? caret_ - 2 : 0, extend);
            if (forward && caret_ == end) {
                return MoveTo(line + 1 < lines ? caret_ + 2 : caret_, extend);
            }
            // In "foo bar" from offset 3, Right passes the space and the word to 7, and Left goes
            // to 0.
            const std::string bytes = text_->Read(start, end - start);
            auto at = static_cast<std::size_t>(caret_ - start);
            if (forward) {
                while (at < bytes.size() && !IsWordChar(bytes[at])) ++at;
                while (at < bytes.size() && IsWordChar(bytes[at])) ++at;
            } else {
                while (at > 0 && !IsWordChar(bytes[at - 1])) --at;
                while (at > 0 && IsWordChar(bytes[at - 1])) --at;
            }
            return MoveTo(start + at, extend);
        }
        case CaretMove::kUp:
            // On the first line the caret stays, but without extend the selection still collapses.
            return MoveTo(line == 0 ? caret_ : AtGoalColumn(line - 1), extend, true);
        case CaretMove::kDown:
            return MoveTo(line + 1 >= lines ? caret_ : AtGoalColumn(line + 1), extend, true);
        case CaretMove::kLineStart:
            return MoveTo(text_->LineStart(line), extend);
        case CaretMove::kLineEnd:
            return MoveTo(text_->LineEnd(line), extend);
        case CaretMove::kTextStart:
            return MoveTo(0, extend);
        case CaretMove::kTextEnd:
            return MoveTo(text_->Size(), extend);
        case CaretMove::kPageUp:
            return MoveTo(AtGoalColumn(line > pageLines ? line - pageLines : 0), extend, true);
        case CaretMove::kPageDown:
            return MoveTo(AtGoalColumn(std::min(line + pageLines, lines - 1)), extend, true);
    }
}

bool Caret::ReplaceSelection(std::string_view bytes, Kind kind) {
    const std::uint64_t start = SelectionStart();
    const std::uint64_t size = SelectionEnd() - start;
    if (size == 0 && bytes.empty()) return false;
    // Called before the members change, so it gets the selection as it was, and an exception
    // leaves caret, anchor and lastChange_ alone.
    text_->Replace(start, size, bytes, size == 0 ? kind : Kind::kOther, {anchor_, caret_});
    anchor_ = caret_ = start + bytes.size();
    haveGoal_ = false;
    // Offsets 5 to 8 replaced by two bytes give {5, 3, 2} and the caret at 7.
    lastChange_ = {start, size, bytes.size()};
    return true;
}

bool Caret::Backspace() {
    if (HasSelection()) return ReplaceSelection({}, Kind::kOther);
    if (caret_ == 0) return false;
    const std::uint64_t line = text_->LineOf(caret_);
    const std::uint64_t n = line > 0 && caret_ == text_->LineStart(line) ? 2 : 1;
    Erase(caret_ - n, n, Kind::kBackspace);
    return true;
}

bool Caret::Delete() {
    if (HasSelection()) return ReplaceSelection({}, Kind::kOther);
    if (caret_ >= text_->Size()) return false;
    const std::uint64_t line = text_->LineOf(caret_);
    const std::uint64_t n = caret_ == text_->LineEnd(line) && line + 1 < text_->LineCount() ? 2 : 1;
    Erase(caret_, n, Kind::kDelete);
    return true;
}

void Caret::Erase(std::uint64_t position, std::uint64_t size, Kind kind) {
    text_->Erase(position, size, kind, {anchor_, caret_});
    anchor_ = caret_ = position;
    haveGoal_ = false;
    lastChange_ = {position, size, 0};
}

bool Caret::Undo() {
    if (!text_->CanUndo()) return false;
    Restore(text_->Undo());
    return true;
}

bool Caret::Redo() {
    if (!text_->CanRedo()) return false;
    Restore(text_->Redo());
    return true;
}

// Snap fits both offsets to the text as the undo or redo left it. lastChange_ is not updated here.
void Caret::Restore(PieceTable::Selection selection) {
    anchor_ = Snap(selection.anchor);
    caret_ = Snap(selection.caret);
    haveGoal_ = false;
}

}  // namespace linkscribe
