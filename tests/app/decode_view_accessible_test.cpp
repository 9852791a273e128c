// The decode view as a screen reader reads it through QAccessible: its text by offsets, lines,
// words, the caret and the selection, the events that announce changes, and a text too long
// for int offsets offered as a window around the caret.
#include "app/decode_view_accessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <vector>

#include "app/decode_view.h"
#include "support/temp_dir.h"
#include "support/widgets.h"

#ifdef LINKSCRIBE_HAVE_QT_GUI_PRIVATE
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#endif

namespace linkscribe {
namespace {

constexpr FileBlocks::Options kSmallBlocks{.blockSize = 16, .cachedBlocks = 2};

// What the view announced, as assistive technology receives it.
struct Announcement {
    QAccessible::Event type = QAccessible::InvalidEvent;
    int position = -1;  // the caret, or where text changed
    int start = -1;     // a selection's ends
    int end = -1;
    QString text;  // text inserted, or as many blanks as were removed
};

// Switches accessibility on, as a screen reader does; false where this build cannot.
bool SetAccessibilityActive(bool active) {
#ifdef LINKSCRIBE_HAVE_QT_GUI_PRIVATE
    if (QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility()) {
        platform->setActive(active);
        return QAccessible::isActive() == active;
    }
#endif
    (void)active;
    return false;
}

constexpr const char* kNoAnnouncements =
    "announcements need accessibility on, which needs Qt's private GUI headers";

std::vector<Announcement>* announcements = nullptr;
QObject* announcingObject = nullptr;

void Record(QAccessibleEvent* event) {
    if (announcements == nullptr || event->object() != announcingObject) return;
    Announcement a;
    a.type = event->type();
    switch (event->type()) {
        case QAccessible::TextCaretMoved:
            a.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
            break;
        case QAccessible::TextSelectionChanged: {
            auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
            a.position = selection->cursorPosition();
            a.start = selection->selectionStart();
            a.end = selection->selectionEnd();
            break;
        }
        case QAccessible::TextInserted: {
            auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
            a.position = inserted->changePosition();
            a.text = inserted->textInserted();
            break;
        }
        case QAccessible::TextRemoved: {
            auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
            a.position = removed->changePosition();
            a.text = removed->textRemoved();
            break;
        }
        case QAccessible::TextUpdated: {
            auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
            a.position = updated->changePosition();
            a.text = updated->textRemoved() + QStringLiteral("|") + updated->textInserted();
            break;
        }
        case QAccessible::StateChanged:
            break;
        default:
            return;
    }
    announcements->push_back(a);
}

// A text unit and its offsets, as the text interface gives them.
struct Unit {
    QString text;
    int start = -1;
    int end = -1;
    friend bool operator==(const Unit&, const Unit&) = default;
};

void PrintTo(const Unit& unit, std::ostream* out) {
    *out << '"' << unit.text.toStdString() << "\" [" << unit.start << ", " << unit.end << ")";
}

class DecodeViewAccessibleTest : public testing::Test {
  protected:
    void SetUp() override {
        announcements = &heard;
        announcingObject = &view;
        QAccessible::installUpdateHandler(&Record);
        announcing = SetAccessibilityActive(true);
    }
    void TearDown() override {
        SetAccessibilityActive(false);
        QAccessible::installUpdateHandler(nullptr);
        announcements = nullptr;
    }
    void Load(const std::string& bytes, FileBlocks::Options blocks = kSmallBlocks) {
        path = dir.Write("temp.dat", bytes);
        view.Load(path, blocks);
        view.resize(400, 200);
        view.show();
        view.setFocus();
        heard.clear();
    }
    QAccessibleInterface* Accessible() { return QAccessible::queryAccessibleInterface(&view); }
    QAccessibleTextInterface* Text() { return Accessible()->textInterface(); }
    DecodeViewAnnouncer& Announcer() {
        return *view.findChild<DecodeViewAnnouncer*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // The unit at, before or after offset, with its offsets.
    Unit At(int offset, QAccessible::TextBoundaryType type) {
        Unit unit{};
        unit.text = Text()->textAtOffset(offset, type, &unit.start, &unit.end);
        return unit;
    }
    Unit Before(int offset, QAccessible::TextBoundaryType type) {
        Unit unit{};
        unit.text = Text()->textBeforeOffset(offset, type, &unit.start, &unit.end);
        return unit;
    }
    Unit After(int offset, QAccessible::TextBoundaryType type) {
        Unit unit{};
        unit.text = Text()->textAfterOffset(offset, type, &unit.start, &unit.end);
        return unit;
    }

    test::TempDir dir;
    std::string path;
    bool announcing = false;
    std::vector<Announcement> heard;
    DecodeView view;
};

TEST_F(DecodeViewAccessibleTest, AnEditableTextNamedDecodedText) {
    Load("x\r\n");
    QAccessibleInterface* accessible = Accessible();
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Decoded text");
    view.setAccessibleDescription(QStringLiteral("/traces/call.sup"));
    EXPECT_EQ(accessible->text(QAccessible::Description), "/traces/call.sup");
    EXPECT_EQ(accessible->childCount(), 0);  // no viewport or scroll bars as "fillers"
    ASSERT_NE(accessible->editableTextInterface(), nullptr);
    QAccessible::State state = accessible->state();
    EXPECT_TRUE(state.multiLine && state.editable && state.focusable);
    EXPECT_FALSE(state.readOnly);
    // While a conversion runs: read-only, and said so.
    view.SetReadOnly(true);
    state = accessible->state();
    EXPECT_TRUE(state.readOnly);
    EXPECT_FALSE(state.editable);
    if (!announcing) GTEST_SKIP() << kNoAnnouncements;
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].type, QAccessible::StateChanged);
}

// One character a byte, as the view shows them; the CR and LF of a line break as such.
TEST_F(DecodeViewAccessibleTest, TheTextByOffsetsOneCharacterAByte) {
    const std::string bytes = std::string("a\xe4\x80\x01\tb\r\ncd\r\n\n\rz", 15);
    Load(bytes);
    ASSERT_EQ(Text()->characterCount(), static_cast<int>(bytes.size()));
    EXPECT_EQ(Text()->text(0, 15),
              QString::fromUtf16(u"a\u00e4\u20ac\u2401\tb\r\ncd\r\n\u240a\u240dz"));
    // Parts that cut a line break keep its halves as they are.
    EXPECT_EQ(Text()->text(7, 10), "\ncd");
    EXPECT_EQ(Text()->text(6, 7), "\r");
    EXPECT_EQ(Text()->text(13, 15), QString::fromUtf16(u"\u240dz"));
    EXPECT_EQ(Text()->text(12, 100), QString::fromUtf16(u"\u240a\u240dz"));
    EXPECT_EQ(Text()->text(0, -1).size(), 15);  // -1: to the end
    EXPECT_EQ(Text()->text(5, 5), "");
    EXPECT_EQ(Text()->text(9, 3), "");
}

TEST_F(DecodeViewAccessibleTest, LinesWordsAndCharactersAroundAnOffset) {
    Load("first line\r\nsecond one\r\n\r\nlast");
    using enum QAccessible::TextBoundaryType;
    // Lines with their line break, as Qt's own text widgets give them.
    EXPECT_EQ(At(0, LineBoundary), (Unit{"first line\r\n", 0, 12}));
    EXPECT_EQ(At(10, LineBoundary), (Unit{"first line\r\n", 0, 12}));  // on the CR
    EXPECT_EQ(At(12, LineBoundary), (Unit{"second one\r\n", 12, 24}));
    EXPECT_EQ(After(3, LineBoundary), (Unit{"second one\r\n", 12, 24}));
    EXPECT_EQ(Before(12, LineBoundary), (Unit{"first line\r\n", 0, 12}));
    EXPECT_EQ(Before(5, LineBoundary), (Unit{"", -1, -1}));
    EXPECT_EQ(At(24, LineBoundary), (Unit{"\r\n", 24, 26}));
    EXPECT_EQ(At(-1, LineBoundary), (Unit{"last", 26, 30}));  // -1: the end
    EXPECT_EQ(At(30, LineBoundary), (Unit{"last", 26, 30}));
    EXPECT_EQ(After(28, LineBoundary), (Unit{"", -1, -1}));
    EXPECT_EQ(At(31, LineBoundary), (Unit{"", -1, -1}));
    // Words and characters by Qt's rules.
    EXPECT_EQ(At(14, WordBoundary), (Unit{"second", 12, 18}));
    EXPECT_EQ(After(14, WordBoundary).start, 18);
    EXPECT_EQ(At(2, CharBoundary), (Unit{"r", 2, 3}));
    EXPECT_EQ(At(10, CharBoundary), (Unit{"\r\n", 10, 12}));  // a line break is one character
    EXPECT_EQ(At(0, NoBoundary), (Unit{Text()->text(0, 30), 0, 30}));
}

TEST_F(DecodeViewAccessibleTest, CaretAndSelectionBothWays) {
    Load("abc\r\ndef\r\n");
    view.SetSelection(1, 6);
    EXPECT_EQ(Text()->cursorPosition(), 6);
    ASSERT_EQ(Text()->selectionCount(), 1);
    int start = 0;
    int end = 0;
    Text()->selection(0, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 6);
    // Set from assistive technology: the view follows, never between CR and LF.
    Text()->setCursorPosition(4);
    EXPECT_EQ(view.CaretPosition(), 5u);
    EXPECT_EQ(Text()->selectionCount(), 0);
    Text()->setSelection(0, 6, 2);
    EXPECT_EQ(view.SelectionStart(), 2u);
    EXPECT_EQ(view.CaretPosition(), 2u);
    Text()->removeSelection(0);
    EXPECT_EQ(Text()->selectionCount(), 0);
    EXPECT_EQ(view.CaretPosition(), 2u);
}

TEST_F(DecodeViewAccessibleTest, CaretMovesSelectionsAndEditsAreAnnounced) {
    if (!announcing) GTEST_SKIP() << kNoAnnouncements;
    Load("abc\r\ndef");
    using E = QAccessible::Event;
    QTest::keyClick(&view, Qt::Key_Right);
    QTest::keyClick(&view, Qt::Key_Down);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].type, E::TextCaretMoved);
    EXPECT_EQ(heard[0].position, 1);
    EXPECT_EQ(heard[1].position, 6);
    heard.clear();
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].type, E::TextSelectionChanged);
    EXPECT_EQ(heard[0].start, 6);
    EXPECT_EQ(heard[0].end, 7);
    EXPECT_EQ(heard[1].type, E::TextCaretMoved);
    EXPECT_EQ(heard[1].position, 7);
    // Typing over the selection: the text changed there, the selection is gone, the caret
    // stays behind the typed letter; the next letter goes in after it.
    heard.clear();
    QTest::keyClicks(&view, "XY");
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[0].type, E::TextUpdated);
    EXPECT_EQ(heard[0].position, 6);
    EXPECT_EQ(heard[0].text, " |X");
    EXPECT_EQ(heard[1].type, E::TextSelectionChanged);
    EXPECT_EQ(heard[1].start, 7);
    EXPECT_EQ(heard[1].end, 7);
    EXPECT_EQ(heard[2].type, E::TextInserted);
    EXPECT_EQ(heard[2].position, 7);
    EXPECT_EQ(heard[2].text, "Y");
    EXPECT_EQ(heard[3].type, E::TextCaretMoved);
    EXPECT_EQ(heard[3].position, 8);
    // Backspace over the line break removes two characters.
    view.SetSelection(5, 5);
    heard.clear();
    QTest::keyClick(&view, Qt::Key_Backspace);
    ASSERT_GE(heard.size(), 1u);
    EXPECT_EQ(heard[0].type, E::TextRemoved);
    EXPECT_EQ(heard[0].position, 3);
    EXPECT_EQ(heard[0].text, "  ");
    EXPECT_EQ(Text()->text(0, -1), "abcdXYf");
}

