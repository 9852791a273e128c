/*
 * Presents the decoded text to assistive technology as editable text whose int offsets count from
 * a movable base, since byte positions are 64-bit. A per-view announcer holds that base and the
 * window size, listens to the view's signals and turns them into Qt accessibility events. The
 * interface object keeps no offsets of its own: it asks the announcer for the base on each query,
 * converts between offsets and positions, and then reads or drives the view. The base may shift
 * whenever the selection changes, so an offset holds only until then. Reads of the text run
 * through a wrapper that turns an IoError into an empty or failed answer.
 */
#include "app/decode_view_accessible.h"

#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "app/decode_view.h"
#include "common/io_error.h"
#include "text/text_window.h"
#include "text/windows_1252.h"

namespace linkscribe {

namespace {

// Saturates instead of wrapping: 3,000,000,000 gives 2,147,483,647, not a negative offset.
int ClampToInt(std::uint64_t value) {
    return static_cast<int>(std::min<std::uint64_t>(value, INT_MAX));
}

// [from, to) of the text as assistive technology reads it: one character a byte, as the view
// shows it, but the CR and LF of a line break as themselves. At most kMaxCharacters.
QString Characters(const PieceTable& text, std::uint64_t from, std::uint64_t to) {
    // The order matters: to is cut to the text first, then from to to, so from <= to <= Size() and
    // the unsigned subtractions below cannot wrap. A reversed range ends up empty.
    to = std::min(to, text.Size());
    from = std::min(from, to);
    to = std::min<std::uint64_t>(to, from + DecodeViewAccessible::kMaxCharacters);
    if (from == to) return {};
    // A byte more on either side: a CR or LF at the edge may be half of a line break.
    const std::uint64_t readFrom = from > 0 ? from - 1 : 0;
    // For [5, 8) this reads [4, 9), and the loop below covers indexes 1 to 3. The neighbours are
    // only looked at, never output. At the start or end of the text there is no extra byte, which
    // is why the loop checks its bounds before looking aside.
    const std::string bytes = text.Read(readFrom, std::min(text.Size(), to + 1) - readFrom);
    const ByteCharacters& table = Windows1252View();
    // Left uninitialized because the loop writes exactly to - from characters, one for each byte.
    QString characters(static_cast<qsizetype>(to - from), Qt::Uninitialized);
    QChar* out = characters.data();
    for (auto i = static_cast<std::size_t>(from - readFrom); i < to - readFrom; ++i) {
        const char byte = bytes[i];
        if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            *out++ = u'\r';
        } else if (byte == '\n' && i > 0 && bytes[i - 1] == '\r') {
            *out++ = u'\n';
        } else {
            *out++ = QChar(table.Character(static_cast<unsigned char>(byte)));
        }
    }
    return characters;
}

// A read of a file that another program cut short fails; the view says so itself.
template <typename Result, typename Read>
Result Safely(Read read, Result failed = {}) {
    // Only IoError becomes the failed value; any other exception passes through to the caller.
    try {
        return read();
    } catch (const IoError&) {
        return failed;
    }
}

// Qt's own rules for characters, words and sentences, over a part of the text.
class PartText : public QAccessibleTextInterface {
  public:
    // Only text() and characterCount() carry data. The base class builds its textBeforeOffset,
    // textAtOffset and textAfterOffset on these two, and those are what Unit() calls; the other
    // overrides exist because they are pure virtual.
    explicit PartText(QString text) : text_(std::move(text)) {}
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return text_.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(text_.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int*, int*) const override { return {}; }

  private:
    QString text_;
};

QAccessibleInterface* DecodeViewFactory(const QString& className, QObject* object) {
    // A null result tells Qt that this factory does not handle the class, so it goes on looking
    // elsewhere.
    if (className != QLatin1String(DecodeView::staticMetaObject.className())) return nullptr;
    auto* view = qobject_cast<DecodeView*>(object);
    return view ? new DecodeViewAccessible(view) : nullptr;
}

// The announcer is found as a direct child of the view, where its constructor puts it. Null if
// MakeAccessible has not been called for this view; callers then fall back to base 0 and the
// largest window.
DecodeViewAnnouncer* AnnouncerOf(const DecodeView& view) {
    return view.findChild<DecodeViewAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
}

// The characters offered from base on.
int CountFrom(const PieceTable& text, std::uint64_t base, std::uint64_t window) {
    // With 100 bytes, base 70 and window 50 this gives 30. The comparison comes first because a
    // base at or beyond the end, possible after the text has shrunk, would make the unsigned
    // difference wrap.
    return text.Size() > base ? ClampToInt(std::min(text.Size() - base, window)) : 0;
}

}  // namespace

