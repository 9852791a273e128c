/*
 * Drives a DecodeView with key, mouse and focus events and checks its caret, selection, scrolling,
 * bytes, signals and output. The fixture writes bytes to a file, loads it in 16-byte blocks and
 * shows the view; a test then sends input and compares byte offsets, where a CR LF line break
 * counts as two. Editing tests change a plain std::string by hand alongside the view to get the
 * expected bytes. Saved RTF is compared with WriteRtf of the same bytes, printed pages with the
 * text taken from the PDF. Steps within a test depend on their order, since caret, undo steps and
 * clipboard carry over.
 */
#include "app/decode_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <fstream>

#include "app/view_text.h"
#include "common/io_error.h"
#include "qt/qt_text.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"
#include "text/rtf_writer.h"

namespace linkscribe {
namespace {

// Blocks far smaller than the document, so every step reads across blocks.
constexpr FileBlocks::Options kSmallBlocks{.blockSize = 16, .cachedBlocks = 2};

// A line takes 10 bytes plus its digits, so Lines(3) has 33 bytes and Lines(300) has 3790, sizes
// that error texts below spell out. The text ends in a line break, so the view counts one more,
// empty line: 501 for Lines(500).
std::string Lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + " ab\r\n";
    return text;
}

// Reads the bytes as they stand after edits, not the file, so a test can compare them with a
// string that holds zero and control bytes too.
std::string All(const DecodeView& view) {
    return view.Text().Read(0, view.Text().Size());
}

class DecodeViewTest : public testing::Test {
  protected:
    // The fixed size keeps the visible lines few, so that documents of some hundred lines must
    // scroll. How many fit depends on the font, which is why tests ask VisibleLineCount instead of
    // assuming a number.
    void Load(const std::string& bytes) {
        path = dir.Write("temp.dat", bytes);
        view.Load(path, kSmallBlocks);
        view.resize(400, 200);
        view.show();
        view.setFocus();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(&view, key, modifiers);
    }
    // Typed characters as the keyboard sends them, Windows-1252 letters too.
    void Type(const char* text) {
        // The key code is Key_unknown for each character, so the view can take the letter only
        // from the event's text. sendEvent returns after the view has handled the press, so no
        // waiting is needed.
        for (const QChar c : TextToQString(text)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&view, &press);
        }
    }
    std::string SelectedBytes() const {
        // Read takes an offset and a length, not two offsets, hence the subtraction.
        return view.Text().Read(view.SelectionStart(), view.SelectionEnd() - view.SelectionStart());
    }
    // Declared before the view and therefore destroyed after it, so the folder object outlives the
    // view that reads a file in it.
    test::TempDir dir;
    std::string path;
    DecodeView view;
};

TEST_F(DecodeViewTest, KeysMoveOverLinesAndNeverSplitALineBreak) {
    // Offsets: "abc" at 0, its CR LF at 3 and 4, "de" at 5, the empty line at 9, "fghij" at 11,
    // the end at 16.
    Load("abc\r\nde\r\n\r\nfghij");
    Key(Qt::Key_End);
    EXPECT_EQ(view.CaretPosition(), 3u);
    Key(Qt::Key_Right);  // over the CR LF at once
    EXPECT_EQ(view.CaretPosition(), 5u);
    Key(Qt::Key_Left);
    EXPECT_EQ(view.CaretPosition(), 3u);
    Key(Qt::Key_Down);  // column 3 kept as the goal through the short lines
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(view.CaretPosition(), 14u);
    // The three Downs ended at 11 + 3 = 14, so selecting back to the line start gives bytes 11 to
    // 14. The anchor stays at 14 for the next, longer selection.
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(SelectedBytes(), "fgh");
    Key(Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.SelectionStart(), 0u);
    Key(Qt::Key_Right);  // collapses to the selection's end
    EXPECT_EQ(view.CaretPosition(), 14u);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.CaretPosition(), 16u);
    view.SetSelection(4, 4);  // between CR and LF: moves behind the LF
    EXPECT_EQ(view.CaretPosition(), 5u);
}

