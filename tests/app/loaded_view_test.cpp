// A decoded file as the main window loads it: many lines to a paragraph, with line separators
// between them. Saving, find, printing and editing must see one line per decoded line.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include "app/view_text.h"
#include "app/window_fixture.h"
#include "dialogs/find_dialog.h"
#include "dialogs/printing.h"
#include "dialogs/qt_text.h"
#include "text/rtf_writer.h"

namespace linkscribe::test {
namespace {

constexpr int kLines = 150;  // more than two paragraphs of the load

// "L1 decoded line" to "L150 decoded line", CR LF after each; control bytes in two lines.
std::string DecodedFile(bool withControlBytes) {
    std::string bytes;
    for (int i = 1; i <= kLines; ++i) {
        bytes += "L" + std::to_string(i) + " decoded line";
        if (withControlBytes && i == 3) {
            for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));  // no CR LF
        }
        if (withControlBytes && i == 100) bytes += std::string("\0\x1a\r\x7f\n\x81\xa0", 7);
        bytes += "\r\n";
    }
    return bytes;
}

QStringList LinesOf(const std::string& bytes) {
    QStringList lines = ViewTextFromBytes(bytes).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

class LoadedViewTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        form = StartInProgramFolder();
    }
    void Load(const std::string& bytes) {
        form->View()->LoadDecodedFile(program.Write("temp.dat", bytes));
        ASSERT_LT(form->View()->document()->blockCount(), kLines / 10);  // really joined
    }
    std::string ViewBytes() const {
        return BytesFromViewText(form->View()->document()->toRawText());
    }
    std::string SavedAs(const std::string& name) {
        prompts.saveAnswers = {QString::fromStdString(program.File(name))};
        form->FileSaveAs();
        return ReadFileBytes(program.File(name));
    }
    std::string Rtf(const std::string& bytes) const {
        const QFont font = form->View()->font();
        return WriteRtf(bytes, RtfFont{QStringToText(font.family()), font.pointSize()});
    }
    // Find Next in the find dialog; the selection it leaves.
    std::pair<int, int> FindNext(const QString& text, bool wholeWord) {
        form->ShowFind();
        auto* dialog = form->findChild<FindDialog*>("FindDialog1");
        Child<QLineEdit>(*dialog, "FindText")->setText(text);
        Child<QCheckBox>(*dialog, "WholeWord")->setChecked(wholeWord);
        Child<QPushButton>(*dialog, "FindNextButton")->click();
        const QTextCursor cursor = form->View()->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }
    // Where a text begins in the view: a line break is one position, whatever its kind.
    int ViewPositionOf(const QString& text) const {
        return static_cast<int>(form->View()->toPlainText().indexOf(text));
    }

    std::unique_ptr<MainWindow> form;
};

TEST_F(LoadedViewTest, SavesEveryByteAndShowsEveryLine) {
    const std::string bytes = DecodedFile(true);
    Load(bytes);
    QString shown = form->View()->document()->toRawText();  // keeps the no-break spaces
    shown.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
    EXPECT_EQ(shown, ViewTextFromBytes(bytes));
    EXPECT_EQ(ViewBytes(), bytes);
    EXPECT_EQ(SavedAs("saved.rtf"), Rtf(bytes));
    EXPECT_EQ(DocumentLines(*form->View()->document()), LinesOf(bytes));
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(LoadedViewTest, FindSelectsHitsBehindLineSeparatorsAtTheirViewPositions) {
    Load(DecodedFile(true));
    form->View()->moveCursor(QTextCursor::Start);
    // L70 lies inside the second paragraph; whole word, it is bounded by the LF before it.
    const int at = ViewPositionOf("L70 ");
    EXPECT_EQ(FindNext("L70", true), std::make_pair(at, at + 3));
    // Behind line 100, whose lone CR and LF are symbols, not line breaks.
    const int next = ViewPositionOf("L101 ");
    EXPECT_EQ(FindNext("L101", true), std::make_pair(next, next + 4));
    EXPECT_EQ(form->View()->textCursor().selectedText(), "L101");
    EXPECT_EQ(FindNext("L7", true), std::make_pair(next, next + 4));  // no whole word left
    EXPECT_EQ(prompts.informations.size(), 1u);
    // A line break is CR LF to the search, never a character of its own.
    Load(DecodedFile(false));
    form->View()->moveCursor(QTextCursor::Start);
    EXPECT_EQ(FindNext("?", false), std::make_pair(0, 0));
    EXPECT_EQ(prompts.informations.size(), 2u);
}

TEST_F(LoadedViewTest, PrintsOneLineForEveryLineOfAParagraph) {
    const std::string bytes = DecodedFile(false);
    Load(bytes);
    const std::string pdf = program.File("view.pdf");
    prompts.printAnswer = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    form->FilePrint();
    ASSERT_TRUE(prompts.errors.empty());
    QProcess text;
    text.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    QStringList printed;
    for (const QString& line : QString::fromUtf8(text.readAllStandardOutput()).split('\n')) {
        const QString trimmed = QString(line).remove('\f').trimmed();
        if (!trimmed.isEmpty()) printed.append(trimmed);
    }
    EXPECT_EQ(printed, LinesOf(bytes));
}

TEST_F(LoadedViewTest, EnterInsideAParagraphInsertsALine) {
    const std::string bytes = DecodedFile(true);
    Load(bytes);
    QPlainTextEdit& view = *form->View();
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(ViewPositionOf("L10 "));
    view.setTextCursor(cursor);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClicks(&view, "new");

    std::string edited = bytes;
    edited.insert(edited.find("L10 "), "\r\nnew");
    EXPECT_EQ(ViewBytes(), edited);
    EXPECT_EQ(DocumentLines(*view.document()), LinesOf(edited));
    view.moveCursor(QTextCursor::Start);
    const int at = ViewPositionOf("newL10");
    EXPECT_EQ(FindNext("newL10", true), std::make_pair(at, at + 6));
    // A line further on keeps its place: one position more for the new line break and three
    // for the typed text.
    EXPECT_EQ(FindNext("L120", true).first, ViewPositionOf("L120 "));
    EXPECT_EQ(ViewPositionOf("L120 "),
              static_cast<int>(ViewTextFromBytes(bytes).indexOf("L120 ")) + 4);
    EXPECT_EQ(SavedAs("edited.rtf"), Rtf(edited));
}

}  // namespace
}  // namespace linkscribe::test
