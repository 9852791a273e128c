// The document life: open, the save prompt, Save and Save As, Start, temp.dat, close, drops.
#include <QCheckBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <csignal>
#include <filesystem>
#ifdef __linux__
#include <sys/resource.h>
#endif

#include "app/view_text.h"
#include "app/window_fixture.h"
#include "common/paths.h"
#include "qt/qt_text.h"
#include "support/capture_files.h"
#include "support/system_messages.h"
#include "text/rtf_writer.h"

namespace linkscribe::test {
namespace {

// The tests keep paths as UTF-8 in std::string, and fromStdString decodes UTF-8, so names in
// Cyrillic or Chinese script survive the way to the prompts and compare equal there.
QString Q(const std::string& path) {
    return QString::fromStdString(path);
}

// Each test gets its own folder with one trace and a window that has not opened it yet. A test
// plays the user by queuing answers in prompts before the step that asks, and afterwards reads
// there what was asked and which errors were shown.
class DocumentTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The name has two dots on purpose: the base name ends at the first one, so
        // "Trace.2005.trc" gives "Trace.sup" as the save path and not "Trace.2005.sup".
        trace = traces.Write("Trace.2005.trc", kTwoFrameTrace);
        form = StartInProgramFolder();
    }

    // Open through the dialog, answering the save prompt when one comes, and wait for the
    // conversion.
    void Open(const std::string& path) {
        // The answer must be in the queue before FileOpen runs, because the dialog asks during
        // that call.
        prompts.openAnswers.push_back(Q(path));
        form->FileOpen();
        // Tests also come here after a Cancel or a refused file, so the wait has to return when no
        // conversion is running.
        WaitForConversion(*form);
    }
    std::string ViewText() const { return ViewBytes(*form); }
    // As the user would: new text in the view, which sets the modified flag.
    static void Type(MainWindow& window, const QString& text) {
        // Selecting everything first makes the insertion a replacement: after Type the view holds
        // exactly the given text and nothing of the decode.
        window.View()->SelectAll();
        window.View()->InsertText(text);
    }
    bool Modified() const { return form->View()->IsModified(); }
    std::string ExpectedRtf() const {
        // Built from the view's text and font at the moment of the call. Take it after the last
        // edit and before anything that loads a new text, or it describes another document than
        // the one saved.
        return WriteRtf(ViewText(), RtfFont{QStringToText(form->View()->font().family()),
                                            form->View()->font().pointSize()});
    }

    // Declared before form, so it is destroyed after it: the window still finds its files while it
    // goes down.
    TempDir traces;
    std::string trace;
    std::unique_ptr<MainWindow> form;
};

TEST_F(DocumentTest, OpenConvertsMovesToTempDatAndShowsIt) {
    Open(trace);
    // The streamed message is evaluated only when the check fails, that is when errors has an
    // entry, so front() is not called on an empty vector.
    EXPECT_TRUE(prompts.errors.empty()) << prompts.errors.front().toStdString();
    // The untitled document at the start is unmodified, so the first Open has nothing to ask
    // about.
    EXPECT_TRUE(prompts.saveQuestions.empty());
    std::string temp = traces.File("temp.dat");
    EXPECT_TRUE(FileExists(temp));
    EXPECT_FALSE(FileExists(traces.File("Trace.##s")));
    EXPECT_EQ(form->CurrentDocument().DisplayPath(), temp);
    EXPECT_EQ(form->CurrentDocument().TracePath(), trace);
    EXPECT_EQ(form->CurrentDocument().SavePath(), traces.File("Trace.sup"));
    EXPECT_EQ(form->CurrentDocument().DocumentName(), traces.File("Trace.sup"));
    EXPECT_EQ(form->windowTitle(), "Trace.sup  -  LinkScribe");
    EXPECT_EQ(ViewText(), ReadFileBytes(temp));
    EXPECT_FALSE(ViewText().empty());
    // A fresh decode is flagged as modified although nobody typed. That is why a second Open asks
    // to save it, while closing the window asks only after an edit by the user.
    EXPECT_TRUE(Modified());
    EXPECT_EQ(form->findChild<QProgressBar*>("ProgressBar")->value(), 0);

    // The next Open starts in the trace's folder and asks first: the fresh document counts
    // as modified.
    Open(trace);
    // An ASSERT and not an EXPECT, since the next checks index openRequests[1] and would read past
    // the end if the second dialog had not come.
    ASSERT_EQ(prompts.openRequests.size(), 2u);
    EXPECT_EQ(prompts.openRequests[1].folder, Q(traces.Path()));
    EXPECT_EQ(prompts.openRequests[0].filters,
              QStringList({"all files (*)", "alz files (*.alz)", "trace files (*.trc)",
                           "text files (*.txt)", "excel files (*.csv)",
                           "traces (*.trc *.log *.txt)", "captures (*.pcap *.pcapng *.cap)"}));
    EXPECT_EQ(prompts.saveQuestions, std::vector<QString>({"Save File 'Trace.sup'?"}));
}

