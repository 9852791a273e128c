// The shipped language files in the real window: the Customize dialog's seven captions and
// every message as the window and its dialogs compose and show it.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "app/window_fixture.h"
#include "common/language_file.h"
#include "dialogs/about_box.h"
#include "dialogs/find_dialog.h"
#include "dialogs/help_window.h"
#include "dialogs/startup_dialog.h"

namespace linkscribe::test {
namespace {

// Serves both as the texts gathered from a run and as the texts expected. missingScripts is a list
// because the number and order of its messages matter; the other messages must come exactly once.
struct Shown {
    QStringList customizeCaptions;  // window, labels, check box, Browse, OK, Cancel
    QString commandLineTraceMissing, defaultTraceMissing, savePrompt, findMissed;
    std::vector<QString> missingScripts;
};

// Runs one window session per language file and gathers its texts. The program folder and prompts
// are shared by the runs of a test, so ShowEverything rewrites the files it depends on and resets
// prompts between steps.
class ShippedLanguageWindowTest : public WindowTest {
  protected:
    // ShowEverything moves the whole process into the temporary program folder; without the way
    // back, later tests in this executable would start there.
    void TearDown() override { std::filesystem::current_path(previous_); }

    // Every message the window shows with the language file at languagePath (none: empty).
    Shown ShowEverything(const std::string& languagePath) {
        if (languagePath.empty()) {
            // The folder may still hold the language file of the case before. remove does not fail
            // when there is none.
            std::filesystem::remove(program.File(kLanguageFileName));
        } else {
            program.Write(kLanguageFileName, ReadFileBytes(languagePath));
        }
        // Calls two scripts that do not exist, because the first missing one is reported by name
        // and the next with a different text.
        program.Write("ScriptFiles/StartScript.txt",
                      "xxxxxxxx  script(one)\r\nxxxxxxxx  script(two)\r\n");
        const std::string trace = program.Write("traces/call.trc", kTwoFrameTrace);
        Shown shown;

        // A missing command-line trace.
        prompts = FakePrompts();
        // The window is not kept: it is destroyed at the end of this statement, and its message
        // stays behind in prompts.
        StartInProgramFolder({program.File("traces/gone.trc")});
        shown.commandLineTraceMissing = Only(prompts.informations);

        // A missing default trace, at the first paint of a start without arguments.
        program.Write("ISDNsetup2.txt", "\r\n/gone/gone.trc\r\nTRUE\r\n");
        // Start is given no "path:" argument below, so the window has to find its program folder
        // through the current one.
        std::filesystem::current_path(program.Path());
        prompts = FakePrompts();
        auto form = Start({});
        // Called by hand, since the window is not shown here and gets no paint event.
        form->FormPaint();
        WaitForConversion(*form);
        shown.defaultTraceMissing = Only(prompts.informations);

        // The Customize dialog.
        AboutBox about;
        HelpWindow help{prompts};
        StartupDialog startUp{prompts};
        form->SetToolWindows(&about, &help, &startUp);
        // The captions are read while the dialog is up, when the window has put its language into
        // it. The callback is dropped with the next reset of prompts, so it does not run for later
        // dialogs.
        prompts.whileShown = [&](QDialog&) {
            shown.customizeCaptions = {
                startUp.windowTitle(),
                Child<QLabel>(startUp, "DefaultFolderLabel")->text(),
                Child<QLabel>(startUp, "DefaultFileLabel")->text(),
                Child<QCheckBox>(startUp, "DefaultFileCheckBox")->text(),
                Child<QPushButton>(startUp, "FileBrowseButton")->text(),
                Child<QPushButton>(startUp, "OKButton")->text(),
                Child<QPushButton>(startUp, "CancelButton")->text(),
            };
        };
        form->StartUpSet();

        // The engine's missing-script messages, then the save prompt of the next Open.
        prompts = FakePrompts();
        // The window's first conversion, as its default trace was missing. That matters because a
        // missing script is not reported a second time.
        form->CurrentDocument().OpenAndConvert(trace);
        WaitForConversion(*form);
        // Copied before FileOpen converts the trace again, so the list holds the messages of one
        // conversion.
        shown.missingScripts = prompts.informations;
        // The fresh decode counts as modified, so Open first asks about saving "call.sup"; the
        // answer prepared here then lets it go on with the same trace.
        prompts.openAnswers.push_back(QString::fromStdString(trace));
        form->FileOpen();
        WaitForConversion(*form);
        shown.savePrompt = Only(prompts.saveQuestions);

        // Find without a hit.
        prompts = FakePrompts();
        // Searches the decode just shown, in which "SETUP" does not occur, so the click ends in
        // the message and not in a selection.
        form->ShowFind();
        auto* find = form->findChild<FindDialog*>("FindDialog1");
        Child<QLineEdit>(*find, "FindText")->setText("SETUP");
        Child<QPushButton>(*find, "FindNextButton")->click();
        shown.findMissed = Only(prompts.informations);
        return shown;
    }