// Uses a window of its own because the fixture's view has no parent whose shortcuts could compete
// for the keys. Nothing is loaded, so typing also has to work on an empty document.
TEST(DecodeViewKeysTest, EditingKeysGoToTheViewBeforeTheWindowsShortcuts) {
    QWidget window;
    auto* view = new DecodeView(&window);
    int triggered = 0;
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_A),
                                    QKeySequence(Qt::Key_F2), QKeySequence(Qt::Key_Escape)}) {
        auto* action = new QAction(&window);
        action->setShortcut(key);
        // The lambda counts for all four actions together, so the totals show only how many keys
        // reached the window, not which.
        QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
        window.addAction(action);
    }
    window.show();
    view->setFocus();
    // Qt matches such shortcuts against the active window, so without this wait the zero count
    // below would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(view, Qt::Key_A);
    QTest::keyClick(view, Qt::Key_Left);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(triggered, 0);
    // The typed letter is deleted again and the size is back to 0, yet the view still counts as
    // modified: edits decide, not a comparison of the contents.
    EXPECT_TRUE(view->IsModified());
    EXPECT_EQ(view->Text().Size(), 0u);
    QTest::keyClick(view, Qt::Key_F2);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(triggered, 2);  // the window's own keys stay the window's
}

TEST_F(DecodeViewTest, CtrlArrowsMoveByWordsWithinALine) {
    Load("ab, c\xe4\xdf d\r\nef");
    // Going right stops at word ends: 2 after "ab", 7 after the second word, whose bytes E4 and DF
    // count as letters, 9 after "d". The line end is a stop of its own, so 11 is reached only by
    // the next press. At 13, the end, a further press does nothing.
    const std::uint64_t stops[] = {2, 7, 9, 11, 13, 13};
    for (std::uint64_t stop : stops) {
        Key(Qt::Key_Right, Qt::ControlModifier);
        EXPECT_EQ(view.CaretPosition(), stop);
    }
    // Going left stops at word starts instead, so 8 and 4 replace 7 and 2. The line break is again
    // a separate step, from 11 to 9.
    const std::uint64_t back[] = {11, 9, 8, 4, 0, 0};
    for (std::uint64_t stop : back) {
        Key(Qt::Key_Left, Qt::ControlModifier);
        EXPECT_EQ(view.CaretPosition(), stop);
    }
    Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(SelectedBytes(), "ab");
}

TEST_F(DecodeViewTest, PageDownCtrlEndAndScrollBarsOverALongDocument) {
    Load(Lines(500));
    const int page = view.VisibleLineCount();
    ASSERT_GT(page, 3);
    // The last scroll position puts the final line at the bottom: 501 lines less the visible ones.
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 501 - page);
    Key(Qt::Key_PageDown);
    EXPECT_EQ(view.Text().LineOf(view.CaretPosition()), static_cast<std::uint64_t>(page));
    EXPECT_EQ(view.FirstVisibleLine(), static_cast<std::uint64_t>(page));
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.CaretPosition(), view.Text().Size());
    EXPECT_EQ(view.FirstVisibleLine(), static_cast<std::uint64_t>(501 - page));
    Key(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(view.Text().LineOf(view.SelectionStart()), static_cast<std::uint64_t>(500 - page));
}

// A frame chosen elsewhere (a list of frames) brings its header line to the top.
TEST_F(DecodeViewTest, ScrollToLineShowsALineAtTheTopAndLeavesTheCaret) {
    Load(Lines(500));
    view.SetSelection(7, 7);
    view.ScrollToLine(250);
    EXPECT_EQ(view.FirstVisibleLine(), 250u);
    EXPECT_EQ(view.CaretPosition(), 7u);
    view.ScrollToLine(10000);  // as far as the end allows
    EXPECT_EQ(view.FirstVisibleLine(), static_cast<std::uint64_t>(501 - view.VisibleLineCount()));
}

// While a conversion runs the view can be read, moved through and copied from, not changed.
TEST_F(DecodeViewTest, ReadOnlyKeepsTheTextAndTheUndoSteps) {
    const std::string text = Lines(40);
    Load(text);
    // One typed letter before the lock gives the view an undo step that Ctrl+Z could wrongly use
    // up while read-only.
    Key(Qt::Key_End, Qt::ControlModifier);
    Type("x");
    view.SetReadOnly(true);
    Type("abc");
    Key(Qt::Key_Return);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    Key(Qt::Key_Z, Qt::ControlModifier);
    view.SetSelection(0, 4);
    Key(Qt::Key_X, Qt::ControlModifier);
    // Cleared after the cut, so that "line" can only have come from the copy. It also leaves text
    // on the clipboard for the paste that must be refused.
    QApplication::clipboard()->clear();
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "line");
    Key(Qt::Key_V, Qt::ControlModifier);
    view.InsertText("y");
    EXPECT_EQ(All(view), text + "x");
    Key(Qt::Key_PageDown);
    EXPECT_GT(view.FirstVisibleLine(), 0u);
    view.SetReadOnly(false);
    Key(Qt::Key_Z, Qt::ControlModifier);  // the typing before is still one undo step
    EXPECT_EQ(All(view), text);
}