// Names outside the ANSI code page of Windows: opened, converted, shown, saved and closed.
TEST_F(DocumentTest, NamesOfAnyScriptOpenConvertAndSave) {
    const std::string named = traces.Write("Прием/测试.trc", kTwoFrameTrace);
    Open(named);
    EXPECT_TRUE(prompts.errors.empty()) << prompts.errors.front().toStdString();
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8("测试.sup  -  LinkScribe"));
    EXPECT_EQ(form->CurrentDocument().DisplayPath(), traces.File("Прием/temp.dat"));
    EXPECT_EQ(ViewText(), ReadFileBytes(traces.File("Прием/temp.dat")));
    // Taken once for both saves: nothing edits the view between Save and Save As, so both files
    // must hold the same bytes.
    const std::string rtf = ExpectedRtf();
    form->FileSave();
    WaitForJob(*form);
    EXPECT_EQ(ReadFileBytes(traces.File("Прием/测试.sup")), rtf);
    prompts.saveAnswers = {Q(traces.File("Прием/Ответ.rtf"))};
    form->FileSaveAs();
    WaitForJob(*form);
    EXPECT_EQ(ReadFileBytes(traces.File("Прием/Ответ.rtf")), rtf);
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(FileExists(traces.File("Прием/temp.dat")));
}

// Export to capture: the converted trace's frames that the filters keep now.
TEST_F(DocumentTest, ExportCaptureWritesTheFramesTheFiltersKeepNow) {
    form->ExportCapture();  // no trace yet: nothing to ask
    EXPECT_TRUE(prompts.saveRequests.empty());
    Open(trace);
    // The view was decoded with RR checked, which drops the receiver-ready frame. Unchecked now
    // and without a new decode, the export alone must notice: it writes two packets, and the
    // second, 00 01 01 03, is the frame the view still lacks.
    form->findChild<QCheckBox*>("RR")->setChecked(false);
    const std::string capture = traces.File("out.pcapng");
    prompts.saveAnswers = {Q(capture)};
    form->ExportCapture();
    WaitForConversion(*form);
    EXPECT_TRUE(prompts.errors.empty()) << prompts.errors.front().toStdString();
    // Beside the trace, under its base name as the pcapng capture the export writes.
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(prompts.saveRequests[0].title, "Export to Capture");
    EXPECT_EQ(prompts.saveRequests[0].folder, Q(traces.Path()));
    EXPECT_EQ(prompts.saveRequests[0].proposedName, "Trace.pcapng");
    EXPECT_EQ(prompts.saveRequests[0].filters,
              QStringList({"pcapng captures (*.pcapng)", "all files (*)"}));
    int linkType = 0;
    const std::vector<CapturedPacket> packets = ReadCapture(capture, linkType);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].bytes, Octets("00 01 00 00 08 01 05 05"));
    EXPECT_EQ(packets[1].bytes, Octets("00 01 01 03"));
    EXPECT_EQ(form->windowTitle(), "Trace.sup  -  LinkScribe");
    EXPECT_TRUE(Modified());  // the decode shown is untouched

    // Choosing the trace itself as the target is refused inside the call, so no wait is needed
    // before the error is checked. The trace must keep its bytes, as the export would otherwise
    // overwrite its own input.
    prompts.saveAnswers = {Q(trace)};
    form->ExportCapture();
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], Q("Cannot create file '" + trace + "': it is the trace file"));
    EXPECT_EQ(ReadFileBytes(trace), kTwoFrameTrace);
}

