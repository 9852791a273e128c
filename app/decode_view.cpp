/*
 * Shows a text held in a PieceTable as a scrolling, editable view that does its own painting,
 * caret and selection. Positions are byte offsets into the text, and the layout gives each byte of
 * a line one column of fixed width. The two scroll bars hold the scroll state: the first line in
 * view and the first column in view. Keys, mouse and clipboard act on caret_, and AfterCaretMove,
 * AfterReplace or AfterEdit then bring scroll ranges, blinking, repaint and signals up to date.
 * Reads of the text can fail at such moments, so most entry points run inside Guarded, which turns
 * a failure into one readFailed signal for each text set.
 */
#include "app/decode_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/decode_view_accessible.h"
#include "app/qt_colour.h"
#include "app/view_text.h"
#include "common/io_error.h"
#include "dialogs/printing.h"
#include "qt/atomic_file.h"
#include "qt/column_text.h"
#include "qt/guarded_action.h"
#include "qt/qt_text.h"
#include "text/piece_text.h"

namespace linkscribe {

namespace {

using Kind = PieceTable::EditKind;

// Scroll bars take an int while lines and columns are counted in 64 bits. Larger values stop at
// INT_MAX: 3,000,000,000 becomes 2,147,483,647.
int ClampToInt(std::uint64_t value) {
    return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

// Clipboard and typed text to bytes: every line break form becomes CR LF.
std::string BytesFromTypedText(const QString& text) {
    // Breaks are first brought to a lone LF, so that "a\r\nb\rc" becomes "a\nb\nc" and
    // BytesFromViewText meets a single form.
    QString normalized;
    normalized.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            // The LF of a CR LF pair is skipped, or the pair would count as two breaks. The length
            // check covers a CR that ends the text.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            normalized += u'\n';
        } else {
            normalized += c;
        }
    }
    return BytesFromViewText(normalized);
}

}  // namespace

DecodeView::DecodeView(QWidget* parent) : QAbstractScrollArea(parent) {
    MakeAccessible(*this);  // first: Qt keeps the first interface it makes for the view
    setObjectName(QStringLiteral("Memo1"));
    setFont(ColumnFont(FixedPitchFont(QStringLiteral("Courier New"), 9)));
    // The find dialog takes the focus; the hit must stay visible in the view all the same.
    QPalette palette = this->palette();
    // PaintLines takes its colours from the inactive group while the view has no focus, so that
    // group is given the active highlight.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(palette);
    // With both bars permanently shown, a new range cannot show or hide a bar and so resize the
    // viewport, which would call UpdateScrollBars again.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    // Called outright, after setFont, so that the cell size is set even if setFont sent no font
    // change event.
    UpdateMetrics();
    setAccessibleName(tr("Decoded text"));
}

DecodeView::~DecodeView() = default;

// Runs action and passes the message of a failure to ReportFailure. What follows the failing step
// inside action is skipped, so a result has to leave through a captured variable that already
// holds its failure value, as found does in FindNext. Guards may nest.
template <typename Action>
void DecodeView::Guarded(Action action) {
    RunGuarded(action, [this](const std::string& message) { ReportFailure(message.c_str()); });
}

// Reports the first failure only, until SetText or Clear resets the flag. Without this, a file
// that cannot be read would raise the signal again at each repaint, even at each blink of the
// caret.
void DecodeView::ReportFailure(const char* message) {
    if (failureReported_) return;
    failureReported_ = true;
    emit readFailed(ErrorToQString(message));
}

void DecodeView::Load(const std::string& path, FileBlocks::Options options) {
    // The table is complete before SetText changes anything, so an exception from its constructor
    // leaves the shown text, caret and scroll position as they were.
    SetText(PieceTable(path, options));
}

void DecodeView::Load(const std::string& path, LineIndex index, FileBlocks::Options options,
                      FileId expected) {
    SetText(PieceTable(path, std::move(index), options, expected));
}

void DecodeView::LoadDecodedFile(const std::string& path, LineIndex index, FileId made) {
    Load(path, std::move(index), {}, made);  // opened and checked on one descriptor, kept
}

