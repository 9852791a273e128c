// The main window's find, print, Customize, first-paint, help and About handlers, driven
// through the fake prompts.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>
#include <filesystem>

#include "app/window_fixture.h"
#include "common/language_file.h"
#include "dialogs/about_box.h"
#include "dialogs/find_dialog.h"
#include "dialogs/help_window.h"
#include "dialogs/startup_dialog.h"
#include "support/pdf_text.h"
#include "support/system_messages.h"

namespace linkscribe::test {
namespace {

// A selection: its start and end.
using Span = std::pair<std::uint64_t, std::uint64_t>;

// Every language text N reads "T<N>".
std::string NumberedLanguageFile() {
    std::string file;
    // The number comes from the enum value and the line order from the list, so a "T31" seen in a
    // test leads straight to the language text behind it.
    for (LanguageText text : kLanguageLineTexts) {
        file += "T" + std::to_string(static_cast<int>(text)) + "\r\n";
    }
    return file;
}

// Runs the pdfinfo tool, which must be installed, and picks the title out of its output. A
// document without a title line and one with an empty title both give an empty string.
QString PdfTitle(const std::string& pdf) {
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(pdf)});
    EXPECT_TRUE(info.waitForFinished(30000));
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        // Skips the six characters of "Title:" and trims the padding that pdfinfo puts before the
        // value.
        if (line.startsWith("Title:")) return line.mid(6).trimmed();
    }
    return {};
}

// Adds a numbered language file to the program folder and keeps the tool windows that the main
// window uses. They are fixture members and the main window gets plain pointers to them, so they
// outlive a window held in a test body.
class ToolsWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        program.Write("ISDNlanguage.txt", NumberedLanguageFile());
    }
    // The tool windows are handed over after the start, so Help, Info and Customize can be used
    // only on a window made here, not on one from plain Start.
    std::unique_ptr<MainWindow> StartWithTools(std::vector<std::string> more = {}) {
        auto form = StartInProgramFolder(std::move(more));
        form->SetToolWindows(&about, &help, &startUp);
        return form;
    }
    // Opens Find through the window's own handler and looks the dialog up among the window's
    // children, as the window is what creates it.
    FindDialog* OpenFind(MainWindow& form, const QString& text) {
        form.ShowFind();
        auto* dialog = form.findChild<FindDialog*>("FindDialog1");
        EXPECT_NE(dialog, nullptr);
        Child<QLineEdit>(*dialog, "FindText")->setText(text);
        return dialog;
    }
    static Span Selection(MainWindow& form) {
        return {form.View()->SelectionStart(), form.View()->SelectionEnd()};
    }
    // Puts the cursor back to the start after inserting, since Find searches on from the selection
    // and would otherwise begin behind the text.
    static void Show(MainWindow& form, const QString& text) {
        form.View()->InsertText(text);
        form.View()->SetSelection(0, 0);
    }

    AboutBox about;
    // Built with the fixture's prompts, so questions and errors from these windows are recorded in
    // the same place as the main window's.
    HelpWindow help{prompts};
    StartupDialog startUp{prompts};
};

