#pragma once

#include <QAccessibleWidget>
#include <QObject>
#include <climits>
#include <cstdint>

namespace linkscribe {

class DecodeView;

// Makes the view readable by screen readers: registers its accessible interface (once for the
// program) and gives the view the tracker that announces its caret, selection and edits.
void MakeAccessible(DecodeView& view);

// Announces what changes in the view to assistive technology, in the offsets of the text
// window it offers (the whole text while it fits the int offsets of the accessibility
// interfaces; else a window around the caret, which moves as little as it can).
class DecodeViewAnnouncer : public QObject {
    Q_OBJECT
  public:
    explicit DecodeViewAnnouncer(DecodeView& view);

    // The view's position of offset 0, and the most characters offered at once.
    std::uint64_t Base() const { return base_; }
    std::uint64_t Window() const { return window_; }
    // Fewer characters than the int range: for tests, which cannot make a text of 2 GB.
    void SetWindow(std::uint64_t window);

    // Moves the window to the caret where it must.
    void FollowCaret();

  private:
    void SelectionChanged();
    void TextReplaced(std::uint64_t position, std::uint64_t removed, std::uint64_t inserted);

    DecodeView& view_;
    std::uint64_t window_ = INT_MAX;
    std::uint64_t base_ = 0;
    // What was last announced, in window offsets; -1 for nothing yet.
    int caret_ = -1;
    int selectionStart_ = -1;
    int selectionEnd_ = -1;
};

// The view as assistive technology sees it: an editable, multi-line text named "Decoded text",
// the document name as its description, its text read from the view's pieces a part at a time
// (one character a byte, CR and LF of a line break as "\r\n"), never the whole of a long
// decode at once.
class DecodeViewAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
  public:
    // The most characters one request gets; a longer range is cut there.
    static constexpr int kMaxCharacters = 1 << 22;

    explicit DecodeViewAccessible(DecodeView* view);

    QAccessible::State state() const override;
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void* interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface: as if the user typed it, not while read-only.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

  private:
    DecodeView* View() const;
    std::uint64_t Base() const;
    std::uint64_t PositionOf(int offset) const;  // clamped to the window
    int OffsetOf(std::uint64_t position) const;  // clamped to the window
    // The unit of boundaryType before (-1), at (0) or after (1) offset.
    QString Unit(int which, int offset, QAccessible::TextBoundaryType boundaryType,
                 int* startOffset, int* endOffset) const;
    QString Line(int which, int offset, int* startOffset, int* endOffset) const;
};

}  // namespace linkscribe
