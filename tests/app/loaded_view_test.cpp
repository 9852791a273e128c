// A decoded file in the main window's view: saving, find, printing and editing see one line
// per decoded line and every byte, at the byte positions of the file.
#include <QCheckBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "app/view_text.h"
#include "app/window_fixture.h"
#include "common/file_kind.h"
#include "dialogs/find_dialog.h"
#include "qt/qt_text.h"
#include "support/pdf_text.h"
#include "text/rtf_writer.h"

namespace linkscribe::test {
namespace {

// A selection: its start and end.
using Span = std::pair<std::uint64_t, std::uint64_t>;

constexpr int kLines = 150;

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
        LineIndex index;
        index.Append(bytes);
        const std::string path = program.Write("temp.dat", bytes);
        form->View()->LoadDecodedFile(path, std::move(index), IdAt(path));
    }
    std::string SavedAs(const std::string& name) {
        prompts.saveAnswers = {QString::fromStdString(program.File(name))};
        form->FileSaveAs();
        WaitForJob(*form);
        return ReadFileBytes(program.File(name));
    }
    std::string Rtf(const std::string& bytes) const {
        const QFont font = form->View()->font();
        return WriteRtf(bytes, RtfFont{QStringToText(font.family()), font.pointSize()});
    }
    // Find Next in the find dialog; the selection it leaves.
    Span FindNext(const QString& text, bool wholeWord) {
        form->ShowFind();
        auto* dialog = form->findChild<FindDialog*>("FindDialog1");
        Child<QLineEdit>(*dialog, "FindText")->setText(text);
        Child<QCheckBox>(*dialog, "WholeWord")->setChecked(wholeWord);
        Child<QPushButton>(*dialog, "FindNextButton")->click();
        return {form->View()->SelectionStart(), form->View()->SelectionEnd()};
    }
    std::uint64_t PositionOf(const std::string& text) const { return ViewBytes(*form).find(text); }

    std::unique_ptr<MainWindow> form;
};