TEST_F(DocumentTest, SavePromptCancelNoAndYes) {
    Open(trace);
    std::string other = traces.Write("Other.trc", kTwoFrameTrace);
    Type(*form, "edited");

    // Cancel has to stop the Open before anything of the document changes: trace, name and the
    // typed text are all checked, because each could be replaced on its own.
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::Cancel};
    Open(other);
    EXPECT_EQ(form->CurrentDocument().TracePath(), trace);
    EXPECT_EQ(form->CurrentDocument().DocumentName(), traces.File("Trace.sup"));
    EXPECT_EQ(ViewText(), "edited");
    EXPECT_TRUE(prompts.errors.empty());

    // No drops the typed text for good: the new trace opens and no Trace.sup appears.
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
    Open(other);
    EXPECT_EQ(form->CurrentDocument().TracePath(), other);
    EXPECT_FALSE(FileExists(traces.File("Trace.sup")));

    // Yes saves the current document to its save path, then opens.
    Type(*form, "edited again");
    // Must be taken before Open, which replaces the view's text. The current trace is Other.trc by
    // now, so Yes writes this to Other.sup and not to Trace.sup.
    std::string rtf = ExpectedRtf();
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::Yes};
    Open(trace);
    EXPECT_EQ(ReadFileBytes(traces.File("Other.sup")), rtf);
    EXPECT_EQ(form->CurrentDocument().TracePath(), trace);
    // One question for each Open after the first. No Save As dialog came, since a converted
    // document already has a save path.
    EXPECT_EQ(prompts.saveQuestions.size(), 3u);
    EXPECT_TRUE(prompts.saveRequests.empty());
}

TEST_F(DocumentTest, YesOnAnUntitledDocumentAsksForANameAndCancellingItStillOpens) {
    Type(*form, "typed");
    // No answer is queued for the Save As that follows, which counts as a cancelled dialog. Open
    // goes on all the same and the typed text is lost, whereas at close a cancelled Save As keeps
    // the window open.
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::Yes};
    Open(trace);
    EXPECT_EQ(prompts.saveQuestions, std::vector<QString>({"Save File 'Untitled'?"}));
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(prompts.saveRequests[0].filters,
              QStringList({"rich text format (*.rtf)", "LinkScribe documents (*.sup)"}));
    // Without a trace there is no base name to derive a proposal from; after a conversion of
    // Trace.2005.trc it would be "Trace.rtf".
    EXPECT_EQ(prompts.saveRequests[0].proposedName, "");
    EXPECT_EQ(form->CurrentDocument().TracePath(), trace);
}

TEST_F(DocumentTest, SaveWritesTheSavePathAndSaveAsTheChosenName) {
    // No document yet: Save is Save As.
    form->FileSave();
    EXPECT_EQ(prompts.saveRequests.size(), 1u);

    Open(trace);
    std::string chosen = traces.File("x.rtf");
    prompts.saveAnswers = {Q(chosen)};
    std::string rtf = ExpectedRtf();
    form->FileSaveAs();
    // Save As starts beside the trace, proposing its name as RTF.
    EXPECT_EQ(prompts.saveRequests.back().folder, Q(traces.Path()));
    EXPECT_EQ(prompts.saveRequests.back().proposedName, "Trace.rtf");
    WaitForJob(*form);
    EXPECT_EQ(ReadFileBytes(chosen), rtf);
    EXPECT_EQ(form->windowTitle(), "x.rtf  -  LinkScribe");
    EXPECT_EQ(form->CurrentDocument().DocumentName(), chosen);
    EXPECT_FALSE(Modified());

    // Save now writes the file the caption names, not the conversion's save path.
    form->View()->SetSelection(form->View()->Text().Size(), form->View()->Text().Size());
    form->View()->InsertText("\nmore");
    rtf = ExpectedRtf();
    form->FileSave();
    WaitForJob(*form);
    EXPECT_EQ(ReadFileBytes(chosen), rtf);
    EXPECT_FALSE(FileExists(traces.File("Trace.sup")));
    EXPECT_EQ(form->CurrentDocument().SavePath(), chosen);
    EXPECT_EQ(form->windowTitle(), "x.rtf  -  LinkScribe");
    EXPECT_FALSE(Modified());
    EXPECT_TRUE(prompts.errors.empty());

    // The next Save As starts with the last one's folder and name.
    form->FileSaveAs();
    EXPECT_EQ(prompts.saveRequests.back().folder, Q(traces.Path()));
    EXPECT_EQ(prompts.saveRequests.back().proposedName, "x.rtf");

    // A new conversion puts the save path back to the trace's ".sup".
    form->StartButtonClick();
    WaitForConversion(*form);
    EXPECT_EQ(form->CurrentDocument().SavePath(), traces.File("Trace.sup"));
    form->FileSave();
    WaitForJob(*form);
    EXPECT_TRUE(FileExists(traces.File("Trace.sup")));
    // The new decode went to Trace.sup alone; x.rtf still has the text of the Save before the
    // conversion.
    EXPECT_EQ(ReadFileBytes(chosen), rtf);
}