// Call once for a view: the factory is installed a single time for the process, but each call adds
// an announcer, and two of them would send the events twice. The view owns the announcer as its
// QObject parent.
void MakeAccessible(DecodeView& view) {
    static const bool installed = [] {
        QAccessible::installFactory(&DecodeViewFactory);
        return true;
    }();
    (void)installed;
    new DecodeViewAnnouncer(view);
}

// The announcer ---------------------------------------------------------------------------

DecodeViewAnnouncer::DecodeViewAnnouncer(DecodeView& view) : QObject(&view), view_(view) {
    // The view emits textReplaced before selectionChanged, so an edit is announced in offsets from
    // the old base, and only then may the base move.
    connect(&view, &DecodeView::selectionChanged, this, &DecodeViewAnnouncer::SelectionChanged);
    connect(&view, &DecodeView::textReplaced, this, &DecodeViewAnnouncer::TextReplaced);
}

void DecodeViewAnnouncer::SetWindow(std::uint64_t window) {
    // At least one character, and no more than an int offset can count.
    window_ = std::clamp<std::uint64_t>(window, 1, INT_MAX);
    FollowCaret();
}

void DecodeViewAnnouncer::FollowCaret() {
    const PieceTable& text = view_.Text();
    // The current base goes in along with the caret, so the new base can depend on the old one.
    std::uint64_t base = TextWindowBase(text.Size(), view_.CaretPosition(), base_, window_);
    // Never between the CR and the LF of a line break; the caret is never there either.
    if (base > 0 && base < text.Size() &&
        Safely<bool>([&] { return text.Read(base - 1, 2) == "\r\n"; })) {
        ++base;
    }
    // Compared after the line break adjustment, so that base_ holds the final value. While it is
    // unchanged, the remembered offsets stay valid and keep unchanged states from being announced
    // again.
    if (base == base_) return;
    base_ = base;
    caret_ = selectionStart_ = selectionEnd_ = -1;  // everything anew in the new offsets
}

void DecodeViewAnnouncer::SelectionChanged() {
    // Must come first: the offsets below are relative to base_, and a moved base resets the
    // remembered ones to -1, which no real offset equals, so the caret is announced again.
    FollowCaret();
    const int count = CountFrom(view_.Text(), base_, window_);
    // Clamps to what is offered. With base 1000 and count 500, position 900 gives 0, 1200 gives
    // 200 and 5000 gives 500.
    const auto offset = [&](std::uint64_t position) {
        return position < base_ ? 0 : std::min(count, ClampToInt(position - base_));
    };
    const int caret = offset(view_.CaretPosition());
    int start = offset(view_.SelectionStart());
    int end = offset(view_.SelectionEnd());
    // A selection that clamps to nothing counts as none and is remembered at the caret, so that
    // the next call sees hadSelection as false.
    if (start == end) start = end = caret;
    const bool hadSelection = selectionStart_ != selectionEnd_;
    // A plain caret move sends no selection event, but a selection that has just vanished does.
    // Going from 2..6 to a bare caret at 6 sends a selection event for 6..6 and no cursor event,
    // as the caret offset stayed the same.
    if ((start != end || hadSelection) && (start != selectionStart_ || end != selectionEnd_)) {
        QAccessibleTextSelectionEvent event(&view_, start, end);
        event.setCursorPosition(caret);
        QAccessible::updateAccessibility(&event);
    }
    if (caret != caret_) {
        QAccessibleTextCursorEvent event(&view_, caret);
        QAccessible::updateAccessibility(&event);
    }
    caret_ = caret;
    selectionStart_ = start;
    selectionEnd_ = end;
}

