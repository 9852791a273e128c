/*
 * Keeps an editable text as a list of pieces over an unchanged file and an append-only buffer, so
 * an edit rearranges pieces and never moves file bytes. Reads go from a text position to a piece
 * through tables that Rebuild derives from the list, then into the file or the buffer; line
 * queries add the piece's own line index. Each edit passes through Replace, which saves the pieces
 * it may touch, splits and splices the list, and records an undo step. Undo and Redo swap such
 * saved ranges back in. A CR LF cut by a piece edge is carried by the join flag of the later
 * piece.
 */
#include "text/piece_table.h"

#include <algorithm>
#include <cstring>

namespace linkscribe {

PieceTable::PieceTable() = default;
PieceTable::~PieceTable() = default;
PieceTable::PieceTable(PieceTable&&) noexcept = default;
PieceTable& PieceTable::operator=(PieceTable&&) noexcept = default;

// file_ is declared before fileIndex_ and so is ready when the index pass reads it. An empty file
// gets no piece, because FirstByte and LastByte need each piece to hold at least one byte.
PieceTable::PieceTable(const std::string& path, FileBlocks::Options options,
                       const IndexProgress& progress)
    : file_(std::make_shared<FileBlocks>(path, options)),
      fileIndex_(IndexFileLines(*file_, {}, progress)) {
    if (file_->Size() > 0) pieces_.push_back(MakePiece(false, 0, file_->Size()));
}

PieceTable::PieceTable(const std::string& path, LineIndex index, FileBlocks::Options options,
                       FileId expected)
    : file_(std::make_shared<FileBlocks>(path, options, expected)), fileIndex_(std::move(index)) {
    // The index can only fit when it covers exactly the file's size. Otherwise it is replaced by a
    // fresh pass, since wrong line starts would spoil every break count below.
    if (fileIndex_.Size() != file_->Size()) fileIndex_ = IndexFileLines(*file_);
    if (file_->Size() > 0) pieces_.push_back(MakePiece(false, 0, file_->Size()));
}

const LineIndex& PieceTable::IndexOf(const Piece& piece) const {
    return piece.added ? addedIndex_ : fileIndex_;
}

std::uint64_t PieceTable::CountBreaks(bool added, std::uint64_t start, std::uint64_t length) const {
    // Starts behind a CR LF whose CR lies in the range: those in [start + 2, start + length].
    if (length < 2) return 0;
    const LineIndex& index = added ? addedIndex_ : fileIndex_;
    // LineOf counts the starts up to a position, so the difference leaves those in the range. For
    // the text a CR LF b as one piece at 0, LineOf(4) - LineOf(1) is 1 - 0. A piece that begins at
    // its LF has start 2 and length 2 and gets LineOf(4) - LineOf(3) = 0; that break is counted by
    // join instead.
    return index.LineOf(start + length) - index.LineOf(start + 1);
}

// join stays false here because it depends on the piece before. Callers carry the old flag over or
// run FixJoins once the piece is in its place.
PieceTable::Piece PieceTable::MakePiece(bool added, std::uint64_t start,
                                        std::uint64_t length) const {
    Piece piece;
    piece.added = added;
    piece.start = start;
    piece.length = length;
    piece.breaks = CountBreaks(added, start, length);
    return piece;
}

// offset + size must lie within the piece. File bytes come through the block cache, one block a
// turn, so a range across a block edge takes several turns.
void PieceTable::ReadPiece(const Piece& piece, std::uint64_t offset, std::uint64_t size,
                           char* out) const {
    const std::uint64_t from = piece.start + offset;
    if (piece.added) {
        std::memcpy(out, added_.data() + from, static_cast<std::size_t>(size));
        return;
    }
    std::uint64_t at = from;
    std::uint64_t left = size;
    while (left > 0) {
        std::uint64_t blockStart = 0;
        const std::string_view block = file_->BlockAt(at, &blockStart);
        const std::uint64_t inBlock = at - blockStart;
        const std::uint64_t n = std::min<std::uint64_t>(left, block.size() - inBlock);
        std::memcpy(out, block.data() + inBlock, static_cast<std::size_t>(n));
        out += n;
        at += n;
        left -= n;
    }
}

char PieceTable::FirstByte(const Piece& piece) const {
    char c = 0;
    ReadPiece(piece, 0, 1, &c);
    return c;
}

char PieceTable::LastByte(const Piece& piece) const {
    char c = 0;
    ReadPiece(piece, piece.length - 1, 1, &c);
    return c;
}

// Runs lazily from the const readers, so even a const call may write the cached tables. Whatever
// changes pieces_ must set dirty_, or positions and line numbers keep following the old list.
void PieceTable::Rebuild() const {
    if (!dirty_) return;
    pieceStart_.resize(pieces_.size());
    breaksBefore_.resize(pieces_.size());
    std::uint64_t at = 0;
    std::uint64_t breaks = 0;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        pieceStart_[i] = at;
        breaksBefore_[i] = breaks;
        at += pieces_[i].length;
        // A joined break counts for the piece that holds the LF, so it shows up in breaksBefore_
        // from the next piece on.
        breaks += pieces_[i].breaks + (pieces_[i].join ? 1 : 0);
    }
    size_ = at;
    breaks_ = breaks;
    dirty_ = false;
}