    // A wrong count is recorded as a failure, and the run goes on with the first message, or an
    // empty text when there is none. ASSERT_EQ cannot be used here, as it needs a function that
    // returns void.
    static QString Only(const std::vector<QString>& messages) {
        EXPECT_EQ(messages.size(), 1u);
        return messages.empty() ? QString() : messages.front();
    }

  private:
    // Taken when the fixture is constructed, before a test can change the folder.
    std::filesystem::path previous_ = std::filesystem::current_path();
};

TEST_F(ShippedLanguageWindowTest, CaptionsAndMessagesReadAsWords) {
    struct Case {
        std::string path;
        Shown expected;
    };
    // Designated initializers must follow the order of the members in Shown, so a member moved
    // there has to move here too. The texts are compared to the letter, with the "&" of the
    // shortcut keys and the space that findMissed begins with.
    const Shown english = {
        .customizeCaptions = {"Startup Settings", "Default &Folder:", "Default &Trace File:",
                              "Default Trace File &enabled", "&Browse...", "&OK", "&Cancel"},
        .commandLineTraceMissing = "The trace file 'gone.trc' was not found.",
        .defaultTraceMissing = "The default trace file 'gone.trc' was not found.",
        .savePrompt = "Save File 'call.sup'?",
        .findMissed = " 'SETUP' was not found between the cursor and the end of the text.",
        .missingScripts = {"Cannot find the script file 'one.txt'\n"
                           "Decoding goes on without it; this is not reported again.",
                           "Cannot find another script file either.\n"
                           "Decoding goes on without it; this is not reported again."}};
    // The case without a file follows one that wrote a file, so a language file left in the folder
    // would be in its way if it were not removed.
    const Case cases[] = {
        {LINKSCRIBE_SOURCE_DIR "/ISDNlanguage.txt", english},
        // Without a language file the built-in texts are the English file's.
        {"", english},
        {LINKSCRIBE_SOURCE_DIR "/languages/de/ISDNlanguage.txt",
         {.customizeCaptions = {"Starteinstellungen", "&Standardordner:", "Standard-&Tracedatei:",
                                QString::fromUtf8("&Beim Start öffnen"),
                                QString::fromUtf8("&Wählen..."), "&OK", "&Abbrechen"},
          .commandLineTraceMissing = "Die Tracedatei 'gone.trc' wurde nicht gefunden.",
          .defaultTraceMissing = "Die Standard-Tracedatei 'gone.trc' wurde nicht gefunden.",
          .savePrompt = "Datei speichern 'call.sup'?",
          .findMissed = " 'SETUP' wurde zwischen Cursor und Textende nicht gefunden.",
          .missingScripts = {QString::fromUtf8("Die Skriptdatei wurde nicht gefunden: 'one.txt'\n"
                                               "Die Dekodierung läuft ohne sie weiter; dies wird "
                                               "nicht noch einmal gemeldet."),
                             QString::fromUtf8("Eine weitere Skriptdatei wurde nicht gefunden.\n"
                                               "Die Dekodierung läuft ohne sie weiter; dies wird "
                                               "nicht noch einmal gemeldet.")}}},
    };
    for (const Case& c : cases) {
        // Adds the path to failures, also to those recorded inside ShowEverything and Only, which
        // do not know the case.
        SCOPED_TRACE(c.path);
        const Shown shown = ShowEverything(c.path);
        EXPECT_EQ(shown.customizeCaptions, c.expected.customizeCaptions);
        EXPECT_EQ(shown.commandLineTraceMissing, c.expected.commandLineTraceMissing);
        EXPECT_EQ(shown.defaultTraceMissing, c.expected.defaultTraceMissing);
        EXPECT_EQ(shown.savePrompt, c.expected.savePrompt);
        EXPECT_EQ(shown.findMissed, c.expected.findMissed);
        EXPECT_EQ(shown.missingScripts, c.expected.missingScripts);
    }
}

}  // namespace
}  // namespace linkscribe::test