void DecodeViewAnnouncer::TextReplaced(std::uint64_t position, std::uint64_t removed,
                                       std::uint64_t inserted) {
    // The first test keeps the subtraction in the second from wrapping.
    if (position < base_ || position - base_ > window_) return;  // outside what is offered
    const int at = ClampToInt(position - base_);
    // The edit is already in the text when the signal arrives, so the inserted characters are read
    // back from it. If that read fails, the event goes out with empty text.
    const QString insertedText =
        Safely<QString>([&] { return Characters(view_.Text(), position, position + inserted); });
    // The removed bytes are gone; their number is what assistive technology needs, as Qt's
    // own text widgets send it.
    const QString removedText(
        std::min<qsizetype>(static_cast<qsizetype>(removed), DecodeViewAccessible::kMaxCharacters),
        u' ');
    // Typing one character over three selected ones takes the last branch: an update with three
    // spaces as the old text and the one character as the new.
    if (removed == 0) {
        QAccessibleTextInsertEvent event(&view_, at, insertedText);
        QAccessible::updateAccessibility(&event);
    } else if (inserted == 0) {
        QAccessibleTextRemoveEvent event(&view_, at, removedText);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(&view_, at, removedText, insertedText);
        QAccessible::updateAccessibility(&event);
    }
}

// The interface ---------------------------------------------------------------------------

DecodeViewAccessible::DecodeViewAccessible(DecodeView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

// The cast holds because the constructor accepts only a DecodeView.
DecodeView* DecodeViewAccessible::View() const {
    return static_cast<DecodeView*>(widget());
}

std::uint64_t DecodeViewAccessible::Base() const {
    const DecodeViewAnnouncer* announcer = AnnouncerOf(*View());
    return announcer ? announcer->Base() : 0;
}

int DecodeViewAccessible::characterCount() const {
    const DecodeViewAnnouncer* announcer = AnnouncerOf(*View());
    return CountFrom(View()->Text(), Base(), announcer ? announcer->Window() : INT_MAX);
}

// Offsets outside the offered range go to its nearest end: with base 1000 and count 500, -1 gives
// 1000 and 700 gives 1500.
std::uint64_t DecodeViewAccessible::PositionOf(int offset) const {
    return Base() + static_cast<std::uint64_t>(std::clamp(offset, 0, characterCount()));
}

// The inverse of PositionOf inside the window; positions before it give 0, those behind it
// characterCount().
int DecodeViewAccessible::OffsetOf(std::uint64_t position) const {
    const std::uint64_t base = Base();
    return position < base ? 0 : std::min(characterCount(), ClampToInt(position - base));
}

QAccessible::State DecodeViewAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.focusable = true;
    state.multiLine = true;
    state.selectableText = true;
    // Asked of the view on each query, so the lock during a conversion, save or print shows here
    // too.
    state.readOnly = View()->IsReadOnly();
    state.editable = !state.readOnly;
    return state;
}

void* DecodeViewAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The result travels as void* and Qt casts it back to the requested interface, so it must
    // point at exactly that base subobject, whose address can differ from this.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

void DecodeViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // Without a selection both offsets stay 0. One that reaches beyond the window is reported cut
    // to it.
    if (selectionIndex != 0 || selectionCount() == 0) return;
    *startOffset = OffsetOf(View()->SelectionStart());
    *endOffset = OffsetOf(View()->SelectionEnd());
}

int DecodeViewAccessible::selectionCount() const {
    return View()->SelectionStart() != View()->SelectionEnd() ? 1 : 0;
}

void DecodeViewAccessible::addSelection(int startOffset, int endOffset) {
    // The view has a single selection, so adding one replaces whatever was selected.
    setSelection(0, startOffset, endOffset);
}

void DecodeViewAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0) return;
    // Collapses the selection onto the caret; the text stays.
    const std::uint64_t caret = View()->CaretPosition();
    View()->SetSelection(caret, caret);
}

void DecodeViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0) return;
    // The end offset becomes the caret and the start the anchor. Both positions are computed
    // before the call, which matters because a selection change can move the base.
    View()->SetSelection(PositionOf(startOffset), PositionOf(endOffset));
    View()->EnsureCaretVisible();
}

int DecodeViewAccessible::cursorPosition() const {
    return OffsetOf(View()->CaretPosition());
}

void DecodeViewAccessible::setCursorPosition(int position) {
    setSelection(0, position, position);
}