std::uint64_t PieceTable::Size() const {
    Rebuild();
    return size_;
}

std::uint64_t PieceTable::LineCount() const {
    Rebuild();
    return breaks_ + 1;
}

// The last piece that starts at or before position: at an edge that is the later piece, and past
// the end the last one. The list must not be empty, or the subtraction of one wraps around.
std::size_t PieceTable::PieceAt(std::uint64_t position) const {
    Rebuild();
    auto it = std::upper_bound(pieceStart_.begin(), pieceStart_.end(), position);
    return static_cast<std::size_t>(it - pieceStart_.begin()) - 1;
}

std::uint64_t PieceTable::LineStart(std::uint64_t line) const {
    Rebuild();
    if (line == 0 || pieces_.empty()) return 0;
    if (line > breaks_) return size_;
    // The last piece with fewer breaks before it than line holds that line's start.
    auto it = std::lower_bound(breaksBefore_.begin(), breaksBefore_.end(), line);
    const std::size_t i = static_cast<std::size_t>(it - breaksBefore_.begin()) - 1;
    const Piece& piece = pieces_[i];
    std::uint64_t k = line - breaksBefore_[i];
    if (piece.join) {
        if (k == 1) return pieceStart_[i] + 1;
        --k;
    }
    const LineIndex& index = IndexOf(piece);
    const std::uint64_t start = index.LineStart(index.LineOf(piece.start + 1) + k);
    return pieceStart_[i] + (start - piece.start);
}

std::uint64_t PieceTable::LineEnd(std::uint64_t line) const {
    return line + 1 < LineCount() ? LineStart(line + 1) - 2 : Size();
}

// Edits only delete the file's bytes or insert new ones, so the file's pieces keep their order.
std::uint64_t PieceTable::PositionOfFileOffset(std::uint64_t offset) const {
    // The first file piece that ends behind offset decides. If it also starts behind offset, the
    // byte was deleted and the start of that piece is where the text goes on.
    Rebuild();
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        const Piece& piece = pieces_[i];
        if (piece.added || offset >= piece.start + piece.length) continue;
        return pieceStart_[i] + (offset > piece.start ? offset - piece.start : 0);
    }
    return size_;
}

std::uint64_t PieceTable::FileOffsetAt(std::uint64_t position) const {
    if (pieces_.empty()) return 0;
    // Walks back over inserted pieces to the nearest file piece. From there position lies at or
    // past that piece's end, so the answer is its last byte.
    for (std::size_t i = std::min(PieceAt(position), pieces_.size() - 1);; --i) {
        const Piece& piece = pieces_[i];
        if (!piece.added) {
            return position >= pieceStart_[i] + piece.length
                       ? piece.start + piece.length - 1
                       : piece.start + (position - pieceStart_[i]);
        }
        if (i == 0) return 0;
    }
}