TEST_F(ToolsWindowTest, FindNextStepsThroughTheViewThenReportsNoHit) {
    auto form = StartWithTools();
    Show(*form, "aaaa\nxaa");
    FindDialog* dialog = OpenFind(*form, "aa");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());

    // Each search goes on from the end of the last hit, so the overlapping match at 1 is not
    // found. The line break counts as positions 4 and 5, which puts the x at 6 and the last hit at
    // 7 to 9.
    const Span steps[] = {{0, 2}, {2, 4}, {7, 9}};
    for (const auto& expected : steps) {
        Child<QPushButton>(*dialog, "FindNextButton")->click();
        EXPECT_EQ(Selection(*form), expected);
    }
    EXPECT_TRUE(prompts.informations.empty());
    Child<QPushButton>(*dialog, "FindNextButton")->click();
    // The searched text in quotes, followed by language text 31.
    EXPECT_EQ(prompts.informations, std::vector<QString>{" 'aa' T31"});
    EXPECT_EQ(Selection(*form), Span(7, 9));  // left as it was
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ToolsWindowTest, FindUsesTheOptionsAndTheLineBreakPositions) {
    auto form = StartWithTools();
    Show(*form, "ISDN isdnx\nisdn");
    FindDialog* dialog = OpenFind(*form, "isdn");
    // Each option rules out one earlier match: the case rules out "ISDN" at 0, and the whole word
    // rules out the start of "isdnx" at 5. That leaves the word on the second line.
    Child<QCheckBox>(*dialog, "MatchCase")->setChecked(true);
    Child<QCheckBox>(*dialog, "WholeWord")->setChecked(true);
    Child<QPushButton>(*dialog, "FindNextButton")->click();
    EXPECT_EQ(Selection(*form), Span(12, 16));  // CR LF: two positions
    // The dialog is made once and keeps its text and options.
    dialog->close();
    form->ShowFind();
    EXPECT_EQ(form->findChildren<FindDialog*>().size(), 1);
    EXPECT_EQ(dialog->FindText(), "isdn");
    EXPECT_TRUE(dialog->Options().matchCase);
}

TEST_F(ToolsWindowTest, PrintTitlesTheJobWithTheTracePathAndCancelPrintsNothing) {
    auto form = StartWithTools();
    const std::string pdf = program.File("out.pdf");
    form->FilePrint();  // cancelled
    EXPECT_EQ(prompts.printDialogs, 1);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // Plays the user in the print dialog: sends the output to a PDF file and accepts. Without such
    // an answer the fake dialog counts as cancelled, as in the first print above.
    prompts.printAnswer = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    form->FilePrint();
    // Printing goes on after FilePrint returns, so the file must not be examined before the job is
    // done.
    WaitForJob(*form);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    // No trace is open yet, so the job has no title.
    EXPECT_EQ(PdfTitle(pdf), "");

    const std::string trace = program.Write("traces/call.trc", kTwoFrameTrace);
    form->CurrentDocument().OpenAndConvert(trace);
    WaitForConversion(*form);
    // Without this, a second print that wrote nothing would leave the first file to be examined.
    std::filesystem::remove(pdf);
    form->FilePrint();
    WaitForJob(*form);
    EXPECT_EQ(PdfTitle(pdf), QString::fromStdString(trace));
    EXPECT_TRUE(prompts.errors.empty());

    form->FilePrinterSetup();
    EXPECT_EQ(prompts.printerSetupDialogs, 1);
}

// File > Print Preview paints the pages through the prompt (no modal loop), headed with the
// trace's name; its Print prints them on the worker and the status bar counts the pages.
TEST_F(ToolsWindowTest, PrintPreviewShowsThePagesAndItsPrintPrintsThem) {
    const std::string trace = program.Write("traces/call.trc", kTwoFrameTrace);
    auto form = StartWithTools({trace});
    const std::string previewPdf = program.File("preview.pdf");
    const std::string pdf = program.File("printed.pdf");
    // The pages are painted on a printer of its own while the one passed in is set to another
    // file. Preview and printout can then be checked apart.
    prompts.previewAnswer = [&](QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
        QPrinter preview;
        preview.setOutputFormat(QPrinter::PdfFormat);
        preview.setOutputFileName(QString::fromStdString(previewPdf));
        paint(preview);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;  // Print in the preview
    };
    Child<QAction>(*form, "PrintPreview")->trigger();
    EXPECT_EQ(prompts.printPreviews, 1);
    EXPECT_EQ(prompts.printDialogs, 0);  // the preview's own print dialog chose the printer
    WaitForJob(*form);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(prompts.errors.empty()) << prompts.errors.front().toStdString();
    const QString header = PdfText(previewPdf).split('\n').front();
    EXPECT_EQ(header.simplified(), "call.trc page 1 of 1");
    // The page header shows just the file name, while the job title carries the whole path.
    EXPECT_EQ(PdfTitle(pdf), QString::fromStdString(trace));
    EXPECT_EQ(Child<QStatusBar>(*form, "StatusBar")->currentMessage(), "Printed 1 page");
}