QString DecodeViewAccessible::text(int startOffset, int endOffset) const {
    // An end of -1 means the end of the offered text. Other negative, empty or reversed ranges
    // give an empty string.
    if (endOffset == -1) endOffset = characterCount();
    if (startOffset < 0 || endOffset <= startOffset) return {};
    return Safely<QString>(
        [&] { return Characters(View()->Text(), PositionOf(startOffset), PositionOf(endOffset)); });
}

QString DecodeViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType type,
                                               int* startOffset, int* endOffset) const {
    return Unit(-1, offset, type, startOffset, endOffset);
}

QString DecodeViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType type,
                                              int* startOffset, int* endOffset) const {
    return Unit(1, offset, type, startOffset, endOffset);
}

QString DecodeViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType type,
                                           int* startOffset, int* endOffset) const {
    return Unit(0, offset, type, startOffset, endOffset);
}

// Shared by the three queries above: which is -1 for the unit before offset, 0 for the one at it
// and 1 for the one after. Both out offsets stay -1 when there is no such unit.
QString DecodeViewAccessible::Unit(int which, int offset, QAccessible::TextBoundaryType type,
                                   int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = -1;
    const int count = characterCount();
    if (offset == -1) offset = count;  // the end, as Qt has it
    if (offset < 0 || offset > count) return {};
    switch (type) {
        case QAccessible::LineBoundary:
        // Lines are not wrapped, so a paragraph is the same as a line.
        case QAccessible::ParagraphBoundary:
            return Line(which, offset, startOffset, endOffset);
        case QAccessible::NoBoundary:
            // Without boundaries the whole text is one unit, with nothing before or after it.
            if (which != 0) return {};
            *startOffset = 0;
            *endOffset = count;
            return text(0, count);
        default:
            break;
    }
    // Characters, words and sentences need only the text around offset.
    const int reach = type == QAccessible::SentenceBoundary ? 8192 : 1024;
    const int from = std::max(0, offset - reach);
    const int to = std::min(count, offset + reach);
    PartText part(text(from, to));
    int start = -1;
    int end = -1;
    QString unit;
    if (which < 0) {
        unit = part.textBeforeOffset(offset - from, type, &start, &end);
    } else if (which > 0) {
        unit = part.textAfterOffset(offset - from, type, &start, &end);
    } else {
        unit = part.textAtOffset(offset - from, type, &start, &end);
    }
    if (start >= 0 && end >= 0) {
        *startOffset = start + from;
        *endOffset = end + from;
    }
    return unit;
}

// A line with its CR LF, as Qt's own text interfaces give it.
QString DecodeViewAccessible::Line(int which, int offset, int* startOffset, int* endOffset) const {
    const PieceTable& text = View()->Text();
    return Safely<QString>([&]() -> QString {
        // Lines are looked up in the whole text by position, not in the window, so a neighbouring
        // line may lie outside what is offered.
        std::uint64_t line = text.LineOf(PositionOf(offset));
        if (which < 0) {
            if (line == 0) return {};
            --line;
        } else if (which > 0) {
            if (line + 1 >= text.LineCount()) return {};
            ++line;
        }
        const std::uint64_t start = text.LineStart(line);
        // Ending at the next line's start is what takes in the CR LF; the last line has no next
        // one and ends with the text.
        const std::uint64_t end =
            line + 1 < text.LineCount() ? text.LineStart(line + 1) : text.Size();
        const std::uint64_t base = Base();
        // A line wholly outside the window counts as missing, and the out offsets keep the -1 set
        // by Unit().
        if (end < base || start > base + static_cast<std::uint64_t>(characterCount())) return {};
        *startOffset = OffsetOf(start);
        *endOffset = OffsetOf(end);
        // Going back through the clamped offsets cuts the line to the window: with base 1000, a
        // line at [980, 1040) gives offsets 0 and 40 and the text of [1000, 1040).
        return Characters(text, PositionOf(*startOffset), PositionOf(*endOffset));
    });
}