std::uint64_t PieceTable::LineOf(std::uint64_t position) const {
    Rebuild();
    if (pieces_.empty()) return 0;
    if (position >= size_) return breaks_;
    const std::size_t i = PieceAt(position);
    const Piece& piece = pieces_[i];
    const std::uint64_t offset = position - pieceStart_[i];
    std::uint64_t line = breaksBefore_[i];
    // The LF itself, at offset 0, still belongs to the line before; the new line starts one byte
    // later. Breaks inside the piece can count from offset 2 on, as they need both their bytes.
    if (piece.join && offset >= 1) ++line;
    if (offset >= 2) {
        const LineIndex& index = IndexOf(piece);
        line += index.LineOf(piece.start + offset) - index.LineOf(piece.start + 1);
    }
    return line;
}

std::string PieceTable::Read(std::uint64_t position, std::uint64_t size) const {
    Rebuild();
    position = std::min(position, size_);
    size = std::min(size, size_ - position);
    std::string out(static_cast<std::size_t>(size), '\0');
    char* to = out.data();
    // With nothing to read the loop must not call PieceAt, which cannot serve an empty list. The
    // clamping above keeps i within the list while size is above 0.
    for (std::size_t i = size > 0 ? PieceAt(position) : pieces_.size(); size > 0; ++i) {
        const std::uint64_t offset = position - pieceStart_[i];
        const std::uint64_t n = std::min(size, pieces_[i].length - offset);
        ReadPiece(pieces_[i], offset, n, to);
        to += n;
        position += n;
        size -= n;
    }
    return out;
}

// Unlike Read this does not clamp: position + size must not exceed Size(), or the loop runs past
// the last piece.
void PieceTable::ReadInto(std::uint64_t position, std::uint64_t size, char* out) const {
    Rebuild();
    for (std::size_t i = size > 0 ? PieceAt(position) : pieces_.size(); size > 0; ++i) {
        const Piece& piece = pieces_[i];
        const std::uint64_t offset = position - pieceStart_[i];
        const std::uint64_t n = std::min(size, piece.length - offset);
        if (piece.added) {
            std::memcpy(out, added_.data() + piece.start + offset, static_cast<std::size_t>(n));
        } else {
            file_->ReadAt(piece.start + offset, static_cast<std::size_t>(n), out);
        }
        out += n;
        position += n;
        size -= n;
    }
}

PieceSnapshot PieceTable::Snapshot() const {
    PieceSnapshot snapshot;
    snapshot.file_ = file_;
    snapshot.spans_.reserve(pieces_.size());
    for (const Piece& piece : pieces_) {
        PieceSnapshot::Span span{piece.added, piece.start, piece.length};
        if (piece.added) {
            // Only the typed bytes still in the text, not every one the buffer ever took.
            span.start = snapshot.added_.size();
            snapshot.added_.append(added_, static_cast<std::size_t>(piece.start),
                                   static_cast<std::size_t>(piece.length));
        }
        snapshot.spans_.push_back(span);
        snapshot.size_ += piece.length;
    }
    return snapshot;
}

// The view given to sink holds only during the call, since the next file chunk reuses the same
// buffer.
void PieceSnapshot::ForEachChunk(const std::function<void(std::string_view)>& sink) const {
    const std::size_t chunk = file_ ? file_->BlockSize() : std::size_t{1} << 20;
    std::vector<char> buffer;
    for (const Span& span : spans_) {
        for (std::uint64_t offset = 0; offset < span.length;) {
            const std::uint64_t n = std::min<std::uint64_t>(chunk, span.length - offset);
            if (span.added) {
                sink({added_.data() + span.start + offset, static_cast<std::size_t>(n)});
            } else {
                // Past the view's block cache, so a long pass does not push out what is shown.
                buffer.resize(static_cast<std::size_t>(n));
                file_->ReadAt(span.start + offset, buffer.size(), buffer.data());
                sink({buffer.data(), buffer.size()});
            }
            offset += n;
        }
    }
}

