// The window while a conversion runs on its worker thread: what stays usable, Cancel and Esc,
// the engine's messages, closing, and a decode that another program cuts short.
#include <QAction>
#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "app/filter_panel.h"
#include "app/window_fixture.h"
#include "common/paths.h"
#include "dialogs/about_box.h"

namespace linkscribe::test {
namespace {

// A Tevitel trace of n I frames.
std::string Frames(int n) {
    std::string trace;
    for (int i = 0; i < n; ++i) trace += "l2 #xx1xx2xx Rxx:  00 01 00 00  08 01 05 05\r\n";
    return trace + "\r\n";
}

QString Q(const std::string& path) {
    return QString::fromStdString(path);
}

class ConversionWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Every frame calls itself until no more script files can be opened: the engine's
        // message holds the worker at the first frame until the GUI thread has shown it, so a
        // conversion started here still runs whatever the test does before it lets the event
        // loop run.
        program.Write("ScriptFiles/StartScript.txt", "xxxxxxxx  script(StartScript)\r\n");
        first = traces.Write("First.trc", Frames(3));
        form = StartInProgramFolder();
        form->resize(700, 500);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        prompts.openAnswers.push_back(Q(first));
        form->FileOpen();
        WaitForConversion(*form);
        firstDecode = ReadFileBytes(traces.File("temp.dat"));
        ASSERT_EQ(ViewBytes(*form), firstDecode);
        prompts = FakePrompts();
    }
    // Starts the conversion of a second trace in the same folder, through Open.
    void StartSecond(int frames = 3) {
        second = traces.Write("Second.trc", Frames(frames));
        prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
        prompts.openAnswers.push_back(Q(second));
        form->FileOpen();
        ASSERT_TRUE(form->CurrentDocument().Converting());
    }
    QPushButton* Button(const char* name) { return Child<QPushButton>(*form, name); }

    TempDir traces;
    std::string first;
    std::string second;
    std::string firstDecode;
    std::unique_ptr<MainWindow> form;
};

TEST_F(ConversionWindowTest, CancelAndEscStopItAndKeepTheEarlierDocument) {
    const std::pair<const char*, std::function<void(MainWindow&)>> ways[] = {
        {"Cancel button",
         [](MainWindow& window) { Child<QPushButton>(window, "CancelConversionButton")->click(); }},
        {"Esc in the view",
         [](MainWindow& window) { QTest::keyClick(window.View(), Qt::Key_Escape); }},
    };
    QAction* exit = form->findChild<QAction*>("Beenden1");
    form->SetEscapeGrace(20);
    for (const auto& [name, cancel] : ways) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(QTest::qWaitFor([&] { return exit->shortcut() == Qt::Key_Escape; }));
        StartSecond();
        EXPECT_TRUE(Button("CancelConversionButton")->isEnabled());
        cancel(*form);
        WaitForConversion(*form);
        EXPECT_FALSE(FileExists(traces.File("Second.##s")));
        EXPECT_EQ(ReadFileBytes(traces.File("temp.dat")), firstDecode);
        EXPECT_EQ(ViewBytes(*form), firstDecode);
        EXPECT_EQ(form->CurrentDocument().TracePath(), first);
        EXPECT_EQ(form->CurrentDocument().DocumentName(), traces.File("First.sup"));
        EXPECT_EQ(form->windowTitle(), "First.sup  -  LinkScribe");
        EXPECT_TRUE(form->View()->IsModified());  // as the conversion left it
        EXPECT_TRUE(form->isVisible());           // Esc cancelled, it did not exit
        EXPECT_TRUE(prompts.errors.empty());
        EXPECT_FALSE(Button("CancelConversionButton")->isEnabled());
        // A second Esc, meant for Cancel too, does not close the window; later Esc is Exit.
        QTest::keyClick(form->View(), Qt::Key_Escape);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return exit->shortcut() == Qt::Key_Escape; }));
        // Said in the status bar, the bar back at its start.
        EXPECT_EQ(Child<QStatusBar>(*form, "StatusBar")->currentMessage(), "Conversion cancelled");
        EXPECT_EQ(Child<QProgressBar>(*form, "ProgressBar")->value(), 0);
    }
}