TEST_F(DocumentTest, FailedSaveShowsTheErrorAndKeepsTheDocumentState) {
    Open(trace);
    std::string target = traces.File("missing-folder/x.rtf");
    prompts.saveAnswers = {Q(target)};
    form->FileSaveAs();
    WaitForJob(*form);
    // The failure comes from the worker, so it is there only after WaitForJob. The new name and
    // the cleared modified flag are taken only from a save that succeeded, which is why caption
    // and flag are checked next.
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], Q("Cannot create file '" + target + "': " + NoFolderReason()));
    EXPECT_TRUE(Modified());
    EXPECT_EQ(form->windowTitle(), "Trace.sup  -  LinkScribe");

    // A document named by a failed first conversion has no save path yet: it cannot be saved.
    auto fresh = StartInProgramFolder();
    Type(*fresh, "typed");
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
    prompts.openAnswers.push_back(Q(traces.File("gone.trc")));
    fresh->FileOpen();
    WaitForConversion(*fresh);
    ASSERT_EQ(prompts.errors.size(), 2u);
    fresh->FileSave();
    ASSERT_EQ(prompts.errors.size(), 3u);
    // The quotes are empty because the save path is. The failed Open has given the document a
    // name, so Save no longer turns into Save As and tries the empty path instead.
    EXPECT_EQ(prompts.errors[2], "Cannot create file '': No such file or directory");
}

TEST_F(DocumentTest, SaveAfterASaveAsOfTypedTextWritesThatFile) {
    Type(*form, "typed");
    const std::string typed = traces.File("typed.rtf");
    prompts.saveAnswers = {Q(typed)};
    form->FileSaveAs();
    WaitForJob(*form);
    // Replaces the text that was saved, so the file must end up with "typed more" alone. No second
    // Save As answer is queued: Save has to reuse the name by itself.
    Type(*form, "typed more");
    const std::string rtf = ExpectedRtf();
    form->FileSave();
    WaitForJob(*form);
    EXPECT_EQ(ReadFileBytes(typed), rtf);
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(DocumentTest, StartConvertsTheSameTraceAgainWithTheFilterAsItIsNow) {
    // Start works on the trace of the document. With none yet it returns without a dialog or an
    // error.
    form->StartButtonClick();
    EXPECT_TRUE(prompts.NothingAsked());
    EXPECT_EQ(form->CurrentDocument().TracePath(), "");

    Open(trace);
    std::string filtered = ViewText();
    // The typed text makes sure that a view left unconverted would be noticed. Start discards it
    // without a question, unlike Open.
    Type(*form, "edited");
    form->findChild<QCheckBox*>("RR")->setChecked(false);
    form->findChild<QPushButton*>("StartButton")->click();
    WaitForConversion(*form);
    EXPECT_TRUE(prompts.saveQuestions.empty());
    EXPECT_EQ(ViewText(), ReadFileBytes(traces.File("temp.dat")));
    EXPECT_NE(ViewText(), filtered);  // the receiver-ready frame is shown now
    EXPECT_TRUE(Modified());
}

// Notes what the window shows while the engine's message box is up during a conversion.
class CapturingPrompts : public FakePrompts {
  public:
    // Runs in the middle of the conversion, the only time the caption holds the count; once the
    // conversion has ended, caption and bar are back to their idle state. The snapshot is taken
    // before the base class records the message.
    void Information(QWidget* parent, const QString& text) override {
        titleAtMessage = window->windowTitle();
        barAtMessage = window->findChild<QProgressBar*>("ProgressBar")->value();
        FakePrompts::Information(parent, text);
    }
    // Set after construction, because the window takes the prompts in its constructor and so
    // cannot exist before them.
    MainWindow* window = nullptr;
    QString titleAtMessage;
    // Differs from both the expected 1 and the idle 0, so a message that never came cannot pass
    // for either.
    int barAtMessage = -1;
};

TEST_F(DocumentTest, CaptionAndBarShowTheFrameCountWhileConverting) {
    TempDir bare;  // no scripts: the first frame brings up the missing-script message
    CapturingPrompts capturing;
    MainWindow window(capturing, {"path:" + bare.Path()});
    capturing.window = &window;
    capturing.openAnswers.push_back(Q(trace));
    window.FileOpen();
    WaitForConversion(window);
    ASSERT_EQ(capturing.informations.size(), 1u);
    EXPECT_EQ(capturing.titleAtMessage, "1");
    EXPECT_EQ(capturing.barAtMessage, 1);
    auto* bar = window.findChild<QProgressBar*>("ProgressBar");
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maximum(), 3);  // the trace's line count
    EXPECT_EQ(window.windowTitle(), "Trace.sup  -  LinkScribe");
}