// A position at a piece's start or at the end of the text needs no cut, so no empty piece arises.
// Indexes of pieces behind the cut move up by one.
std::size_t PieceTable::SplitAt(std::uint64_t position) {
    Rebuild();
    if (position >= size_) return pieces_.size();
    const std::size_t i = PieceAt(position);
    const std::uint64_t offset = position - pieceStart_[i];
    if (offset == 0) return i;
    const Piece whole = pieces_[i];
    Piece left = MakePiece(whole.added, whole.start, offset);
    left.join = whole.join;
    Piece right = MakePiece(whole.added, whole.start + offset, whole.length - offset);
    pieces_[i] = left;
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(i) + 1, right);
    // A cut between CR and LF takes the break out of both halves' counts, and this join puts it
    // back, so the line count stays the same.
    FixJoins(i + 1, i + 1);
    dirty_ = true;
    return i + 1;
}

// Must run for each piece whose first byte or whose neighbour before has changed. Both ends are
// included, and a last past the list is allowed, as at the end of the text.
void PieceTable::FixJoins(std::size_t first, std::size_t last) {
    for (std::size_t i = first; i <= last && i < pieces_.size(); ++i) {
        pieces_[i].join =
            i > 0 && FirstByte(pieces_[i]) == '\n' && LastByte(pieces_[i - 1]) == '\r';
    }
    dirty_ = true;
}

void PieceTable::InsertBytes(std::uint64_t position, std::string_view bytes) {
    // Taken before the append, since it is where the new bytes begin. The buffer and its index
    // grow together, so that MakePiece can count breaks in the new bytes at once.
    const std::uint64_t addStart = added_.size();
    added_.append(bytes);
    addedIndex_.Append(bytes);
    const std::size_t at = SplitAt(position);
    // Typing goes on at the end of its own piece: that piece grows instead of a new one.
    if (at > 0 && pieces_[at - 1].added &&
        pieces_[at - 1].start + pieces_[at - 1].length == addStart) {
        Piece& grown = pieces_[at - 1];
        const bool join = grown.join;
        // Counted afresh over the whole piece, so a CR typed earlier and an LF typed now make one
        // break inside it. The first byte is unchanged and so is the join, but the piece behind
        // has a new neighbour.
        grown = MakePiece(true, grown.start, grown.length + bytes.size());
        grown.join = join;
        FixJoins(at, at);
    } else {
        pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(at),
                       MakePiece(true, addStart, bytes.size()));
        FixJoins(at, at + 1);
    }
    dirty_ = true;
}

void PieceTable::EraseBytes(std::uint64_t position, std::uint64_t size) {
    // The front is split first: the second cut lies further on and leaves this index valid, while
    // the other order would shift last.
    const std::size_t first = SplitAt(position);
    const std::size_t last = SplitAt(position + size);
    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(first),
                  pieces_.begin() + static_cast<std::ptrdiff_t>(last));
    FixJoins(first, first);
    dirty_ = true;
}

void PieceTable::Insert(std::uint64_t position, std::string_view bytes, EditKind kind,
                        Selection before) {
    Replace(position, 0, bytes, kind, before);
}

void PieceTable::Erase(std::uint64_t position, std::uint64_t size, EditKind kind,
                       Selection before) {
    Replace(position, size, {}, kind, before);
}