TEST_F(DecodeViewTest, TypingDeletingAndUndoAsOneStepPerGroup) {
    Load(Lines(40));
    QSignalSpy modified(&view, &DecodeView::modificationChanged);
    std::string expected = Lines(40);
    Key(Qt::Key_End, Qt::ControlModifier);
    // The letters, the Return and the "z" count as one group, although the line break comes
    // between them.
    Type("x\xe9y");
    Key(Qt::Key_Return);
    Type("z");
    expected += "x\xe9y\r\nz";
    EXPECT_EQ(All(view), expected);
    ASSERT_EQ(modified.count(), 1);
    EXPECT_TRUE(view.IsModified());
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);  // the line break: both bytes
    // One byte for "z" and two for the CR LF.
    expected.resize(expected.size() - 3);
    EXPECT_EQ(All(view), expected);
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Delete);
    Key(Qt::Key_End);
    // The caret moves between the two Deletes, which makes them separate undo steps.
    Key(Qt::Key_Delete);  // joins the first two lines
    expected.erase(0, 1);
    expected.erase(expected.find("\r\n"), 2);
    EXPECT_EQ(All(view), expected);

    // Undo: the join, the Delete, the Backspaces, the typing; then all again by Redo.
    for (int i = 0; i < 4; ++i) Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(All(view), Lines(40));
    EXPECT_FALSE(view.IsModified());
    // The signal came once as the text became modified and once as undo reached the unmodified
    // state, not at each edit.
    EXPECT_EQ(modified.count(), 2);
    EXPECT_EQ(view.CaretPosition(), Lines(40).size());  // where the typing began
    Key(Qt::Key_Y, Qt::ControlModifier);
    // Ctrl+Shift+Z redoes just as Ctrl+Y does, so these four keys bring back the four steps.
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(All(view), expected);

    // Typing over a selection replaces it in one step.
    view.SetSelection(0, 4);
    Type("L");
    EXPECT_EQ(All(view).substr(0, 4), "L0 a");
    view.SetModified(false);
    EXPECT_FALSE(view.IsModified());
    EXPECT_EQ(modified.back().at(0).toBool(), false);
}

TEST_F(DecodeViewTest, CopyCutAndPasteMapThroughWindows1252) {
    const std::string original = "a\xe4\x80\x01\tb\r\ncd\r\n";
    Load(original);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    // Control bytes as their symbols, line breaks as '\n', as the old view copied them.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf16(u"a\u00e4\u20ac\u2401\tb\ncd\n"));
    // CR LF and a lone LF must both arrive as CR LF, the euro sign as byte 80 and the symbol for
    // NUL as byte 0.
    QApplication::clipboard()->setText(QString::fromUtf16(u"x\u20ac\r\ny\nz\u2400"));
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    // The length is given because the literal holds a zero byte, at which a string built without
    // it would end.
    EXPECT_EQ(All(view), original + std::string("x\x80\r\ny\r\nz\0", 9));
    view.SetSelection(0, 2);
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf16(u"a\u00e4"));
    EXPECT_EQ(All(view).substr(0, 3), "\x80\x01\t");
    Key(Qt::Key_Z, Qt::ControlModifier);
    // The first undo takes back the cut, the second the paste.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(All(view), original);
}

TEST_F(DecodeViewTest, MouseSetsTheCaretAndShiftOrDragSelects) {
    Load("abcdef\r\nghijkl\r\n");
    const QFontMetricsF metrics(view.font());
    // Turns a column and line into a pixel: 2 pixels of left margin, the width of 'M' for each
    // column, and half a line down to hit the middle. This holds only for a fixed-pitch font.
    const auto at = [&](int column, int line) {
        return QPoint(2 + static_cast<int>(metrics.horizontalAdvance('M') * column),
                      static_cast<int>(metrics.height() * line + metrics.height() / 2));
    };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(2, 0));
    EXPECT_EQ(view.CaretPosition(), 2u);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, at(3, 1));
    EXPECT_EQ(SelectedBytes(), "cdef\r\nghi");
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at(1, 1));
    EXPECT_EQ(SelectedBytes(), "ghijkl");
}