namespace {

// The view's text and font as they were when a save or print began.
class ViewSnapshot : public TextSnapshot {
  public:
    // The font's family and size are copied out here, so WriteRtf works from plain values and does
    // not go back to the widget.
    ViewSnapshot(PieceSnapshot text, const QFont& font)
        : text_(std::move(text)),
          font_(font),
          rtfFont_{QStringToText(font.family()), font.pointSize()} {}

    std::uint64_t Size() const override { return text_.Size(); }
    void WriteRtf(const std::function<void(std::string_view)>& write,
                  const TextProgress& progress) const override {
        WritePiecesAsRtf(text_, rtfFont_, write, progress);
    }
    int Print(QPrinter& printer, const PrintJob& job, const TextProgress& paginating,
              const PageProgress& pages) const override {
        // PrintLines gets two ways to walk the same lines. The first hands out byte lengths alone
        // and reports the paginating progress; the second converts each line to a QString as it is
        // reached, so the whole text is not converted at once. Both read the same snapshot and so
        // agree on the lines.
        const PrintedText printed{
            [&](const std::function<void(std::uint64_t)>& note) {
                ForEachPrintedLine(
                    text_, [&](std::string_view line) { note(line.size()); }, paginating);
            },
            [&](const std::function<void(const QString&)>& print) {
                ForEachPrintedLine(text_,
                                   [&](std::string_view line) { print(ViewTextFromBytes(line)); });
            }};
        return PrintLines(printer, font_, printed, job, pages);
    }

  private:
    PieceSnapshot text_;
    QFont font_;
    RtfFont rtfFont_;
};

}  // namespace

std::shared_ptr<const TextSnapshot> DecodeView::Snapshot() const {
    return std::make_shared<ViewSnapshot>(text_.Snapshot(), font());
}

void DecodeView::SaveAsRtf(const std::string& path) const {
    const std::shared_ptr<const TextSnapshot> snapshot = Snapshot();
    // A read of a file cut short fails the save, which leaves the earlier file.
    WriteFileAtomically(path, [&](const WriteBytes& write) { snapshot->WriteRtf(write, {}); });
}

void DecodeView::Print(QPrinter& printer, const QString& jobTitle) const {
    Snapshot()->Print(printer, {jobTitle, jobTitle}, {}, {});
}

