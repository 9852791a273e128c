#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <cstdint>
#include <string>

#include "app/document_view.h"
#include "common/file_blocks.h"
#include "text/caret_moves.h"
#include "text/piece_table.h"
#include "text/search.h"

namespace linkscribe {

// The view of the decoded text: shows a file through its line index, painting only the
// visible lines, and keeps the user's edits as pieces over it. One character per byte
// (Windows-1252, control bytes as visible symbols), positions are byte positions with CR LF
// as the line break, which the caret never splits. Fixed-pitch font, no wrapping. Tab is
// typed into the text; Ctrl+Tab and Ctrl+Shift+Tab move the focus on. Screen readers read it
// through its accessible interface (decode_view_accessible.h).
class DecodeView : public QAbstractScrollArea, public DocumentView {
    Q_OBJECT
  public:
    // Room left of the first column, in pixels.
    static constexpr int kLeftMargin = 2;
    // The frame drawn inside the view's edge while it has the focus, in pixels.
    static constexpr int kFocusFrameWidth = 2;

    explicit DecodeView(QWidget* parent = nullptr);
    ~DecodeView() override;

    // Shows the file at path, unedited and not modified, caret at the top. Throws IoError,
    // and then keeps what it showed.
    void Load(const std::string& path, FileBlocks::Options options = {});
    // The same with the line starts fed while the file was written.
    void Load(const std::string& path, LineIndex index, FileBlocks::Options options = {},
              FileId expected = {});
    // The same with a table indexed elsewhere (a worker thread, with progress).
    void SetText(PieceTable text);
    void Clear();
    // The edited text: for save, print and find.
    const PieceTable& Text() const { return text_; }

    // The document's view. Find Next selects its hit (caret at the end) and scrolls it to the
    // middle of the view; save and print stream from a snapshot of the pieces.
    void LoadDecodedFile(const std::string& path, LineIndex index, FileId made) override;
    bool IsModified() const override { return text_.IsModified(); }
    void SetModified(bool modified) override;
    // Edited by the user since the load or the last save; a fresh decode is modified, not
    // edited.
    bool IsEdited() const override { return text_.IsEdited(); }
    std::shared_ptr<const TextSnapshot> Snapshot() const override;
    bool FindNext(SearchOptions options, const QString& findText) override;

    // The same save and print at once, on this thread: the text as RTF, replacing path only
    // once all of it is written; the lines as one job named and headed jobTitle. Throw
    // IoError.
    void SaveAsRtf(const std::string& path) const;
    void Print(QPrinter& printer, const QString& jobTitle) const;

    // Read-only, the text can be moved through, selected and copied, but not changed: while a
    // conversion runs, which will replace it, and while a save or print writes it.
    void SetReadOnly(bool readOnly) override;
    bool IsReadOnly() const { return readOnly_; }

    std::uint64_t SelectionStart() const { return caret_.SelectionStart(); }
    std::uint64_t SelectionEnd() const { return caret_.SelectionEnd(); }
    std::uint64_t CaretPosition() const { return caret_.Position(); }
    // Positions beyond the text are clamped, one between CR and LF moves behind the LF.
    void SetSelection(std::uint64_t anchor, std::uint64_t caret);
    void EnsureCaretVisible();
    // Scrolls the caret's line to the middle of the view, as a find hit is shown.
    void CenterOnCaret();

    // Scrolls line (0-based) to the top of the view, or as near as the text's end allows; the
    // caret stays where it is.
    void ScrollToLine(std::uint64_t line);
    std::uint64_t FirstVisibleLine() const;
    int VisibleLineCount() const;  // lines that fit completely
    // The size of a character cell, in pixels.
    qreal CharWidth() const { return charWidth_; }
    int LineHeight() const { return lineHeight_; }

  public slots:
    void SelectAll();
    void Copy();
    void Cut();
    void Paste();
    void Undo();
    void Redo();
    // Replaces the selection by text as typed (a line break becomes CR LF).
    void InsertText(const QString& text);

  signals:
    void modificationChanged(bool modified);
    void selectionChanged();
    // An edit replaced `removed` bytes at position by `inserted` others; selectionChanged
    // follows.
    void textReplaced(std::uint64_t position, std::uint64_t removed, std::uint64_t inserted);
    // A read of the shown file failed, or the view found it cut short by another program when
    // it took the focus: once per load.
    void readFailed(const QString& message);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;

  private:
    template <typename Action>
    void Guarded(Action action);
    void ReportFailure(const char* message);
    void NoteChange();
    void UpdateMetrics();
    void UpdateScrollBars();
    void PaintLines(QPainter& painter);
    static bool IsEditingKey(const QKeyEvent* event);
    bool Navigate(QKeyEvent* event);
    bool Edit(QKeyEvent* event);
    void MoveCaret(std::uint64_t position, bool extend);
    void AfterCaretMove();  // scrolled to, blinking, shown
    void AfterReplace();    // AfterEdit, told as the text change it was
    void AfterEdit();
    std::uint64_t PositionAt(QPoint point) const;
    void NoteLineWidth(std::uint64_t line);
    void RestartBlink();
    void PaintFocusFrame(QPainter& painter);

    PieceTable text_;
    Caret caret_{text_};
    std::uint64_t longestLine_ = 0;  // the longest line seen so far, for the horizontal range
    qreal charWidth_ = 8;
    int lineHeight_ = 14;
    int ascent_ = 11;
    bool caretShown_ = true;
    bool lastModified_ = false;
    bool readOnly_ = false;
    bool failureReported_ = false;
    QBasicTimer blink_;
    QBasicTimer dragScroll_;  // a selection dragged beyond the view's edge
    QPoint dragPoint_;
};

}  // namespace linkscribe