TEST_F(DecodeViewTest, DraggingBelowTheViewScrollsAndSelectsOn) {
    Load(Lines(200));
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    const QPoint below(20, view.viewport()->height() + 30);
    // Built by hand to carry the left button as held during the move, which is what makes it a
    // drag. The point lies 30 pixels below the viewport.
    QMouseEvent move(QEvent::MouseMove, QPointF(below),
                     view.viewport()->mapToGlobal(QPointF(below)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    const std::uint64_t first = view.FirstVisibleLine();
    EXPECT_GT(first, 0u);
    // While the button is held the view goes on scrolling without further mouse moves.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.FirstVisibleLine() > first + 2; }, 5000));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, below);
    EXPECT_EQ(view.SelectionStart(), 0u);
    EXPECT_GT(view.Text().LineOf(view.SelectionEnd()), first + 2);
}

TEST_F(DecodeViewTest, FindStepsThroughHitsAndCentresThem) {
    std::string text = Lines(300);
    text += "ISDN ab\r\ncd\r\n";
    text += Lines(100);
    Load(text);
    // Counts from 1, so it is one more than the selection's byte offset.
    const auto hit = [&] { return static_cast<std::int64_t>(view.SelectionStart()) + 1; };
    ASSERT_TRUE(view.FindNext({}, QStringLiteral("isdn")));
    EXPECT_EQ(hit(), static_cast<std::int64_t>(Lines(300).size()) + 1);
    EXPECT_EQ(view.CaretPosition(), view.SelectionEnd());
    const std::uint64_t line = 300;
    EXPECT_EQ(view.FirstVisibleLine(),
              line - static_cast<std::uint64_t>(view.VisibleLineCount() / 2));
    EXPECT_FALSE(view.FindNext({.matchCase = true}, QStringLiteral("isdn")));
    EXPECT_EQ(hit(), static_cast<std::int64_t>(Lines(300).size()) + 1);  // unchanged
    // Whole word across the line break; the hit "cd" of "ab", CR LF, "cd".
    ASSERT_TRUE(view.FindNext({.wholeWord = true}, QStringLiteral("cd")));
    // "ISDN ab" and its CR LF take 9 bytes, so "cd" starts 9 bytes after the first 300 lines.
    EXPECT_EQ(view.SelectionStart(), Lines(300).size() + 9);
    EXPECT_FALSE(view.FindNext({}, QStringLiteral("ISDN")));  // never wraps
    view.SetSelection(0, 0);
    ASSERT_TRUE(view.FindNext({.wholeWord = true}, QStringLiteral("ab")));
    EXPECT_EQ(view.SelectionStart(), 7u);
    // An edit is searched at once.
    Key(Qt::Key_Home, Qt::ControlModifier);
    Type("zz ");
    view.SetSelection(0, 0);
    ASSERT_TRUE(view.FindNext({}, QStringLiteral("z l")));
    EXPECT_EQ(view.SelectionStart(), 1u);
}

// The RTF the earlier plain-text view saved was WriteRtf of its bytes; the pieces, read in
// blocks far smaller than the text, give the same bytes, edited or not.
TEST_F(DecodeViewTest, SavesTheRtfOfItsBytesEditedOrNot) {
    // Backslash and braces are RTF's own syntax and must be escaped. Bytes above 7F, control bytes
    // and a zero byte, added separately because a literal would need its length for it, cover the
    // other cases.
    const std::string original = std::string("ab\\{x}\r\n\xe4\xff\x7f\x80\x01\tq\r\n\r", 17) +
                                 std::string(1, '\0') + "\n\r\n" + Lines(20);
    Load(original);
    const auto rtf = [&](const std::string& bytes) {
        return WriteRtf(bytes, {QStringToText(view.font().family()), view.font().pointSize()});
    };
    view.SaveAsRtf(dir.File("unedited.rtf"));
    EXPECT_EQ(test::ReadFileBytes(dir.File("unedited.rtf")), rtf(original));

    view.SetSelection(3, 3);
    Type("\xe9}");
    Key(Qt::Key_Return);
    view.SetSelection(30, 40);
    Key(Qt::Key_Delete);
    Key(Qt::Key_End, Qt::ControlModifier);
    Type("end\\");
    const std::string edited = All(view);
    ASSERT_NE(edited, original);
    view.SaveAsRtf(dir.File("edited.rtf"));
    EXPECT_EQ(test::ReadFileBytes(dir.File("edited.rtf")), rtf(edited));
}

TEST_F(DecodeViewTest, ShortenedFileGivesOneMessageAndAFailedSaveKeepsTheOldFile) {
    Load(Lines(300));
    QSignalSpy failed(&view, &DecodeView::readFailed);
    const std::string saved = dir.Write("saved.rtf", "earlier");
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << "line 0"; }
    Key(Qt::Key_End, Qt::ControlModifier);
    view.viewport()->grab();  // paints now
    Key(Qt::Key_PageUp);
    view.viewport()->grab();  // paints now
    // Two paints and two moves met the shortened file, but the message came only once.
    ASSERT_EQ(failed.count(), 1);
    const QString message = QStringLiteral("Cannot read file '") + QString::fromStdString(path) +
                            QStringLiteral(
                                "': it shrank from 3790 to 6 bytes while shown; another "
                                "program changed or truncated it");
    EXPECT_EQ(failed.front().at(0).toString().toStdString(), message.toStdString());
    try {
        // Unlike painting, saving throws the error to its caller, with the same text. The signal
        // count checked at the end shows that it is not also signalled.
        view.SaveAsRtf(saved);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.what(), message.toStdString());
    }
    EXPECT_EQ(test::ReadFileBytes(saved), "earlier");
    EXPECT_FALSE(view.FindNext({}, QStringLiteral("line 299")));
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(DecodeViewTest, ShortenedFileIsReportedWhenTheViewTakesTheFocus) {
    Load(Lines(3));
    QSignalSpy failed(&view, &DecodeView::readFailed);
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << "line"; }
    // The event alone must trigger the check, as no key or paint is requested after the file was
    // cut from 33 to 4 bytes.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&view, &focusIn);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.front().at(0).toString().toStdString(),
              "Cannot read file '" + path +
                  "': it shrank from 33 to 4 bytes while shown; another program changed or "
                  "truncated it");
}