void DecodeView::SetReadOnly(bool readOnly) {
    // Done before the early return: even a call that does not change the mode ends the current
    // undo group.
    text_.BreakUndoGroup();
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    QAccessible::State changed;
    // The state in this event names the flags that changed, not their new values. Read-only and
    // editable flip together, so both are set whichever way the mode went.
    changed.readOnly = changed.editable = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void DecodeView::ScrollToLine(std::uint64_t line) {
    verticalScrollBar()->setValue(ClampToInt(line));
}

void DecodeView::SetText(PieceTable text) {
    text_ = std::move(text);
    caret_.Reset();
    // Must be set before UpdateScrollBars, which derives the horizontal range from it. Lines that
    // grow past it later are picked up by NoteLineWidth.
    longestLine_ = text_.LongestFileLine();
    failureReported_ = false;
    // Without these two calls the new text would open at the old scroll position wherever that
    // still lies within the new range.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    UpdateScrollBars();
    NoteChange();
    emit selectionChanged();
}

// Needs no scrolling to the start: for an empty text both ranges shrink to 0, and the bars' values
// follow.
void DecodeView::Clear() {
    text_ = PieceTable();
    caret_.Reset();
    longestLine_ = 0;
    failureReported_ = false;
    UpdateScrollBars();
    NoteChange();
    emit selectionChanged();
}

void DecodeView::SetModified(bool modified) {
    text_.SetModified(modified);
    NoteChange();
}

// Compares with the state last announced, so typing on in a text that is already modified repaints
// but sends no further modificationChanged.
void DecodeView::NoteChange() {
    const bool modified = text_.IsModified();
    if (modified != lastModified_) {
        lastModified_ = modified;
        emit modificationChanged(modified);
    }
    viewport()->update();
}

void DecodeView::UpdateMetrics() {
    const QFontMetricsF metrics(font());
    // One advance stands for all columns, which is why the view needs a fixed-pitch font. It stays
    // fractional, since rounding would add up to a visible drift along a line. The lower limit of
    // 1 keeps the divisions by it valid.
    charWidth_ = std::max<qreal>(1, metrics.horizontalAdvance(QLatin1Char('M')));
    // Rounded up so that rows start on whole pixels without overlapping: a height of 14.2 gives
    // rows of 15.
    lineHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    ascent_ = static_cast<int>(std::ceil(metrics.ascent()));
    UpdateScrollBars();
}

// Counts whole lines: 310 pixels at 15 a line give 20, and the rest is not counted. At least 1,
// since with 0 EnsureCaretVisible would scroll one line past the caret in a very low viewport.
int DecodeView::VisibleLineCount() const {
    return std::max(1, viewport()->height() / lineHeight_);
}

std::uint64_t DecodeView::FirstVisibleLine() const {
    return static_cast<std::uint64_t>(verticalScrollBar()->value());
}

void DecodeView::UpdateScrollBars() {
    const int visible = VisibleLineCount();
    const std::uint64_t lines = text_.LineCount();
    // The range ends where the last line stands at the bottom of the view: 100 lines with 20
    // visible give 0 to 80.
    verticalScrollBar()->setRange(0, ClampToInt(lines > static_cast<std::uint64_t>(visible)
                                                    ? lines - static_cast<std::uint64_t>(visible)
                                                    : 0));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    // Whole columns behind the margin, at least one. With 80 of them and a longest line of 132,
    // the horizontal range below is 0 to 133 - 80 = 53.
    const auto columns =
        static_cast<std::uint64_t>(std::max(1.0, (viewport()->width() - kLeftMargin) / charWidth_));
    // One column more than the longest line, for the caret behind it.
    horizontalScrollBar()->setRange(
        0, ClampToInt(longestLine_ + 1 > columns ? longestLine_ + 1 - columns : 0));
    horizontalScrollBar()->setPageStep(ClampToInt(columns));
    horizontalScrollBar()->setSingleStep(1);
}

// longestLine_ only grows here; SetText and Clear are what set it back. PaintLines calls this for
// each line it draws, so a long line inside a pasted block is noticed once it comes into view.
void DecodeView::NoteLineWidth(std::uint64_t line) {
    const std::uint64_t length = text_.LineEnd(line) - text_.LineStart(line);
    if (length <= longestLine_) return;
    // Stored at once although the bars follow later, so further paints of the same line return
    // above and queue nothing more.
    longestLine_ = length;
    // Not from inside a paint: a range change may scroll and repaint.
    QMetaObject::invokeMethod(
        this, [this] { UpdateScrollBars(); }, Qt::QueuedConnection);
}

// Does not scroll; a caller that wants the selection in view adds CenterOnCaret or
// EnsureCaretVisible, as FindNext does.
void DecodeView::SetSelection(std::uint64_t anchor, std::uint64_t caret) {
    Guarded([&] {
        caret_.Select(anchor, caret);
        RestartBlink();
        viewport()->update();
        emit selectionChanged();
    });
}

// Scrolls by as little as brings the caret into view, first by line and then by column, and not at
// all when it is in view already.
void DecodeView::EnsureCaretVisible() {
    Guarded([&] {
        const std::uint64_t line = text_.LineOf(caret_.Position());
        const std::uint64_t first = FirstVisibleLine();
        const auto visible = static_cast<std::uint64_t>(VisibleLineCount());
        if (line < first) {
            verticalScrollBar()->setValue(ClampToInt(line));
        } else if (line >= first + visible) {
            verticalScrollBar()->setValue(ClampToInt(line - visible + 1));
        }
        const std::uint64_t column = caret_.ColumnOf(caret_.Position());
        const auto left = static_cast<std::uint64_t>(horizontalScrollBar()->value());
        // One column fewer than UpdateScrollBars counts, which leaves room at the right edge.
        // Where 80 fit, 79 are used here, so a caret in column 79 already scrolls an unscrolled
        // view by one.
        const auto columns = static_cast<std::uint64_t>(
            std::max(1.0, (viewport()->width() - kLeftMargin) / charWidth_ - 1));
        if (column < left) {
            horizontalScrollBar()->setValue(ClampToInt(column));
        } else if (column >= left + columns) {
            horizontalScrollBar()->setValue(ClampToInt(column - columns + 1));
        }
    });
}

void DecodeView::CenterOnCaret() {
    Guarded([&] {
        const std::uint64_t line = text_.LineOf(caret_.Position());
        const auto half = static_cast<std::uint64_t>(VisibleLineCount() / 2);
        verticalScrollBar()->setValue(ClampToInt(line > half ? line - half : 0));
    });
    // Centring sets only the line; this brings the column into view too.
    EnsureCaretVisible();
}

bool DecodeView::FindNext(SearchOptions options, const QString& findText) {
    bool found = false;
    Guarded([&] {
        const std::string find = BytesFromViewText(findText);
        // The search counts positions from 1. A selection that ends at offset 12 gives 13, the
        // byte right behind it, so repeating the search moves on from the last hit. A hit at 13 of
        // length 3 is then selected as offsets 12 to 15.
        const auto start = static_cast<std::int64_t>(SelectionEnd()) + 1;
        const LongSearchHit hit = SearchPieces(text_, options, find, start);
        // A length of 0 stands for no hit; selection and scroll position stay as they were.
        if (hit.length == 0) return;
        found = true;
        const auto first = static_cast<std::uint64_t>(hit.position - 1);
        SetSelection(first, first + hit.length);
        CenterOnCaret();
    });
    return found;
}

void DecodeView::MoveCaret(std::uint64_t position, bool extend) {
    caret_.MoveTo(position, extend);
    AfterCaretMove();
}

// Common end of caret moves by key and mouse. The blink restarts with the caret shown, so it stays
// visible while it moves, and the repaint is asked for explicitly because a move within the view
// scrolls nothing.
void DecodeView::AfterCaretMove() {
    RestartBlink();
    EnsureCaretVisible();
    viewport()->update();
    emit selectionChanged();
}

// For edits that replace a range: textReplaced goes out with the range's position and both lengths
// before the signals of AfterEdit. Undo and Redo call AfterEdit directly and do not send it.
void DecodeView::AfterReplace() {
    const Caret::Change& change = caret_.LastChange();
    emit textReplaced(change.position, change.removed, change.inserted);
    AfterEdit();
}

void DecodeView::AfterEdit() {
    // The ranges are brought up to date before EnsureCaretVisible, since a bar refuses values
    // beyond its range. At the end of a line that has just become the longest, the caret would
    // otherwise stay outside the view. The update that NoteLineWidth queues would come too late
    // for this, hence the direct call.
    NoteLineWidth(text_.LineOf(caret_.Position()));
    UpdateScrollBars();
    RestartBlink();
    EnsureCaretVisible();
    NoteChange();
    emit selectionChanged();
}

void DecodeView::InsertText(const QString& text) {
    if (readOnly_) return;
    Guarded([&] {
        if (caret_.ReplaceSelection(BytesFromTypedText(text), Kind::kTyping)) AfterReplace();
    });
}

// Skips AfterCaretMove on purpose of effect: the caret changes, but the view stays where the user
// is reading.
void DecodeView::SelectAll() {
    Guarded([&] {
        caret_.SelectAll();
        viewport()->update();
        emit selectionChanged();
    });
}

void DecodeView::Copy() {
    Guarded([&] {
        // Without a selection the clipboard keeps what it holds.
        if (SelectionEnd() == SelectionStart()) return;
        const std::string bytes = text_.Read(SelectionStart(), SelectionEnd() - SelectionStart());
        QApplication::clipboard()->setText(ViewTextFromBytes(bytes));
    });
}

void DecodeView::Cut() {
    if (readOnly_) return;
    Copy();
    Guarded([&] {
        if (caret_.ReplaceSelection({}, Kind::kOther)) AfterReplace();
    });
}

void DecodeView::Paste() {
    if (readOnly_) return;
    const QString text = QApplication::clipboard()->text();
    Guarded([&] {
        if (caret_.ReplaceSelection(BytesFromTypedText(text), Kind::kOther)) AfterReplace();
    });
}

void DecodeView::Undo() {
    if (readOnly_) return;
    Guarded([&] {
        if (caret_.Undo()) AfterEdit();
    });
}

void DecodeView::Redo() {
    if (readOnly_) return;
    Guarded([&] {
        if (caret_.Redo()) AfterEdit();
    });
}

// Keys ------------------------------------------------------------------------------------

bool DecodeView::Navigate(QKeyEvent* event) {
    // Each row pairs the key that moves with the one that also extends the selection. StandardKey
    // leaves the actual keys to the platform's bindings.
    struct Move {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        CaretMove what;
    };
    static const Move kMoves[] = {
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, CaretMove::kLeft},
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, CaretMove::kRight},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, CaretMove::kWordLeft},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, CaretMove::kWordRight},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, CaretMove::kUp},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, CaretMove::kDown},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, CaretMove::kLineStart},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, CaretMove::kLineEnd},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
         CaretMove::kTextStart},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, CaretMove::kTextEnd},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, CaretMove::kPageUp},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, CaretMove::kPageDown},
    };
    const Move* found = nullptr;
    bool extend = false;
    for (const Move& m : kMoves) {
        if (event->matches(m.move)) found = &m;
        if (event->matches(m.select)) {
            found = &m;
            extend = true;
        }
        if (found) break;
    }
    // Not a caret key; keyPressEvent then offers it to Edit.
    if (!found) return false;

    const int page = VisibleLineCount();
    // Taken before the caret moves, because AfterCaretMove may already scroll. Page down from 100
    // with 20 lines visible thus goes to 120, not to 20 beyond wherever the caret had pulled the
    // view.
    const int scrolled = verticalScrollBar()->value();
    caret_.Move(found->what, extend, static_cast<std::uint64_t>(page));
    AfterCaretMove();
    // A page key scrolls the view by a page too, not only as far as the caret needs.
    if (found->what == CaretMove::kPageUp || found->what == CaretMove::kPageDown) {
        verticalScrollBar()->setValue(scrolled +
                                      (found->what == CaretMove::kPageUp ? -page : page));
        // The page scroll can leave the caret outside the view, for instance if it was out of
        // sight before the key, so it is checked again.
        EnsureCaretVisible();
    }
    return true;
}