TEST_F(DocumentTest, StartAfterASaveAsOfTypedTextDoesNothing) {
    Type(*form, "typed");
    prompts.saveAnswers = {Q(traces.File("typed.rtf"))};
    form->FileSaveAs();
    WaitForJob(*form);
    // Makes sure the save has named the document. Otherwise the Start below would only repeat the
    // case of an untitled one, and not show that a document name is no trace to convert.
    ASSERT_EQ(form->CurrentDocument().DocumentName(), traces.File("typed.rtf"));
    form->StartButtonClick();
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(ViewText(), "typed");
}

TEST_F(DocumentTest, AFileWithoutFramesIsSaidInTheStatusBar) {
    auto* status = form->findChild<QStatusBar*>("StatusBar");
    ASSERT_NE(status, nullptr);
    const std::string mail = traces.Write("mail.txt", "Dear all,\r\nthe trace follows.\r\n");
    Open(mail);
    EXPECT_EQ(status->currentMessage(),
              "No frames found in 'mail.txt': not a Tevitel, Capidog or W@tchUSB trace");
    // A file without frames is a successful conversion with an empty text: no message box, no
    // error, and the document is named as usual.
    EXPECT_TRUE(prompts.informations.empty());
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(ViewText(), "");
    EXPECT_EQ(form->windowTitle(), "mail.sup  -  LinkScribe");

    // Frames that the filters drop were found all the same; the next conversion says nothing.
    const std::string onlyRr = traces.Write("rr.trc", "l2 #xx1xx2xx Xxx:  00 01 01 03\r\n\r\n");
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
    Open(onlyRr);
    EXPECT_EQ(ViewText(), "");
    // The view is as empty as it was for mail.txt, so the message must depend on the frames found
    // in the file and not on the text shown.
    EXPECT_EQ(status->currentMessage(), "");
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
    // Brings the message back, so that the next Open has one to clear.
    Open(mail);
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
    Open(trace);
    EXPECT_EQ(status->currentMessage(), "");
}