TEST_F(DecodeViewTest, DeletedFileKeepsItsTextShownAndSaved) {
    const std::string text = Lines(50);
    Load(text);
    QSignalSpy failed(&view, &DecodeView::readFailed);
    // The blocks kept in memory hold 32 of the 590 bytes, so what is found and saved below cannot
    // come from them alone.
    std::remove(path.c_str());
    Key(Qt::Key_End, Qt::ControlModifier);
    view.viewport()->grab();
    view.SetSelection(0, 0);
    ASSERT_TRUE(view.FindNext({}, QStringLiteral("line 49 ")));
    view.SaveAsRtf(dir.File("saved.rtf"));
    EXPECT_EQ(test::ReadFileBytes(dir.File("saved.rtf")),
              WriteRtf(text, {QStringToText(view.font().family()), view.font().pointSize()}));
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(DecodeViewTest, PrintsEveryLineAsShownOnPages) {
    const std::string bytes = std::string("tab\there \x01 \xe4\r\n\r\n", 16) + Lines(150);
    Load(bytes);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.File("pieces.pdf")));
    printer.setResolution(72);
    view.Print(printer, QStringLiteral("job"));
    const QString printed = test::PdfText(dir.File("pieces.pdf"));
    // In the extracted text a form feed marks a page, so this makes sure that the lines really
    // spread over several pages.
    EXPECT_GE(printed.count(u'\f'), 3);
    QStringList lines;
    for (const QString& line : printed.split('\n')) {
        // A form feed can stand in front of a page's first line, so it is removed before the
        // comparison.
        const QString trimmed = QString(line).remove('\f').trimmed();
        if (!trimmed.isEmpty()) lines.append(trimmed);
    }
    // The tab a blank, the control byte in its column (its symbol where a font has one); the
    // empty line leaves no text. Every page begins with its header.
    lines.removeIf([](const QString& line) { return line.startsWith("job "); });
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.front().startsWith("tab here ")) << lines.front().toStdString();
    EXPECT_TRUE(lines.front().endsWith(QString::fromUtf16(u" \u00e4")));
    QStringList expected;
    for (int i = 0; i < 150; ++i) expected.append("line " + QString::number(i) + " ab");
    // The first entry is the tab line, checked above. The other 150 must match in number and
    // order, so a line lost or doubled at a page break would show here.
    EXPECT_EQ(lines.mid(1), expected);
}

}  // namespace
}  // namespace linkscribe