TEST_F(LoadedViewTest, SavesEveryByteAndShowsEveryLine) {
    const std::string bytes = DecodedFile(true);
    Load(bytes);
    EXPECT_EQ(ViewBytes(*form), bytes);
    EXPECT_EQ(form->View()->Text().LineCount(), static_cast<std::uint64_t>(kLines) + 1);
    EXPECT_EQ(SavedAs("saved.rtf"), Rtf(bytes));
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(LoadedViewTest, FindSelectsHitsAtTheirBytePositionsAndShowsThemInTheMiddle) {
    Load(DecodedFile(true));
    form->resize(600, 500);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    const std::uint64_t at = PositionOf("L70 ");
    EXPECT_EQ(FindNext("L70", true), Span(at, at + 3));
    // The hit's line stands in the middle of the view, not at its edge.
    DecodeView& view = *form->View();
    const std::uint64_t line = view.Text().LineOf(at);
    EXPECT_EQ(view.FirstVisibleLine(),
              line - static_cast<std::uint64_t>(view.VisibleLineCount() / 2));
    // Behind line 100, whose lone CR and LF are symbols, not line breaks.
    const std::uint64_t next = PositionOf("L101 ");
    EXPECT_EQ(FindNext("L101", true), Span(next, next + 4));
    EXPECT_EQ(FindNext("L7", true), Span(next, next + 4));  // no whole word left
    EXPECT_EQ(
        prompts.informations,
        std::vector<QString>{" 'L7' was not found between the cursor and the end of the text."});
    // A line break is CR LF to the search, never a character of its own.
    Load(DecodedFile(false));
    EXPECT_EQ(FindNext("?", false), Span(0, 0));
    EXPECT_EQ(prompts.informations.size(), 2u);
}

TEST_F(LoadedViewTest, PrintsOneLineForEveryLine) {
    const std::string bytes = DecodedFile(false);
    Load(bytes);
    const std::string pdf = program.File("view.pdf");
    prompts.printAnswer = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    form->FilePrint();
    WaitForJob(*form);
    ASSERT_TRUE(prompts.errors.empty());
    // Every page's header, then its lines.
    const QRegularExpression header("^Untitled +page (\\d+) of (\\d+)$");
    QStringList printed;
    int headers = 0;
    for (const QString& line : PdfText(pdf).split('\n')) {
        const QString trimmed = QString(line).remove('\f').trimmed();
        if (header.match(trimmed).hasMatch()) {
            ++headers;
        } else if (!trimmed.isEmpty()) {
            printed.append(trimmed);
        }
    }
    EXPECT_GT(headers, 1);
    EXPECT_EQ(printed, LinesOf(bytes));
}

TEST_F(LoadedViewTest, EnterInsertsALineThatFindSaveAndPrintSee) {
    const std::string bytes = DecodedFile(true);
    Load(bytes);
    DecodeView& view = *form->View();
    view.SetSelection(PositionOf("L10 "), PositionOf("L10 "));
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClicks(&view, "new");

    std::string edited = bytes;
    edited.insert(edited.find("L10 "), "\r\nnew");
    EXPECT_EQ(ViewBytes(*form), edited);
    EXPECT_EQ(view.Text().LineCount(), static_cast<std::uint64_t>(kLines) + 2);
    view.SetSelection(0, 0);
    const std::uint64_t at = PositionOf("newL10");
    EXPECT_EQ(FindNext("newL10", true), Span(at, at + 6));
    // A line further on moves by the new line break and the typed text.
    EXPECT_EQ(FindNext("L120", true).first, bytes.find("L120 ") + 5);
    EXPECT_EQ(SavedAs("edited.rtf"), Rtf(edited));
}

// A large decode saved beside the window: while the worker writes, the window's timers run,
// the text takes no edits, Esc is Cancel and what starts another job waits; at the end the
// status bar gives the size, and the window is as before (Esc Exit again after its grace).
TEST_F(LoadedViewTest, ALargeSaveRunsBesideTheWindow) {
    std::string bytes;
    bytes.reserve(48u << 20);
    for (int i = 0; bytes.size() < (40u << 20); ++i) {
        bytes += "_____[ " + std::to_string(i) + " ]___ 00 01 02 03 04 05 06 07 08 09 0a 0b\r\n";
    }
    Load(bytes);
    const std::string saved = program.File("large.rtf");
    prompts.saveAnswers = {QString::fromStdString(saved)};
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    form->SetEscapeGrace(20);
    form->FileSaveAs();
    Document& document = form->CurrentDocument();
    ASSERT_TRUE(document.Busy());
    auto* status = Child<QStatusBar>(*form, "StatusBar");
    EXPECT_EQ(status->currentMessage(), "Saving 'large.rtf'...");
    EXPECT_TRUE(form->View()->IsReadOnly());
    for (const char* name :
         {"ffnen1", "Speichern1", "Speichernunter1", "Drucken1", "PrintPreview"}) {
        EXPECT_FALSE(Child<QAction>(*form, name)->isEnabled()) << name;
    }
    EXPECT_TRUE(Child<QPushButton>(*form, "CancelConversionButton")->isEnabled());
    EXPECT_EQ(Child<QAction>(*form, "CancelConversion")->shortcut(), QKeySequence(Qt::Key_Escape));
    WaitForJob(*form);
    timer.stop();
    EXPECT_GT(ticks, 0);  // the GUI thread's loop went on while the worker wrote
    EXPECT_TRUE(prompts.errors.empty());
    const std::string rtf = Rtf(bytes);
    EXPECT_EQ(ReadFileBytes(saved), rtf);
    char size[32];
    std::snprintf(size, sizeof size, "%.1f MB", static_cast<double>(rtf.size()) / 1e6);
    EXPECT_EQ(status->currentMessage(), QString("Saved 'large.rtf' (%1)").arg(size));
    EXPECT_FALSE(form->View()->IsReadOnly());
    EXPECT_TRUE(Child<QAction>(*form, "Speichern1")->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return Child<QAction>(*form, "Beenden1")->shortcut() == QKeySequence(Qt::Key_Escape);
    }));
    EXPECT_EQ(Child<QProgressBar>(*form, "ProgressBar")->value(), 0);
    EXPECT_EQ(form->windowTitle(), "large.rtf  -  LinkScribe");
}

}  // namespace
}  // namespace linkscribe::test