// Returns whether the key was used up, not whether the text changed: Backspace with nothing to
// delete still counts. The comma expressions run a void method and then yield true.
bool DecodeView::Edit(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) return SelectAll(), true;
    if (event->matches(QKeySequence::Copy)) return Copy(), true;
    if (event->matches(QKeySequence::Cut)) return Cut(), true;
    if (event->matches(QKeySequence::Paste)) return Paste(), true;
    if (event->matches(QKeySequence::Undo)) return Undo(), true;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Which key means redo depends on the platform; Ctrl+Y and Ctrl+Shift+Z are accepted
    // everywhere besides it.
    if (event->matches(QKeySequence::Redo) || (ctrl && event->key() == Qt::Key_Y) ||
        (ctrl && (event->modifiers() & Qt::ShiftModifier) && event->key() == Qt::Key_Z)) {
        return Redo(), true;
    }
    if (readOnly_) {
        // Keys that would change the text do nothing now; Ctrl+Insert still copies.
        if (ctrl && event->key() == Qt::Key_Insert) return Copy(), true;
        // Returning true uses up the key, so that Return, for one, does not travel on to the
        // parent widget.
        return IsEditingKey(event);
    }
    switch (event->key()) {
        case Qt::Key_Backspace:
            if (caret_.Backspace()) AfterReplace();
            return true;
        case Qt::Key_Delete:
            if (event->modifiers() & Qt::ShiftModifier) return Cut(), true;
            if (caret_.Delete()) AfterReplace();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (caret_.ReplaceSelection("\r\n", Kind::kTyping)) AfterReplace();
            return true;
        case Qt::Key_Insert:
            if (event->modifiers() & Qt::ShiftModifier) return Paste(), true;
            if (ctrl) return Copy(), true;
            return false;
        default:
            break;
    }
    const QString text = event->text();
    // Alt with a letter is a mnemonic of the menus and controls; Ctrl+Alt is AltGr on Windows.
    if (text.isEmpty() || ctrl != bool(event->modifiers() & Qt::AltModifier)) return false;
    // Keys such as Escape carry a control character as their text. They are left to the base class
    // instead of being typed; Tab is the exception.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c < u' ' && c != u'\t'; })) {
        return false;
    }
    if (caret_.ReplaceSelection(BytesFromTypedText(text), Kind::kTyping)) AfterReplace();
    return true;
}