TEST_F(DocumentTest, TempDatIsReplacedInOneFolderAndLeftInAnother) {
    std::string second = traces.Write("second.trc", "l2 #xx1xx2xx Rxx:  00 01 00 00\r\n\r\n");
    TempDir elsewhere;
    std::string third = elsewhere.Write("third.trc", kTwoFrameTrace);
    // Two answers for three Opens: the first finds an unmodified document and does not ask.
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No, Prompts::SaveAnswer::No};

    Open(trace);
    std::string first = ReadFileBytes(traces.File("temp.dat"));
    Open(second);
    // second.trc has a single frame, so its decode differs from that of the two-frame trace and an
    // old temp.dat left in place would show.
    EXPECT_NE(ReadFileBytes(traces.File("temp.dat")), first);
    EXPECT_EQ(ViewText(), ReadFileBytes(traces.File("temp.dat")));
    Open(third);
    EXPECT_TRUE(FileExists(traces.File("temp.dat")));
    EXPECT_TRUE(FileExists(elsewhere.File("temp.dat")));
    EXPECT_EQ(form->CurrentDocument().DisplayPath(), elsewhere.File("temp.dat"));

    // Closing deletes the current folder's temp.dat only, and asks nothing.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(FileExists(elsewhere.File("temp.dat")));
    EXPECT_TRUE(FileExists(traces.File("temp.dat")));
    EXPECT_EQ(prompts.saveQuestions.size(), 2u);
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(DocumentTest, ClosingAfterAnEditAsksTheSavePrompt) {
    // closes is what close() returns at once, not how the window ends up. For Yes it is false,
    // because the window must stay until the save has ended, and it goes away later without
    // another close().
    struct Case {
        const char* name;
        Prompts::SaveAnswer answer;
        bool closes;
        bool saved;  // then closed once the save has ended
    };
    const Case cases[] = {
        {"Cancel", Prompts::SaveAnswer::Cancel, false, false},
        {"No", Prompts::SaveAnswer::No, true, false},
        {"Yes", Prompts::SaveAnswer::Yes, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned in place, as the windows keep using this object; the questions counted below
        // are then those of one case only.
        prompts = FakePrompts();
        // Keeps the cases independent of their order, since Yes leaves this file behind. Removing
        // a file that does not exist is no error.
        std::filesystem::remove(traces.File("Trace.sup"));
        auto window = StartInProgramFolder({trace});
        Type(*window, "edited");
        // ExpectedRtf reads form, which is another window here, so the same text is built from the
        // local one.
        const std::string rtf =
            WriteRtf(ViewBytes(*window), RtfFont{QStringToText(window->View()->font().family()),
                                                 window->View()->font().pointSize()});
        prompts.saveQuestionAnswers = {c.answer};
        window->show();
        EXPECT_EQ(window->close(), c.closes);
        EXPECT_EQ(prompts.saveQuestions, std::vector<QString>({"Save File 'Trace.sup'?"}));
        if (c.saved) {
            // The save runs on the worker; its end closes the window, asking nothing more.
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 60000));
            EXPECT_EQ(prompts.saveQuestions.size(), 1u);
        }
        // The display file lives as long as the window stays open. Cancel has closes and saved
        // both false, so the file exists; for No and Yes one of them is true, and it is gone.
        EXPECT_EQ(FileExists(traces.File("temp.dat")), !c.closes && !c.saved);
        EXPECT_EQ(FileExists(traces.File("Trace.sup")), c.saved);
        if (c.saved) {
            EXPECT_EQ(ReadFileBytes(traces.File("Trace.sup")), rtf);
        }
        // Closing only hides the window, the test still owns it, so its view can be read
        // afterwards.
        EXPECT_EQ(ViewBytes(*window), "edited");
        EXPECT_TRUE(prompts.errors.empty());
        if (!c.closes && !c.saved) {
            // Asked again at the next close; Exit (the menu and Esc) asks the same.
            prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
            window->show();
            window->FileExit();
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(prompts.saveQuestions.size(), 2u);
        }
    }
}

TEST_F(DocumentTest, ClosingAsksNothingWithoutAnEditSinceTheLastLoadOrSave) {
    Open(trace);
    Type(*form, "edited");
    form->FileSave();
    WaitForJob(*form);
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(prompts.saveQuestions.empty());

    // Edited, then converted again: the fresh decode is not the user's work.
    auto again = StartInProgramFolder({trace});
    Type(*again, "edited");
    again->StartButtonClick();
    WaitForConversion(*again);
    // The fresh decode sets the view's modified flag, yet close asks nothing: only an edit after
    // the last load or save counts here.
    EXPECT_TRUE(again->close());
    EXPECT_TRUE(prompts.saveQuestions.empty());
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(DocumentTest, YesAtCloseWithoutASaveKeepsTheWindowOpen) {
    Type(*form, "typed");  // untitled: Yes goes to Save As
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::Yes};
    EXPECT_FALSE(form->close());  // the Save As dialog cancelled
    EXPECT_EQ(prompts.saveRequests.size(), 1u);

    const std::string target = traces.File("missing-folder/x.rtf");
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::Yes};
    prompts.saveAnswers = {Q(target)};
    form->show();
    EXPECT_FALSE(form->close());
    WaitForJob(*form);
    // A close that the end of the save might have queued has to be delivered first, or the
    // visibility check would pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->isVisible());  // the failed save keeps the window open
    EXPECT_EQ(prompts.errors, std::vector<QString>(
                                  {Q("Cannot create file '" + target + "': " + NoFolderReason())}));
    EXPECT_EQ(ViewText(), "typed");
    // One question for each close, and the second still says 'Untitled', because the failed save
    // did not name the document.
    EXPECT_EQ(prompts.saveQuestions,
              std::vector<QString>({"Save File 'Untitled'?", "Save File 'Untitled'?"}));
}

