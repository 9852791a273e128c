/*
 * Tests the start-up dialog, which loads a folder, a trace file and an on/off line from
 * ISDNsetup2.txt and writes them back on OK. The tests put a settings file into a temporary
 * folder, call Open, work the controls and then compare the fields, the bytes of the file and the
 * errors gathered by FakePrompts. Reopening the same dialog shows what is read again and what is
 * kept.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <csignal>
#include <filesystem>
#ifdef __linux__
#include <sys/resource.h>
#endif

#include "dialogs/startup_dialog.h"
#include "support/fake_prompts.h"
#include "support/system_messages.h"
#include "support/temp_dir.h"
#include "support/widgets.h"

namespace linkscribe {
namespace {

using test::Child;
using test::FakePrompts;
using test::ReadFileBytes;
using test::TempDir;

// Holds one dialog per test with the folder, texts and prompts it works on. Tests change texts or
// the file before Open, which hands both to the dialog.
class StartUpDialogTest : public testing::Test {
  protected:
    void SetUp() override { form = std::make_unique<StartupDialog>(prompts); }
    // Opens the dialog the way the main window does, without a modal loop.
    void Open() {
        // Has to run before each show(), because this call brings in the folder and the language
        // texts.
        form->SetUp(dir.Path(), texts);
        form->show();
    }
    // Raw bytes, so the comparisons also cover the line ends.
    std::string SettingsFile() const { return ReadFileBytes(dir.File("ISDNsetup2.txt")); }
    // The controls, by their designer names.
    QLabel* FolderLabel() const { return Child<QLabel>(*form, "DefaultFolderLabel"); }
    QLineEdit* FolderEdit() const { return Child<QLineEdit>(*form, "DefaultFolderEdit"); }
    QLabel* FileLabel() const { return Child<QLabel>(*form, "DefaultFileLabel"); }
    QLineEdit* TraceFileEdit() const { return Child<QLineEdit>(*form, "DefaultTraceFileEdit"); }
    QPushButton* BrowseButton() const { return Child<QPushButton>(*form, "FileBrowseButton"); }
    QCheckBox* FileCheckBox() const { return Child<QCheckBox>(*form, "DefaultFileCheckBox"); }
    QPushButton* OkButton() const { return Child<QPushButton>(*form, "OKButton"); }
    QPushButton* CancelButton() const { return Child<QPushButton>(*form, "CancelButton"); }

    TempDir dir;
    language texts;
    FakePrompts prompts;
    // Last member, so it is destroyed first, while the prompts it was built with still exist.
    std::unique_ptr<StartupDialog> form;
};

// Open is not called here, so these are the captions the dialog has before any language texts
// reach it.
TEST_F(StartUpDialogTest, LayoutAndDesignCaptions) {
    EXPECT_EQ(form->size(), QSize(482, 159));
    EXPECT_EQ(form->windowTitle(), "Customize");
    struct Place {
        QWidget* widget;
        QRect rect;
    };
    EXPECT_EQ(FolderLabel()->pos(), QPoint(8, 16));
    EXPECT_EQ(FileLabel()->pos(), QPoint(8, 64));
    for (const Place& p :
         {Place{FolderEdit(), {8, 32, 377, 21}}, Place{TraceFileEdit(), {8, 80, 377, 21}},
          Place{BrowseButton(), {400, 78, 75, 25}}, Place{FileCheckBox(), {8, 112, 169, 17}},
          Place{OkButton(), {312, 128, 75, 25}}, Place{CancelButton(), {400, 128, 75, 25}}}) {
        EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();
    }
    EXPECT_EQ(FileCheckBox()->text(), "Default Trace File &enabled");
    EXPECT_EQ(FolderLabel()->buddy(), FolderEdit());
    EXPECT_EQ(FileLabel()->buddy(), TraceFileEdit());
    EXPECT_FALSE(FileCheckBox()->isChecked());
    // The box is off and the field is enabled all the same: the two are tied together only by an
    // opening or a click.
    EXPECT_TRUE(TraceFileEdit()->isEnabled());
}

TEST_F(StartUpDialogTest, CaptionsComeFromTheLanguageTextsAtEveryOpening) {
    texts[LanguageText::StartupSettingsHintAndCaption] = "Anpassen";
    texts[LanguageText::CustomizeFolderLabel] = "Standardordner";
    texts[LanguageText::CustomizeTraceFileLabel] = "Standarddatei:";
    texts[LanguageText::CustomizeTraceFileCheckBox] = "Standarddatei &aktiv";
    texts[LanguageText::CustomizeBrowseButton] = "Durchsuchen...";
    texts[LanguageText::CustomizeOkButton] = "&OK";
    // The texts hold single bytes: E4 is the a with diaeresis in Latin-1 and must arrive in the
    // caption as U+00E4.
    texts[LanguageText::CustomizeCancelButton] = "&Abbrechen \xE4";
    Open();
    EXPECT_EQ(form->windowTitle(), "Anpassen");
    EXPECT_EQ(FolderLabel()->text(), "Standardordner");
    EXPECT_EQ(FileLabel()->text(), "Standarddatei:");
    EXPECT_EQ(FileCheckBox()->text(), "Standarddatei &aktiv");
    EXPECT_EQ(BrowseButton()->text(), "Durchsuchen...");
    EXPECT_EQ(OkButton()->text(), "&OK");
    EXPECT_EQ(CancelButton()->text(), QString::fromUtf8("&Abbrechen \u00E4"));
    form->hide();
    // Emptied texts give empty captions; neither the design captions nor those of the last opening
    // come back.
    texts = {};
    Open();
    EXPECT_EQ(form->windowTitle(), "");
    EXPECT_EQ(OkButton()->text(), "");
}

// One settings file and the field contents expected from it.
struct OpenCase {
    const char* name;
    std::string file;
    QString folder, traceFile;
    bool checked;
    // GoogleTest finds this function through the argument's type and prints the name in place of
    // the object's bytes.
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class StartUpOpenTest : public StartUpDialogTest, public testing::WithParamInterface<OpenCase> {};

// After an opening with a file the trace file field is enabled exactly when the box is checked.
TEST_P(StartUpOpenTest, FillsTheFields) {
    const OpenCase& c = GetParam();
    dir.Write("ISDNsetup2.txt", c.file);
    Open();
    EXPECT_EQ(FolderEdit()->text(), c.folder);
    EXPECT_EQ(TraceFileEdit()->text(), c.traceFile);
    EXPECT_EQ(FileCheckBox()->isChecked(), c.checked);
    EXPECT_EQ(TraceFileEdit()->isEnabled(), c.checked);
    EXPECT_TRUE(prompts.errors.empty());
}

// Only the exact text TRUE turns the box on; lower case or a trailing blank leaves it off. LF ends
// a line just in a file without any CR: in "/d\n/x\r\nTRUE\n" the first line is "/d\n/x", the
// second "TRUE\n", and with no third line the box stays off.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpOpenTest,
    testing::Values(OpenCase{"On", "/d\r\n/d/x.trc\r\nTRUE\r\n", "/d", "/d/x.trc", true},
                    OpenCase{"LowerTrue", "/d\r\n/x\r\ntrue\r\n", "/d", "/x", false},
                    OpenCase{"TrueBlank", "/d\r\n/x\r\nTRUE \r\n", "/d", "/x", false},
                    OpenCase{"Short", "/d\r\n", "/d", "", false},
                    OpenCase{"LfOnly", "/d\n/x\nTRUE\n", "/d", "/x", true},
                    OpenCase{"LfBesideACr", "/d\n/x\r\nTRUE\n", "/d\n/x", "TRUE\n", false}),
    [](const testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

TEST_F(StartUpDialogTest, CheckBoxEnablesTheTraceFileField) {
    Open();
    FileCheckBox()->click();
    EXPECT_TRUE(TraceFileEdit()->isEnabled());
    FileCheckBox()->click();
    EXPECT_FALSE(TraceFileEdit()->isEnabled());
}

TEST_F(StartUpDialogTest, BrowseFillsTheFieldEvenWhenDisabledAndCancelKeepsIt) {
    dir.Write("ISDNsetup2.txt", "/d\r\n/old.trc\r\nFALSE\r\n");
    Open();
    // Guards the point of the test: FALSE in the file must have disabled the field before Browse
    // fills it.
    ASSERT_FALSE(TraceFileEdit()->isEnabled());
    // A single answer is queued, so the second click finds none and acts as a cancelled file
    // dialog.
    prompts.existingFileAnswers = {"/traces/new.trc"};
    BrowseButton()->click();
    EXPECT_EQ(TraceFileEdit()->text(), "/traces/new.trc");
    BrowseButton()->click();  // no answer left: cancelled
    EXPECT_EQ(TraceFileEdit()->text(), "/traces/new.trc");
    EXPECT_EQ(prompts.existingFileRequests, 2);
}

TEST_F(StartUpDialogTest, OkRewritesThreeLinesAndCloses) {
    // "True" is not the exact TRUE, so the box opens unchecked and OK writes FALSE. The fourth
    // line is not kept.
    dir.Write("ISDNsetup2.txt", "/d\r\n/x.trc\r\nTrue\r\nextra line\r\n");
    Open();
    OkButton()->click();
    // The paths of the fields are written as the platform writes them.
    EXPECT_EQ(SettingsFile(), test::Native("/d\r\n/x.trc\r\nFALSE\r\n"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);

    // OK closed the dialog, so it is opened again and reads the file just written.
    Open();
    FolderEdit()->setText("");
    // The box was off after reading FALSE, so this click turns it on and the third line becomes
    // TRUE. The emptied folder still takes up its own line, which keeps the other two in their
    // places.
    FileCheckBox()->click();
    TraceFileEdit()->setText("/y.trc");
    OkButton()->click();
    EXPECT_EQ(SettingsFile(), test::Native("\r\n/y.trc\r\nTRUE\r\n"));
}

TEST_F(StartUpDialogTest, OkFailureShowsTheErrorAndStaysOpen) {
    // Called directly because Open passes the existing folder; this one is missing, so the file
    // cannot be created.
    form->SetUp(dir.File("missing"), texts);
    form->show();
    OkButton()->click();
    // Must hold before the first element is read, so a wrong count ends the test here.
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0],
              QString::fromStdString("Cannot create file '" + dir.File("missing/ISDNsetup2.txt") +
                                     "': " + test::NoFolderReason()));
    EXPECT_TRUE(form->isVisible());
}

#ifdef __linux__
TEST_F(StartUpDialogTest, AWriteThatFailsHalfwayKeepsTheEarlierFile) {
    // These 18 bytes stay below the limit of 64 set further down, while the 200 characters typed
    // into the folder field go beyond it.
    const std::string earlier = "/d\r\n/x.trc\r\nTRUE\r\n";
    const std::string path = dir.Write("ISDNsetup2.txt", earlier);
    Open();
    FolderEdit()->setText(QString(200, 'f'));
    // A file size limit makes the write fail like a full disk, also for root.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Crossing the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error that the dialog can report.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    OkButton()->click();
    // Restored before the checks, as the limit applies to the whole process and would hit later
    // writes too.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(prompts.errors, std::vector<QString>({QString::fromStdString(
                                  "Cannot write file '" + path + "': File too large")}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(SettingsFile(), earlier);
    // Nothing else is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    // The folder must hold the settings file alone, with no partly written file beside it.
    EXPECT_EQ(names, std::vector<std::string>({"ISDNsetup2.txt"}));
}
#endif

TEST_F(StartUpDialogTest, CancelWritesNothingAndTheNextOpeningRereads) {
    dir.Write("ISDNsetup2.txt", "/d\r\n/x\r\nTRUE\r\n");
    Open();
    FolderEdit()->setText("/edited");
    CancelButton()->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(SettingsFile(), "/d\r\n/x\r\nTRUE\r\n");
    // The file still holds "/d", so reopening replaces the text typed before Cancel.
    Open();
    EXPECT_EQ(FolderEdit()->text(), "/d");
}

// With no file to read, an opening leaves the fields as they are, so even an edit that was
// cancelled is still there.
TEST_F(StartUpDialogTest, WithoutAFileTheFieldsKeepTheirEdits) {
    Open();
    FolderEdit()->setText("/edited");
    CancelButton()->click();
    Open();
    EXPECT_EQ(FolderEdit()->text(), "/edited");
}

}  // namespace
}  // namespace linkscribe