// Tells which keys belong to the view, for the shortcut override in event() and for Edit when
// read-only. It does not look at readOnly_ itself. A key added to Navigate or Edit belongs here
// too, or a window shortcut on the same key takes it first.
bool DecodeView::IsEditingKey(const QKeyEvent* event) {
    static const QKeySequence::StandardKey kKeys[] = {
        QKeySequence::SelectAll,
        QKeySequence::Copy,
        QKeySequence::Cut,
        QKeySequence::Paste,
        QKeySequence::Undo,
        QKeySequence::Redo,
        QKeySequence::Delete,
        QKeySequence::MoveToPreviousChar,
        QKeySequence::MoveToNextChar,
        QKeySequence::MoveToPreviousWord,
        QKeySequence::MoveToNextWord,
        QKeySequence::MoveToPreviousLine,
        QKeySequence::MoveToNextLine,
        QKeySequence::MoveToStartOfLine,
        QKeySequence::MoveToEndOfLine,
        QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument,
        QKeySequence::MoveToPreviousPage,
        QKeySequence::MoveToNextPage,
        QKeySequence::SelectPreviousChar,
        QKeySequence::SelectNextChar,
        QKeySequence::SelectPreviousWord,
        QKeySequence::SelectNextWord,
        QKeySequence::SelectPreviousLine,
        QKeySequence::SelectNextLine,
        QKeySequence::SelectStartOfLine,
        QKeySequence::SelectEndOfLine,
        QKeySequence::SelectStartOfDocument,
        QKeySequence::SelectEndOfDocument,
        QKeySequence::SelectPreviousPage,
        QKeySequence::SelectNextPage,
    };
    for (QKeySequence::StandardKey key : kKeys) {
        if (event->matches(key)) return true;
    }
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    const QString text = event->text();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // The same test for typed text as in Edit: Ctrl and Alt both held or neither, and no control
    // character but Tab.
    return !text.isEmpty() && ctrl == bool(event->modifiers() & Qt::AltModifier) &&
           std::none_of(text.begin(), text.end(), [](QChar c) { return c < u' ' && c != u'\t'; });
}