// The Esc meant for Cancel that comes after the end: for a while it does nothing, the menu's
// Exit still closes; after it Esc is Exit again.
TEST_F(ConversionWindowTest, EscJustAfterTheEndDoesNotCloseTheWindow) {
    QAction* exit = form->findChild<QAction*>("Beenden1");
    form->SetEscapeGrace(60 * 60 * 1000);
    StartSecond();
    WaitForConversion(*form);
    EXPECT_EQ(form->CurrentDocument().TracePath(), second);
    EXPECT_EQ(exit->shortcut(), QKeySequence());
    QTest::keyClick(form->View(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    // A conversion that begins meanwhile takes Esc as Cancel again.
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::No};
    prompts.openAnswers.push_back(Q(first));
    form->FileOpen();
    ASSERT_TRUE(form->CurrentDocument().Converting());
    EXPECT_EQ(form->findChild<QAction*>("CancelConversion")->shortcut(),
              QKeySequence(Qt::Key_Escape));
    form->SetEscapeGrace(1);
    WaitForConversion(*form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return exit->shortcut() == Qt::Key_Escape; }));
    QTest::keyClick(form->View(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// Export to capture runs on the worker too; a cancelled one leaves no half capture behind,
// and the file the user chose to replace as it was.
TEST_F(ConversionWindowTest, ACancelledExportLeavesNoCapture) {
    const std::string capture = traces.Write("out.pcap", "an earlier capture");
    const auto names = [this] {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(traces.Path()))
            found.insert(entry.path().filename().string());
        return found;
    };
    const std::set<std::string> before = names();
    prompts.saveAnswers = {Q(capture)};
    form->ExportCapture();
    ASSERT_TRUE(form->CurrentDocument().Converting());
    EXPECT_FALSE(form->findChild<QAction*>("ExportCapture")->isEnabled());
    Button("CancelConversionButton")->click();
    WaitForConversion(*form);
    EXPECT_EQ(ReadFileBytes(capture), "an earlier capture");
    EXPECT_EQ(names(), before);
    EXPECT_EQ(form->windowTitle(), "First.sup  -  LinkScribe");
    EXPECT_EQ(ViewBytes(*form), firstDecode);
    EXPECT_TRUE(prompts.errors.empty());
}

// Whatever would start another conversion or change the text does nothing while one runs, at
// once and not later; reading the earlier document and the help go on as usual.
TEST_F(ConversionWindowTest, NothingThatChangesTheDocumentIsTakenOrReplayed) {
    AboutBox about;
    form->SetToolWindows(&about, nullptr, nullptr);
    StartSecond();
    DecodeView& view = *form->View();
    view.setFocus();

    // One job at a time: printing waits as saving does.
    for (const char* name : {"ffnen1", "Speichern1", "Speichernunter1", "Drucken1", "PrintPreview",
                             "Druckereinrichtung1"}) {
        EXPECT_FALSE(form->findChild<QAction*>(name)->isEnabled()) << name;
    }
    for (const char* name : {"Suchen1", "Hilfe", "About", "Objekt1", "Beenden1"}) {
        EXPECT_TRUE(form->findChild<QAction*>(name)->isEnabled()) << name;
    }
    EXPECT_FALSE(Button("StartButton")->isEnabled());
    EXPECT_FALSE(form->findChild<FilterPanel*>("Filter_Panel")->isEnabled());
    EXPECT_TRUE(view.IsReadOnly());

    QTest::keyClicks(&view, "typed");
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Delete);
    view.Paste();
    QTest::keyClick(&view, Qt::Key_F2);
    QTest::keyClick(&view, Qt::Key_F3);
    QTest::mouseClick(Button("StartButton"), Qt::LeftButton);
    // Posted now, taken while the conversion still waits for its message: never after it.
    QCoreApplication::postEvent(
        &view, new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    QCoreApplication::postEvent(&view, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
    EXPECT_EQ(ViewBytes(*form), firstDecode);
    EXPECT_FALSE(view.IsEdited());

    // The earlier document can still be read.
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.CaretPosition(), view.Text().Size());
    EXPECT_TRUE(form->CurrentDocument().Converting());
    form->AboutClick();
    EXPECT_EQ(prompts.modalWindows, std::vector<QDialog*>{&about});

    WaitForConversion(*form);
    EXPECT_EQ(prompts.openRequests.size(), 1u);  // the Open that started it
    EXPECT_TRUE(prompts.saveRequests.empty());
    EXPECT_EQ(form->CurrentDocument().TracePath(), second);
    EXPECT_EQ(ViewBytes(*form), ReadFileBytes(traces.File("temp.dat")));
    EXPECT_FALSE(view.IsReadOnly());
    EXPECT_TRUE(prompts.errors.empty());
}

// Notes, for every message of the engine, the caption when it comes and a while later.
class MessagePrompts : public FakePrompts {
  public:
    void Information(QWidget* parent, const QString& text) override {
        captions.push_back(window->windowTitle());
        QTest::qWait(150);  // the progress timer runs meanwhile; the worker must not
        laterCaptions.push_back(window->windowTitle());
        bars.push_back(window->findChild<QProgressBar*>("ProgressBar")->value());
        FakePrompts::Information(parent, text);
    }
    MainWindow* window = nullptr;
    std::vector<QString> captions;
    std::vector<QString> laterCaptions;
    std::vector<int> bars;
};

TEST(ConversionMessagesTest, EngineMessagesComeInFrameOrderWhileTheWorkerWaits) {
    QGuiApplication::setApplicationDisplayName(QStringLiteral("LinkScribe"));
    TempDir program;
    program.Write("ScriptFiles/StartScript.txt", "xxxxxxxx  script(StartScript)\r\n");
    const std::string trace = program.Write("t.trc", Frames(3));
    MessagePrompts prompts;
    MainWindow window(prompts, {"path:" + program.Path()});
    prompts.window = &window;
    window.CurrentDocument().OpenAndConvert(trace);
    WaitForConversion(window);
    EXPECT_EQ(prompts.informations, std::vector<QString>(3, "Can not open more scriptfiles!"));
    EXPECT_EQ(prompts.captions, (std::vector<QString>{"1", "2", "3"}));
    EXPECT_EQ(prompts.laterCaptions, prompts.captions);
    EXPECT_EQ(prompts.bars, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(window.windowTitle(), "t.sup  -  LinkScribe");
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(ConversionWindowTest, ClosingDuringAConversionCancelsItThenClosesAsUsual) {
    StartSecond();
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->CurrentDocument().Converting());
    EXPECT_FALSE(FileExists(traces.File("Second.##s")));
    EXPECT_FALSE(FileExists(traces.File("temp.dat")));  // the shown decode, as at every close
    EXPECT_TRUE(prompts.errors.empty());
    // A window destroyed while converting leaves nothing behind either.
    form->show();
    StartSecond();
    form.reset();
    EXPECT_FALSE(FileExists(traces.File("Second.##s")));
}

TEST_F(ConversionWindowTest, ADecodeCutShortWhileShownIsSaidOnceAndNeverCrashes) {
    const std::string temp = traces.File("temp.dat");
    { std::ofstream(temp, std::ios::binary | std::ios::trunc) << "\r\n_____"; }
    DecodeView& view = *form->View();
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    view.viewport()->grab();  // paints now
    QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&view, &focusIn);
    QCoreApplication::processEvents();
    const QString message =
        Q("Cannot read file '" + temp + "': it shrank from " + std::to_string(firstDecode.size()) +
          " to 7 bytes while shown; another program changed or truncated it");
    EXPECT_EQ(prompts.errors, std::vector<QString>{message});
    // Save fails with the same words; a deleted decode stays readable from the open file.
    form->FileSave();
    WaitForJob(*form);
    EXPECT_EQ(prompts.errors.back(), message);
    EXPECT_FALSE(FileExists(traces.File("First.sup")));
}

}  // namespace
}  // namespace linkscribe::test