TEST_F(DecodeViewAccessibleTest, EditsFromAssistiveTechnologyAreTypedEdits) {
    Load("abc\r\ndef");
    QAccessibleEditableTextInterface* edit = Accessible()->editableTextInterface();
    edit->insertText(3, "!\n");
    EXPECT_EQ(view.Text().Read(0, view.Text().Size()), "abc!\r\n\r\ndef");
    edit->replaceText(0, 1, "A");
    edit->deleteText(9, 11);
    EXPECT_EQ(view.Text().Read(0, view.Text().Size()), "Abc!\r\n\r\nd");
    EXPECT_TRUE(view.IsEdited());
    view.SetReadOnly(true);
    edit->deleteText(0, 3);
    EXPECT_EQ(view.Text().Size(), 9u);
}

TEST_F(DecodeViewAccessibleTest, CharacterRectanglesAndPointsMatchThePaintedText) {
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += "line " + std::to_string(i) + "\r\n";
    Load(lines);
    view.ScrollToLine(10);
    const int lineStart = static_cast<int>(view.Text().LineStart(12));
    const QRect rect = Text()->characterRect(lineStart + 3);
    const QPoint local = view.viewport()->mapFromGlobal(rect.topLeft());
    EXPECT_EQ(local.y(), 2 * view.LineHeight());
    EXPECT_NEAR(local.x(), DecodeView::kLeftMargin + 3 * view.CharWidth(), 1);
    EXPECT_EQ(rect.height(), view.LineHeight());
    EXPECT_EQ(Text()->offsetAtPoint(rect.center()), lineStart + 3);
    EXPECT_EQ(Text()->offsetAtPoint(view.viewport()->mapToGlobal(QPoint(-5, 5))), -1);
    // Brought into sight when asked.
    Text()->scrollToSubstring(static_cast<int>(view.Text().LineStart(80)), 0);
    EXPECT_LE(view.FirstVisibleLine(), 80u);
    EXPECT_GT(view.FirstVisibleLine() + view.VisibleLineCount(), 80u);
}