bool DecodeView::event(QEvent* event) {
    // Tab is typed into the text; Ctrl+Tab and Ctrl+Shift+Tab leave it, as in other editors.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            // Qt usually reports Shift+Tab as Backtab, so either that key or the Shift modifier
            // means backwards.
            const bool back =
                key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
            // Names the base class because the view's own override refuses to move the focus.
            QAbstractScrollArea::focusNextPrevChild(!back);
            return true;
        }
    }
    // Keys the view edits or moves with are its own, before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride && IsEditingKey(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // triggering the shortcut.
        event->accept();
        return true;
    }
    return QAbstractScrollArea::event(event);
}

void DecodeView::keyPressEvent(QKeyEvent* event) {
    bool taken = false;
    // Covers the caret_ calls in Navigate and Edit, which have no guard of their own. If one
    // throws, taken stays false and the key goes to the base class.
    Guarded([&] { taken = Navigate(event) || Edit(event); });
    if (taken) {
        event->accept();
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// False tells QWidget::event that the focus did not move, and it then passes the Tab on to
// keyPressEvent.
bool DecodeView::focusNextPrevChild(bool) {
    return false;  // Tab is typed into the text
}

void DecodeView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool selected = caret_.HasSelection();
    const bool editable = !readOnly_;
    menu.addAction(tr("&Undo"), this, &DecodeView::Undo)->setEnabled(editable && text_.CanUndo());
    menu.addAction(tr("&Redo"), this, &DecodeView::Redo)->setEnabled(editable && text_.CanRedo());
    menu.addSeparator();
    menu.addAction(tr("Cu&t"), this, &DecodeView::Cut)->setEnabled(editable && selected);
    menu.addAction(tr("&Copy"), this, &DecodeView::Copy)->setEnabled(selected);
    menu.addAction(tr("&Paste"), this, &DecodeView::Paste)
        ->setEnabled(editable && !QApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, &DecodeView::SelectAll);
    menu.exec(event->globalPos());
}

// Mouse -----------------------------------------------------------------------------------

std::uint64_t DecodeView::PositionAt(QPoint point) const {
    // Integer division rounds towards zero, which would put points just above the view into row 0.
    // With rows of 15 pixels, y from -1 to -15 gives row -1 and -16 gives row -2, so a drag above
    // the top reaches earlier lines.
    const int row = point.y() < 0 ? -1 - (-point.y() - 1) / lineHeight_ : point.y() / lineHeight_;
    const auto first = static_cast<std::int64_t>(FirstVisibleLine());
    const std::int64_t line =
        std::clamp<std::int64_t>(first + row, 0, static_cast<std::int64_t>(text_.LineCount()) - 1);
    // The half column picks the nearer gap between characters: at 8 pixels a column, 3 pixels into
    // a character falls before it and 5 pixels falls behind it.
    const qreal x = (point.x() - kLeftMargin) / charWidth_ + 0.5;
    const std::uint64_t column = static_cast<std::uint64_t>(horizontalScrollBar()->value()) +
                                 static_cast<std::uint64_t>(std::max<qreal>(0, x));
    const std::uint64_t start = text_.LineStart(static_cast<std::uint64_t>(line));
    // A point behind the text gives the line's end: start 200, end 210 and column 40 give 210.
    return start + std::min(column, text_.LineEnd(static_cast<std::uint64_t>(line)) - start);
}

void DecodeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    Guarded([&] {
        MoveCaret(PositionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
    });
}

void DecodeView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    // Kept for timerEvent, which goes on extending the selection while the mouse rests outside the
    // view and sends no events.
    dragPoint_ = event->position().toPoint();
    Guarded([&] { MoveCaret(PositionAt(dragPoint_), true); });
    // Outside the view the selection goes on growing while the button is held.
    if (viewport()->rect().contains(dragPoint_)) {
        dragScroll_.stop();
    } else if (!dragScroll_.isActive()) {
        // Started only when idle, as each mouse move would otherwise put off the next tick. The
        // farther out the point, the faster it scrolls: with 20 lines visible, a point in row 22
        // advances three lines a tick.
        dragScroll_.start(50, this);
    }
}