QRect DecodeViewAccessible::characterRect(int offset) const {
    const DecodeView* view = View();
    const PieceTable& text = view->Text();
    return Safely<QRect>([&] {
        const std::uint64_t position = PositionOf(offset);
        const std::uint64_t line = text.LineOf(position);
        // The scroll bar counts columns. At column 10, scrolled by 4, with a cell 8 pixels wide, x
        // is 2 + 6 * 8 = 50. The subtraction is done in double because a character left of or
        // above the view gives a negative result, which unsigned values would wrap.
        const double column = static_cast<double>(position - text.LineStart(line)) -
                              view->horizontalScrollBar()->value();
        const double row =
            static_cast<double>(line) - static_cast<double>(view->FirstVisibleLine());
        // Far outside the view all the same, but within what a QPoint holds.
        const auto pixels = [](double value) {
            return static_cast<int>(std::clamp(std::round(value), -1e8, 1e8));
        };
        const QPoint topLeft = view->viewport()->mapToGlobal(
            QPoint(pixels(DecodeView::kLeftMargin + column * view->CharWidth()),
                   pixels(row * view->LineHeight())));
        return QRect(topLeft,
                     QSize(static_cast<int>(std::ceil(view->CharWidth())), view->LineHeight()));
    });
}

int DecodeViewAccessible::offsetAtPoint(const QPoint& point) const {
    const DecodeView* view = View();
    const QPoint local = view->viewport()->mapFromGlobal(point);
    // Beyond rejecting outside points, this guarantees that local.y() is not negative when it is
    // cast to unsigned below.
    if (!view->viewport()->rect().contains(local)) return -1;
    const PieceTable& text = view->Text();
    return Safely<int>(
        [&] {
            const std::uint64_t line = view->FirstVisibleLine() +
                                       static_cast<std::uint64_t>(local.y() / view->LineHeight());
            if (line >= text.LineCount()) return -1;
            // Reverses characterRect: x = 50 gives (50 - 2) / 8 = 6, and a scroll of 4 makes it
            // column 10. A point in the left margin gives a negative column, which is raised to 0
            // below.
            const double column =
                std::floor((local.x() - DecodeView::kLeftMargin) / view->CharWidth());
            const std::uint64_t start = text.LineStart(line);
            const std::uint64_t left =
                static_cast<std::uint64_t>(view->horizontalScrollBar()->value());
            const std::uint64_t at =
                start + left + static_cast<std::uint64_t>(std::max(0.0, column));
            // A point to the right of a line's text gives the end of that line instead of running
            // on into the next.
            return OffsetOf(std::min(at, text.LineEnd(line)));
        },
        -1);
}

// Only the start of the substring is brought into view; its end is ignored, and the caret stays
// where it is.
void DecodeViewAccessible::scrollToSubstring(int startIndex, int) {
    DecodeView* view = View();
    const PieceTable& text = view->Text();
    Safely<bool>([&] {
        const std::uint64_t position = PositionOf(startIndex);
        const std::uint64_t line = text.LineOf(position);
        const std::uint64_t first = view->FirstVisibleLine();
        const auto visible = static_cast<std::uint64_t>(view->VisibleLineCount());
        if (line < first || line >= first + visible) {
            view->ScrollToLine(line > visible / 2 ? line - visible / 2 : 0);
        }
        const std::uint64_t column = position - text.LineStart(line);
        QScrollBar* bar = view->horizontalScrollBar();
        const auto left = static_cast<std::uint64_t>(bar->value());
        if (column < left || column >= left + static_cast<std::uint64_t>(bar->pageStep())) {
            // The column becomes the leftmost one shown, or as near to that as the scroll bar's
            // range allows.
            bar->setValue(ClampToInt(column));
        }
        // The value is unused; Safely just needs a result type.
        return true;
    });
}

QString DecodeViewAccessible::attributes(int, int* startOffset, int* endOffset) const {
    // One run: the whole text in the view's fixed-pitch font.
    *startOffset = 0;
    *endOffset = characterCount();
    const QFont font = View()->font();
    return QStringLiteral("font-family:\"%1\";font-size:%2pt;")
        .arg(font.family())
        .arg(font.pointSize());
}

void DecodeViewAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void DecodeViewAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void DecodeViewAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    DecodeView* view = View();
    // Checked before the selection is touched, so a refused edit leaves the user's selection and
    // caret alone.
    if (view->IsReadOnly()) return;
    // Edits go through the selection, as typing does, so line breaks become CR LF. Both offsets
    // are converted before the selection changes, because that change can move the base. Equal
    // offsets select nothing and make this a plain insertion; an empty text makes it a deletion.
    view->SetSelection(PositionOf(startOffset), PositionOf(endOffset));
    view->InsertText(text);
}

}  // namespace linkscribe