TEST_F(ToolsWindowTest, CustomizeShowsTheFileWithLanguageCaptionsAndOkWritesIt) {
    program.Write("ISDNsetup2.txt", "/d\r\n/old.trc\r\nTRUE\r\n");
    auto form = StartWithTools();
    // Queued for the Browse button: the fake file dialog returns this path instead of opening.
    prompts.existingFileAnswers = {"/new/x.trc"};
    // Runs while the dialog counts as open, in place of a user. Browse must come before OK, as OK
    // writes whatever the fields hold at that moment.
    prompts.whileShown = [&](QDialog& window) {
        ASSERT_EQ(&window, &startUp);
        EXPECT_EQ(startUp.windowTitle(), "T25");
        EXPECT_EQ(Child<QPushButton>(startUp, "OKButton")->text(), "T19");
        EXPECT_EQ(Child<QLineEdit>(startUp, "DefaultFolderEdit")->text(), "/d");
        EXPECT_EQ(Child<QLineEdit>(startUp, "DefaultTraceFileEdit")->text(), "/old.trc");
        Child<QPushButton>(startUp, "FileBrowseButton")->click();
        Child<QPushButton>(startUp, "OKButton")->click();
    };
    form->StartUpSet();
    EXPECT_EQ(prompts.modalWindows, std::vector<QDialog*>{&startUp});
    EXPECT_EQ(prompts.existingFileRequests, 1);
    // Paths from Qt's fields and dialogs are written with the native separator.
    EXPECT_EQ(ReadFileBytes(program.File("ISDNsetup2.txt")),
              Native("/d\r\n/new/x.trc\r\nTRUE\r\n"));
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(ToolsWindowTest, HelpRereadsTheFileAtEveryOpeningAndAboutOpens) {
    auto form = StartWithTools();
    QString shown;
    prompts.whileShown = [&](QDialog&) {
        shown = Child<QTextEdit>(help, "RichEdit1")->toPlainText();
    };
    form->CallHelp();
    EXPECT_EQ(prompts.errors, std::vector<QString>{"Couldn't find the help file 'ISDNHelp.rtf'!"});
    EXPECT_EQ(shown, "");

    // The file appears between two openings of the same help window, so the new text can show up
    // only if it is read again. The bold group vanishes from the plain text, and the blank after
    // it stays: "Help text".
    program.Write("ISDNHelp.rtf", "{\\rtf1 {\\b Help} text}");
    form->CallHelp();
    EXPECT_EQ(shown, "Help text");
    EXPECT_EQ(help.ProgramFolder(), program.Path());

    // Replaces the earlier callback, which looked at the help window and would tell nothing about
    // this one.
    prompts.whileShown = [&](QDialog& window) {
        EXPECT_EQ(&window, &about);
        Child<QPushButton>(about, "Button1")->click();
    };
    form->AboutClick();
    EXPECT_EQ(prompts.modalWindows.back(), &about);
    EXPECT_EQ(Child<QLabel>(about, "Label1")->text(), "LinkScribe");  // no language text reaches it
    EXPECT_EQ(Child<QLabel>(about, "ProgramFolder")->toolTip(),
              QString::fromStdString(program.Path()));
}

// The first paint, started without arguments from inside the program folder.
class FirstPaintTest : public ToolsWindowTest {
  protected:
    // The working directory belongs to the whole process, so the old one is kept for TearDown. It
    // is changed before a test starts its window, because a start without arguments looks there
    // for the program folder.
    void SetUp() override {
        ToolsWindowTest::SetUp();
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(program.Path());
        trace = program.Write("traces/call.trc", kTwoFrameTrace);
    }
    void TearDown() override { std::filesystem::current_path(previous_); }
    // The Open dialog's initial folder, as the next Open asks for it.
    QString OpenFolder(MainWindow& form) {
        // With no answer queued the dialog is cancelled, but the request is still recorded, and
        // its folder is what the test wants to know.
        form.FileOpen();  // cancelled
        return prompts.openRequests.back().folder;
    }

    std::string trace;

  private:
    std::filesystem::path previous_;
};

TEST_F(FirstPaintTest, OpensTheDefaultTraceOnlyForTrueWithoutArguments) {
    struct Case {
        const char* name;
        std::string settings;  // "@" stands for the trace's path
        std::vector<std::string> arguments;
        bool opened;
        QString folder;
    };
    // The switch must read exactly "TRUE": lower case, a trailing blank or a missing line leaves
    // the trace closed, and so does any argument, even a mere folder. Line feeds separate lines
    // only in a file without a carriage return. With one present, "/d\n@\nTRUE\r\n" is a single
    // line, and there is no second or third.
    const Case cases[] = {
        {"On", "/d\r\n@\r\nTRUE\r\n", {}, true, "/d"},
        {"LowerCase", "/d\r\n@\r\ntrue\r\n", {}, false, "/d"},
        {"TrailingBlank", "/d\r\n@\r\nTRUE \r\n", {}, false, "/d"},
        {"ShortFile", "/d\r\n@\r\n", {}, false, "/d"},
        {"PathArgumentOnly", "/d\r\n@\r\nTRUE\r\n", {"path:" + program.Path()}, false, "/d"},
        {"EmptyFolderLine", "\r\n@\r\nTRUE\r\n", {}, true, ""},
        {"LfOnly", "/d\n@\nTRUE\n", {}, true, "/d"},
        {"LfBesideACr", "/d\n@\nTRUE\r\n", {}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string settings = c.settings;
        // Puts the real path in place of the single @, which the table needs because the path is
        // known only at run time.
        settings.replace(settings.find('@'), 1, trace);
        program.Write("ISDNsetup2.txt", settings);
        prompts = FakePrompts();
        auto form = Start(c.arguments);
        // Called directly, so the test does not depend on the window being shown and painted.
        form->FormPaint();
        WaitForConversion(*form);
        EXPECT_EQ(form->CurrentDocument().TracePath(), c.opened ? trace : "");
        // A default trace that is not opened is no error: nothing is said in any of these cases.
        EXPECT_TRUE(prompts.informations.empty());
        // Converted to a string so that the characters are compared and not two pointers.
        if (c.name == std::string("LfBesideACr")) {  // one line: a CR ends it
            // The whole file without its final CR LF, hence two characters less, has become the
            // folder. The table's empty folder is not used for this case.
            EXPECT_EQ(OpenFolder(*form),
                      QString::fromStdString(settings.substr(0, settings.size() - 2)));
        } else {
            EXPECT_EQ(OpenFolder(*form), c.folder);
        }
    }
}

TEST_F(FirstPaintTest, MissingDefaultTraceIsReportedOnceByItsFileName) {
    // Language texts 40 and 39 stand around the file name, without its folder. An empty trace line
    // is reported as well, with nothing between the quotes.
    const std::pair<std::string, QString> cases[] = {
        {"/gone/lost.trc", "T40 'lost.trc' T39"},
        {"", "T40 '' T39"},
    };
    for (const auto& [line2, message] : cases) {
        program.Write("ISDNsetup2.txt", "/d\r\n" + line2 + "\r\nTRUE\r\n");
        prompts = FakePrompts();
        auto form = Start({});
        form->FormPaint();
        form->FormPaint();  // a later paint does nothing
        // Two paints, one message: comparing the whole list would show a second report.
        EXPECT_EQ(prompts.informations, std::vector<QString>{message});
        EXPECT_EQ(form->CurrentDocument().TracePath(), "");
    }
}

// No settings file is written here, unlike in the other first-paint tests. Its absence counts as
// normal, so there is no message and no trace.
TEST_F(FirstPaintTest, NoSettingsFileDoesNothing) {
    auto form = Start({});
    form->FormPaint();
    EXPECT_TRUE(prompts.NothingAsked());
    EXPECT_EQ(form->CurrentDocument().TracePath(), "");
}

}  // namespace
}  // namespace linkscribe::test