void DecodeView::mouseReleaseEvent(QMouseEvent* event) {
    dragScroll_.stop();
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void DecodeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    Guarded([&] {
        caret_.SelectWordAt(PositionAt(event->position().toPoint()));
        AfterCaretMove();
    });
}

// Painting --------------------------------------------------------------------------------

void DecodeView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    painter.setFont(font());
    // Guarded by itself, so a failed read still leaves a cleared background and the focus frame.
    Guarded([&] { PaintLines(painter); });
    if (hasFocus()) PaintFocusFrame(painter);
}

void DecodeView::PaintFocusFrame(QPainter& painter) {
    // The highlight colour, or the text colour where the highlight is too faint on the base.
    constexpr double kMinimumFrameContrast = 3.0;  // WCAG 2's for parts of controls
    const QColor base = palette().color(QPalette::Active, QPalette::Base);
    QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
    if (ContrastRatio(RgbOf(colour), RgbOf(base)) < kMinimumFrameContrast) {
        colour = palette().color(QPalette::Active, QPalette::Text);
    }
    QPen pen(colour, kFocusFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen draws half its width to each side of the line, so the rectangle moves in by that half
    // and the viewport's edge cuts nothing off.
    const qreal inset = kFocusFrameWidth / 2.0;
    painter.drawRect(QRectF(viewport()->rect()).adjusted(inset, inset, -inset, -inset));
}

void DecodeView::PaintLines(QPainter& painter) {
    const std::uint64_t first = FirstVisibleLine();
    const std::uint64_t lines = text_.LineCount();
    const auto left = static_cast<std::uint64_t>(horizontalScrollBar()->value());
    // Two more than the whole columns that fit, so that one cut off at the right edge is painted
    // too.
    const auto columns = static_cast<std::uint64_t>(viewport()->width() / charWidth_) + 2;
    const std::uint64_t selStart = SelectionStart();
    const std::uint64_t selEnd = SelectionEnd();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QColor textColor = palette().color(group, QPalette::Text);
    const QColor highlight = palette().color(group, QPalette::Highlight);
    const QColor highlightedText = palette().color(group, QPalette::HighlightedText);
    // One row more than fits whole, for the line cut off at the bottom.
    const int rows = viewport()->height() / lineHeight_ + 1;
    for (int row = 0; row < rows && first + static_cast<std::uint64_t>(row) < lines; ++row) {
        const std::uint64_t line = first + static_cast<std::uint64_t>(row);
        const std::uint64_t start = text_.LineStart(line);
        const std::uint64_t end = text_.LineEnd(line);
        NoteLineWidth(line);
        // A line that ends left of the view gives an empty piece at its end, yet the row is still
        // handled for its selected break and the caret. However long the line is, at most columns
        // bytes are read.
        const std::uint64_t from = std::min(start + left, end);
        const std::uint64_t count = std::min(columns, end - from);
        const QString shown = ViewTextFromBytes(text_.Read(from, count));
        const int top = row * lineHeight_;
        const int baseline = top + ascent_;
        // Computed in floating point because a position may lie left of the view: with start 1000
        // and left 10, position 1004 is at column -6, where unsigned arithmetic would wrap around.
        const auto xOf = [&](std::uint64_t position) {
            return kLeftMargin + (static_cast<qreal>(position) - static_cast<qreal>(start) -
                                  static_cast<qreal>(left)) *
                                     charWidth_;
        };
        painter.setPen(textColor);
        DrawColumns(painter, xOf(from), baseline, shown, charWidth_);
        // The selected part again, over the highlight; a selected line break shows as one
        // column behind the line.
        const std::uint64_t a = std::max(selStart, start);
        // The last line has no break to show. For a line from 100 to 110 with more lines behind
        // it, a selection from 105 to 130 gives a = 105 and b = 111: five characters and one
        // column for the break.
        const bool breakSelected = line + 1 < lines && selStart <= end && selEnd > end;
        const std::uint64_t b = std::min(selEnd, end) + (breakSelected ? 1 : 0);
        if (selStart != selEnd && a < b) {
            const QRectF box(QPointF(xOf(a), top), QPointF(xOf(b), top + lineHeight_));
            painter.save();
            // The whole piece is drawn again from the same origin and clipped to the box, so the
            // characters land exactly on those beneath and just their colour changes.
            painter.setClipRect(box);
            painter.fillRect(box, highlight);
            painter.setPen(highlightedText);
            DrawColumns(painter, xOf(from), baseline, shown, charWidth_);
            painter.restore();
        }
        if (caretShown_ && hasFocus() && text_.LineOf(caret_.Position()) == line) {
            painter.fillRect(QRectF(xOf(caret_.Position()), top, 1, lineHeight_), textColor);
        }
    }
}

void DecodeView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

// Repaints everything instead of shifting pixels, which would drag the focus frame along. There is
// no offset to store, as painting reads the bars.
void DecodeView::scrollContentsBy(int, int) {
    viewport()->update();
}

void DecodeView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) UpdateMetrics();
}

