#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_blocks.h"
#include "text/line_index.h"

namespace linkscribe {

// The text of a PieceTable as it was when taken, apart from the table: the same pieces over the
// same open file (held open while the snapshot lives, whatever becomes of its name) and a copy
// of the typed bytes they use. For a save or print on a worker thread: it reads the file past
// the block cache only, so the table's thread may go on painting, editing or replacing the
// table meanwhile.
class PieceSnapshot {
  public:
    PieceSnapshot() = default;  // empty
    std::uint64_t Size() const { return size_; }
    // Sends the whole text in order, in chunks of at most a file block. Throws IoError when the
    // file was cut short.
    void ForEachChunk(const std::function<void(std::string_view)>& sink) const;

  private:
    friend class PieceTable;
    struct Span {
        bool added = false;  // in added_, else in the file
        std::uint64_t start = 0;
        std::uint64_t length = 0;
    };
    std::shared_ptr<const FileBlocks> file_;
    std::string added_;
    std::vector<Span> spans_;
    std::uint64_t size_ = 0;
};

// The text the view shows and edits: the bytes of a file, unchanged on disk, with the user's
// edits kept as pieces of that file and of an append-only buffer of inserted bytes. Positions
// are byte positions from 0; lines end in CR LF. Memory grows with the edits and the line
// index, not with the file. Every read may throw IoError when the file was cut short.
class PieceTable {
  public:
    // A caret and the other end of its selection, kept with every undo step.
    struct Selection {
        std::uint64_t anchor = 0;
        std::uint64_t caret = 0;
    };
    // Consecutive edits of one kind at the same place undo together.
    enum class EditKind { kTyping, kBackspace, kDelete, kOther };

    PieceTable();  // empty
    // Shows the file; one pass over it builds the line index (on any thread: the table is
    // handed to the view afterwards). Throws IoError.
    explicit PieceTable(const std::string& path, FileBlocks::Options options = {},
                        const IndexProgress& progress = {});
    // The same with the index fed while the file was written; a pass when it does not fit.
    // With expected known, only that file is opened (FileBlocks).
    PieceTable(const std::string& path, LineIndex index, FileBlocks::Options options = {},
               FileId expected = {});
    ~PieceTable();
    PieceTable(PieceTable&&) noexcept;
    PieceTable& operator=(PieceTable&&) noexcept;

    const FileBlocks* File() const { return file_.get(); }
    std::uint64_t Size() const;
    std::uint64_t LineCount() const;
    std::uint64_t LineStart(std::uint64_t line) const;  // line below LineCount()
    std::uint64_t LineEnd(std::uint64_t line) const;    // before its CR LF
    std::uint64_t LineOf(std::uint64_t position) const;
    // Where the file's byte at offset stands in the text now; where the text goes on after it
    // when an edit deleted it.
    std::uint64_t PositionOfFileOffset(std::uint64_t offset) const;
    // The file offset of the byte at position; for typed or pasted bytes, that of the last
    // file byte before them (0 when there is none).
    std::uint64_t FileOffsetAt(std::uint64_t position) const;
    // The longest line of the file as loaded (edits not counted): a cheap width estimate.
    std::uint64_t LongestFileLine() const { return fileIndex_.LongestLine(); }

    std::string Read(std::uint64_t position, std::uint64_t size) const;
    // The same into out (size bytes), past the block cache: for long passes such as find.
    void ReadInto(std::uint64_t position, std::uint64_t size, char* out) const;
    // The text as it is now, for a long pass (save, print), also on another thread.
    PieceSnapshot Snapshot() const;

    // Edits; before is the selection to restore when the edit is undone.
    void Insert(std::uint64_t position, std::string_view bytes, EditKind kind, Selection before);
    void Erase(std::uint64_t position, std::uint64_t size, EditKind kind, Selection before);
    // Both in one undo step: typing over a selection, paste.
    void Replace(std::uint64_t position, std::uint64_t size, std::string_view bytes, EditKind kind,
                 Selection before);
    // The next edit starts an undo step of its own.
    void BreakUndoGroup() { groupOpen_ = false; }
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // Return the selection to show after the step.
    Selection Undo();
    Selection Redo();

    // Edited since the last SetModified(false), or marked modified; undo back to the clean
    // state clears it unless it was marked.
    bool IsModified() const { return marked_ || state_ != cleanState_; }
    void SetModified(bool modified);
    // Changed by an edit since the load or the last SetModified(false), whatever was marked.
    bool IsEdited() const { return state_ != cleanState_; }

  private:
    struct Piece {
        bool added = false;  // in the add buffer, else in the file
        std::uint64_t start = 0;
        std::uint64_t length = 0;
        std::uint64_t breaks = 0;  // CR LF pairs inside the piece
        bool join = false;         // begins with the LF of a CR that ends the piece before
    };
    // What a step changed: pieces [first, first + count) of the present state stand for
    // `other` on the step's other side, so a step costs what it touched, not the whole list.
    struct Step {
        std::size_t first = 0;
        std::size_t count = 0;
        std::vector<Piece> other;
        Selection before;
        Selection after;
        std::uint64_t stateBefore = 0;
        std::uint64_t stateAfter = 0;
    };

    const LineIndex& IndexOf(const Piece& piece) const;
    std::uint64_t CountBreaks(bool added, std::uint64_t start, std::uint64_t length) const;
    char FirstByte(const Piece& piece) const;
    char LastByte(const Piece& piece) const;
    void ReadPiece(const Piece& piece, std::uint64_t offset, std::uint64_t size, char* out) const;
    Piece MakePiece(bool added, std::uint64_t start, std::uint64_t length) const;
    std::size_t PieceAt(std::uint64_t position) const;  // the piece holding position
    std::size_t SplitAt(std::uint64_t position);        // index of the piece starting there
    void FixJoins(std::size_t first, std::size_t last);
    void Rebuild() const;
    void InsertBytes(std::uint64_t position, std::string_view bytes);
    void EraseBytes(std::uint64_t position, std::uint64_t size);
    void SwapStep(Step& step);

    std::shared_ptr<FileBlocks> file_;  // shared with snapshots
    LineIndex fileIndex_;
    std::string added_;
    LineIndex addedIndex_;
    std::vector<Piece> pieces_;

    // Where each piece starts in the text and how many line breaks come before it.
    mutable bool dirty_ = true;
    mutable std::vector<std::uint64_t> pieceStart_;
    mutable std::vector<std::uint64_t> breaksBefore_;
    mutable std::uint64_t size_ = 0;
    mutable std::uint64_t breaks_ = 0;

    std::vector<Step> undo_;
    std::vector<Step> redo_;
    bool groupOpen_ = false;
    EditKind groupKind_ = EditKind::kOther;
    std::uint64_t groupNext_ = 0;  // where the next edit of the group would happen
    std::uint64_t state_ = 0;
    std::uint64_t nextState_ = 1;
    std::uint64_t cleanState_ = 0;
    bool marked_ = false;
};

}  // namespace linkscribe