void PieceTable::Replace(std::uint64_t position, std::uint64_t size, std::string_view bytes,
                         EditKind kind, Selection before) {
    const std::uint64_t total = Size();
    position = std::min(position, total);
    size = std::min(size, total - position);
    if (size == 0 && bytes.empty()) return;
    // An edit that changes nothing has returned above and leaves the redo steps in place. A real
    // one makes them useless, as their piece indexes belong to a list that no longer exists.
    redo_.clear();
    // Backspace moves towards the front, so its range must end where the last one began: erasing
    // byte 9 sets groupNext_ to 9, and erasing byte 8 next gives 8 + 1 = 9. Typing and forward
    // delete go on at position itself.
    const std::uint64_t continuesAt = kind == EditKind::kBackspace ? position + size : position;
    const bool merge = groupOpen_ && kind != EditKind::kOther && kind == groupKind_ &&
                       continuesAt == groupNext_ && !undo_.empty();

    // The pieces this edit may touch: those holding the range, one before it (which typing
    // grows) and one behind it (whose join may change).
    std::size_t first = pieces_.empty() ? 0 : PieceAt(position);
    if (first > 0) --first;
    std::size_t last = pieces_.empty() ? 0 : std::min(pieces_.size(), PieceAt(position + size) + 2);
    if (merge) {
        // The group's step and this edit touch neighbouring pieces: one range for both.
        const Step& group = undo_.back();
        first = std::min(first, group.first);
        last = std::max(last, group.first + group.count);
    }
    std::vector<Piece> touched(pieces_.begin() + static_cast<std::ptrdiff_t>(first),
                               pieces_.begin() + static_cast<std::ptrdiff_t>(last));
    const std::size_t piecesBefore = pieces_.size();

    if (size > 0) EraseBytes(position, size);
    if (!bytes.empty()) InsertBytes(position, bytes);

    // Pieces outside [first, last) are untouched, so the whole change in the list's length falls
    // into the range: 3 pieces touched and a list grown from 5 to 7 give 5.
    const std::size_t count = last - first + pieces_.size() - piecesBefore;
    if (merge) {
        // The state before the group: this edit's range as it was, with the group's own
        // earlier pieces in place of what the group made of them.
        Step& group = undo_.back();
        // touched is the list before this edit but after the group's earlier ones, so the group's
        // pieces sit at group.first - first in it. They give way to group.other, while before and
        // stateBefore stay those of the group's first edit.
        const auto from = static_cast<std::ptrdiff_t>(group.first - first);
        std::vector<Piece> original(touched.begin(), touched.begin() + from);
        original.insert(original.end(), group.other.begin(), group.other.end());
        original.insert(original.end(),
                        touched.begin() + from + static_cast<std::ptrdiff_t>(group.count),
                        touched.end());
        group.other = std::move(original);
        group.first = first;
        group.count = count;
    } else {
        Step step;
        step.first = first;
        step.count = count;
        step.other = std::move(touched);
        step.before = before;
        step.stateBefore = state_;
        undo_.push_back(std::move(step));
    }
    const std::uint64_t end = position + bytes.size();
    // Numbers are never reused, so an edit made after an undo cannot be taken for the clean state
    // it once led away from.
    state_ = nextState_++;
    undo_.back().after = {end, end};
    undo_.back().stateAfter = state_;
    groupOpen_ = kind != EditKind::kOther;
    groupKind_ = kind;
    groupNext_ = end;
}

// Exchanges the step's range with its other side, so the same step serves undo and redo in turn.
// The list must be just as the step left it, which holds while steps are taken in stack order.
// Saved pieces stay valid because added_ only grows, and their breaks and joins come back with
// them.
void PieceTable::SwapStep(Step& step) {
    const auto first = pieces_.begin() + static_cast<std::ptrdiff_t>(step.first);
    const auto last = first + static_cast<std::ptrdiff_t>(step.count);
    std::vector<Piece> present(first, last);
    pieces_.erase(first, last);
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(step.first), step.other.begin(),
                   step.other.end());
    step.count = step.other.size();
    step.other = std::move(present);
    dirty_ = true;
    groupOpen_ = false;
}

PieceTable::Selection PieceTable::Undo() {
    if (undo_.empty()) return {};
    Step step = std::move(undo_.back());
    undo_.pop_back();
    SwapStep(step);
    // Brings back the number the text had before the step, which is how IsModified sees a return
    // to the clean state.
    state_ = step.stateBefore;
    const Selection selection = step.before;
    redo_.push_back(std::move(step));
    return selection;
}

PieceTable::Selection PieceTable::Redo() {
    if (redo_.empty()) return {};
    Step step = std::move(redo_.back());
    redo_.pop_back();
    SwapStep(step);
    state_ = step.stateAfter;
    const Selection selection = step.after;
    undo_.push_back(std::move(step));
    return selection;
}

void PieceTable::SetModified(bool modified) {
    marked_ = modified;
    if (!modified) {
        cleanState_ = state_;
        // Typing after a save must not merge into the step before it, or one undo would skip the
        // saved state and never land on cleanState_.
        groupOpen_ = false;
    }
}

}  // namespace linkscribe