void DecodeView::RestartBlink() {
    caretShown_ = true;
    // The flash time covers a full cycle of on and off, so the timer runs at half: 1000 ms toggles
    // every 500. At 0 or below, the caret stays on without blinking.
    const int flash = QApplication::cursorFlashTime();
    if (hasFocus() && flash > 0) {
        blink_.start(flash / 2, this);
    } else {
        blink_.stop();
    }
}

void DecodeView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // Back from another program, which may have cut the file short: say so at once.
    Guarded([&] {
        // A text that has no file behind it has nothing to check.
        if (text_.File()) text_.File()->ThrowIfShrunk();
    });
    RestartBlink();
    viewport()->update();
}

void DecodeView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    // The caret needs no hiding here, since PaintLines draws it only with the focus.
    blink_.stop();
    viewport()->update();
}

void DecodeView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == dragScroll_.timerId()) {
        // The release may have gone elsewhere, so the button is asked for at each tick; otherwise
        // the selection would keep growing.
        if (!(QApplication::mouseButtons() & Qt::LeftButton)) return dragScroll_.stop();
        Guarded([&] { MoveCaret(PositionAt(dragPoint_), true); });
        return;
    }
    if (event->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(event);
    caretShown_ = !caretShown_;
    viewport()->update();
}

}  // namespace linkscribe