TEST_F(DocumentTest, ExitAndEscCloseTheWindowAndDeleteTempDat) {
    form->SetEscapeGrace(0);  // Esc is Exit at once after the conversion
    Open(trace);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(FileExists(traces.File("temp.dat")));

    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
    // The closed window is shown again and keeps its document, so the Open below finds a modified
    // decode and asks. It also writes temp.dat anew, which gives FileExit something to delete.
    form->show();
    Open(trace);
    form->FileExit();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(FileExists(traces.File("temp.dat")));
    EXPECT_EQ(prompts.saveQuestions.size(), 1u);  // only the second Open asked
}

TEST_F(DocumentTest, AFailedConversionKeepsTheEarlierDocument) {
    Open(trace);
    std::string shown = ViewText();
    std::string missing = traces.File("gone.trc");
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
    Open(missing);
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0],
              Q("Cannot open file '" + missing + "': No such file or directory"));
    // After a failure the document is mixed: trace, save path and text are still the earlier ones,
    // only the name is the missing file's. A cancelled conversion, in contrast, puts the name back
    // too.
    EXPECT_EQ(form->CurrentDocument().TracePath(), trace);
    EXPECT_EQ(form->CurrentDocument().SavePath(), traces.File("Trace.sup"));
    EXPECT_EQ(form->CurrentDocument().DocumentName(), missing);  // set before the conversion
    EXPECT_EQ(ViewText(), shown);
    EXPECT_FALSE(FileExists(traces.File("gone.##s")));  // the output of the failed conversion
    // The window is still usable.
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
    Open(trace);
    EXPECT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(form->windowTitle(), "Trace.sup  -  LinkScribe");
}

TEST_F(DocumentTest, TraceFilesNamedLikeTheDisplayOrSaveFileAreRefused) {
    // Both names would make the program overwrite its own input: every decode in the folder ends
    // up in temp.dat, and a trace called Trace.sup has the base name Trace and thus itself as save
    // path.
    const std::pair<const char*, std::string> cases[] = {
        {"temp.dat", "the decoded text of every trace in this folder is kept under this name"},
        {"Trace.sup", "Save writes the decoded text of this trace to this name"},
    };
    for (const auto& [name, reason] : cases) {
        prompts = FakePrompts();
        std::string path = traces.Write(name, kTwoFrameTrace);
        Open(path);
        EXPECT_EQ(prompts.errors,
                  std::vector<QString>({Q("Cannot convert '" + path + "': " + reason)}));
        EXPECT_EQ(ReadFileBytes(path), kTwoFrameTrace);
        EXPECT_FALSE(FileExists(traces.File(TraceBaseName(name) + ".##s")));
        EXPECT_EQ(form->CurrentDocument().TracePath(), "");
    }
    // Only the exact names are the program's own (in a folder whose temp.dat is no trace).
    TempDir other;
    // Its base name is Trace as well, so the save path is Trace.sup, but that is not the trace
    // itself. The loop's folder would not do, as its temp.dat now holds a trace and could not be
    // replaced.
    std::string near = other.Write("Trace.sup.trc", kTwoFrameTrace);
    prompts = FakePrompts();
    Open(near);
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(form->CurrentDocument().TracePath(), near);
}