// A decode too long for one request comes in parts; the view never builds it whole.
TEST_F(DecodeViewAccessibleTest, ALongRequestIsCutToItsBound) {
    const std::string line(98, 'x');
    std::string bytes;
    while (bytes.size() <= DecodeViewAccessible::kMaxCharacters + 1000) bytes += line + "\r\n";
    Load(bytes, {});
    EXPECT_EQ(Text()->characterCount(), static_cast<int>(bytes.size()));
    EXPECT_EQ(Text()->text(0, -1).size(), DecodeViewAccessible::kMaxCharacters);
    EXPECT_EQ(Text()->text(100, 300), Text()->text(0, -1).mid(100, 200));
}

// Beyond the int range (shown here with a small window) the offsets count from a window
// around the caret, which stays while the caret moves within it.
TEST_F(DecodeViewAccessibleTest, ATextLongerThanTheWindowIsOfferedAroundTheCaret) {
    std::string bytes;
    for (int i = 0; i < 200; ++i) bytes += "line " + std::to_string(1000 + i) + "\r\n";  // 11 each
    Load(bytes);
    Announcer().SetWindow(400);
    EXPECT_EQ(Announcer().Base(), 0u);
    EXPECT_EQ(Text()->characterCount(), 400);
    view.SetSelection(1650, 1650);
    const std::uint64_t base = Announcer().Base();
    EXPECT_GT(base, 1250u);
    EXPECT_LE(base, 1650u);
    EXPECT_NE(bytes.substr(base - 1, 2), "\r\n");  // never between CR and LF
    EXPECT_EQ(Text()->cursorPosition(), static_cast<int>(1650 - base));
    EXPECT_EQ(Text()->text(0, 11), QString::fromLatin1(bytes.substr(base, 11).c_str()));
    if (announcing) {
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.back().type, QAccessible::TextCaretMoved);
        EXPECT_EQ(heard.back().position, static_cast<int>(1650 - base));
    }
    // A line from its offsets, as a screen reader reads on.
    const Unit line = At(Text()->cursorPosition(), QAccessible::LineBoundary);
    EXPECT_EQ(line.text, QString::fromLatin1("line 1150\r\n"));
    // Moving within the window keeps the offsets.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(Announcer().Base(), base);
    // Setting a position from assistive technology, to the window's end.
    Text()->setCursorPosition(Text()->characterCount());
    EXPECT_EQ(view.CaretPosition(), std::min<std::uint64_t>(base + 400, bytes.size()));
    view.SetSelection(bytes.size(), bytes.size());
    EXPECT_EQ(Announcer().Base() + Text()->characterCount(), bytes.size());
}

}  // namespace
}  // namespace linkscribe