TEST_F(DocumentTest, ATempDatThatHoldsNoDecodeIsNeverDeleted) {
    const std::string notes = "my notes\r\n";
    std::string temp = traces.Write("temp.dat", notes);
    Open(trace);
    EXPECT_EQ(prompts.errors,
              std::vector<QString>({Q("Cannot replace file '" + temp +
                                      "': it holds no text decoded by LinkScribe; move or rename "
                                      "it first")}));
    EXPECT_EQ(ReadFileBytes(temp), notes);
    EXPECT_FALSE(FileExists(traces.File("Trace.##s")));
    EXPECT_EQ(form->CurrentDocument().TracePath(), "");

    // An empty temp.dat (a decode without frames) is replaced, and so is an earlier decode.
    traces.Write("temp.dat", "");
    prompts = FakePrompts();
    Open(trace);
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(form->CurrentDocument().TracePath(), trace);
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
    // The first Open had only an empty file to replace; this one meets the decode which that Open
    // left.
    Open(trace);
    EXPECT_TRUE(prompts.errors.empty());

    // A file put there under the name since then stays at close.
    traces.Write("temp.dat", notes);
    // Close looks at the file's content again instead of relying on having written it, so the
    // notes survive although this window had its decode under that name.
    form->close();
    EXPECT_EQ(ReadFileBytes(temp), notes);
}

// A FIFO is no decode either, and it is never opened to find out: no hang, also at close.
TEST_F(DocumentTest, AFifoAsTempDatIsRefusedWithoutBeingOpened) {
    // Opening a FIFO for reading blocks until someone opens it for writing, so looking inside for
    // a decode would never return. The kind of file has to be checked first.
    std::string temp = traces.MakeFifo("temp.dat");
    Open(trace);
    EXPECT_EQ(prompts.errors,
              std::vector<QString>({Q("Cannot replace file '" + temp +
                                      "': it is not a regular file; move or rename it first")}));
    EXPECT_EQ(form->CurrentDocument().TracePath(), "");
    EXPECT_TRUE(form->close());
    EXPECT_TRUE(std::filesystem::is_fifo(temp));
}

#ifdef __linux__
TEST_F(DocumentTest, ASaveThatFailsHalfwayKeepsTheEarlierFile) {
    Open(trace);
    const std::string earlier = "{\\rtf1 earlier}";
    std::string savePath = traces.Write("Trace.sup", earlier);
    // A file size limit makes the write fail like a full disk, also for root.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with EFBIG instead, the "File too large" expected below.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so that the process may raise the soft
    // limit again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    form->FileSave();
    WaitForJob(*form);
    // The limit holds for the whole process, so it is lifted before the first ASSERT, which could
    // leave the test early and make later writes fail too.
    setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], Q("Cannot write file '" + savePath + "': File too large"));
    EXPECT_EQ(ReadFileBytes(savePath), earlier);
    EXPECT_TRUE(Modified());
    // No temporary file is left behind.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(traces.Path()))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. Sorted by bytes, capitals come before small
    // letters, so temp.dat is last.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>({"Trace.2005.trc", "Trace.sup", "temp.dat"}));
}
#endif

TEST_F(DocumentTest, DroppingATraceFileOpensItLikeOpen) {
    Open(trace);
    std::string other = traces.Write("Dropped.trc", kTwoFrameTrace);
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(Q(other))});
    // Drag events of a scrolling view arrive at its viewport, so they are sent there and not to
    // the view.
    QWidget* viewport = form->View()->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // Lets an Open that the drop has left to the event loop begin; without it the wait below could
    // find nothing running and return at once.
    QCoreApplication::processEvents();
    WaitForConversion(*form);
    EXPECT_EQ(prompts.saveQuestions, std::vector<QString>({"Save File 'Trace.sup'?"}));
    EXPECT_EQ(form->CurrentDocument().TracePath(), other);
    EXPECT_EQ(form->windowTitle(), "Dropped.sup  -  LinkScribe");
}

TEST_F(DocumentTest, TheViewKeepsEveryByteThroughTheWidget) {
    std::string bytes;
    // Covers the zero byte, the control characters and the upper half. Line feed (10) comes before
    // carriage return (13) here, so both also occur alone, and the line added below has them as a
    // pair.
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    bytes += "\r\nline\xa0two\r\n";
    form->View()->InsertText(ViewTextFromBytes(bytes));  // as pasted
    // ViewTextFromBytes and ViewBytes have to be exact inverses, with the widget in between
    // changing neither line ends nor the 0xa0, a no-break space in Latin-1.
    EXPECT_EQ(ViewText(), bytes);
    prompts.saveAnswers = {Q(traces.File("all.rtf"))};
    form->FileSaveAs();
    WaitForJob(*form);
    EXPECT_EQ(ReadFileBytes(traces.File("all.rtf")), ExpectedRtf());
}

}  // namespace
}  // namespace linkscribe::test
