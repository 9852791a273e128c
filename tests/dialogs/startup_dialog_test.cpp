#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>

#include "support/temp_dir.h"
#include "tool_test_support.h"
#include "tools/StartUp_Unit.h"

namespace linkscribe {
namespace {

using test::FakeToolPrompts;
using test::ReadFileBytes;
using test::TempDir;

class StartUpDialogTest : public testing::Test, protected test::WithApplication {
  protected:
    void SetUp() override {
        test::EnsureApplication();
        form = std::make_unique<TStartUpForm>();
        form->SetPrompts(&prompts);
    }
    // Opens the dialog the way the main window does, without a modal loop.
    void Open() {
        form->SetSetupPath(QString::fromStdString(dir.Path()), texts);
        form->show();
    }
    std::string SettingsFile() const { return ReadFileBytes(dir.File("ISDNsetup2.txt")); }

    TempDir dir;
    language texts;
    FakeToolPrompts prompts;
    std::unique_ptr<TStartUpForm> form;
};

TEST_F(StartUpDialogTest, LayoutAndDesignCaptions) {
    EXPECT_EQ(form->size(), QSize(482, 159));
    EXPECT_EQ(form->windowTitle(), "Customize");
    struct Place {
        QWidget* widget;
        QRect rect;
    };
    EXPECT_EQ(form->DefaultFolderLabel->pos(), QPoint(8, 16));
    EXPECT_EQ(form->DefaultFileLabel->pos(), QPoint(8, 64));
    for (const Place& p : {Place{form->DefaultFolderEdit, {8, 32, 377, 21}},
                           Place{form->DefaultTraceFileEdit, {8, 80, 377, 21}},
                           Place{form->FileBrowseButton, {400, 78, 75, 25}},
                           Place{form->DefaultFileCheckBox, {8, 112, 169, 17}},
                           Place{form->OKButton, {312, 128, 75, 25}},
                           Place{form->CancelButton, {400, 128, 75, 25}}}) {
        EXPECT_EQ(p.widget->geometry(), p.rect) << p.widget->objectName().toStdString();
    }
    EXPECT_EQ(form->DefaultFileCheckBox->text(), "Default Trace File &enabled");
    EXPECT_EQ(form->DefaultFolderLabel->buddy(), form->DefaultFolderEdit);
    EXPECT_EQ(form->DefaultFileLabel->buddy(), form->DefaultTraceFileEdit);
    EXPECT_FALSE(form->DefaultFileCheckBox->isChecked());
    EXPECT_TRUE(form->DefaultTraceFileEdit->isEnabled());
}

TEST_F(StartUpDialogTest, CaptionsComeFromTheLanguageTextsAtEveryOpening) {
    texts[25] = "Anpassen";
    texts[49] = "Standardordner";
    texts[33] = "Standarddatei:";
    texts[34] = "Standarddatei &aktiv";
    texts[50] = "Durchsuchen...";
    texts[19] = "&OK";
    texts[18] = "&Abbrechen \xE4";
    Open();
    EXPECT_EQ(form->windowTitle(), "Anpassen");
    EXPECT_EQ(form->DefaultFolderLabel->text(), "Standardordner");
    EXPECT_EQ(form->DefaultFileLabel->text(), "Standarddatei:");
    EXPECT_EQ(form->DefaultFileCheckBox->text(), "Standarddatei &aktiv");
    EXPECT_EQ(form->FileBrowseButton->text(), "Durchsuchen...");
    EXPECT_EQ(form->OKButton->text(), "&OK");
    EXPECT_EQ(form->CancelButton->text(), QString::fromUtf8("&Abbrechen \u00E4"));
    form->hide();
    texts = {};
    Open();
    EXPECT_EQ(form->windowTitle(), "");
    EXPECT_EQ(form->OKButton->text(), "");
}

struct OpenCase {
    const char* name;
    std::string file;
    QString folder, traceFile;
    bool checked;
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class StartUpOpenTest : public StartUpDialogTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(StartUpOpenTest, FillsTheFields) {
    const OpenCase& c = GetParam();
    dir.Write("ISDNsetup2.txt", c.file);
    Open();
    EXPECT_EQ(form->DefaultFolderEdit->text(), c.folder);
    EXPECT_EQ(form->DefaultTraceFileEdit->text(), c.traceFile);
    EXPECT_EQ(form->DefaultFileCheckBox->isChecked(), c.checked);
    EXPECT_EQ(form->DefaultTraceFileEdit->isEnabled(), c.checked);
    EXPECT_TRUE(prompts.errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpOpenTest,
    testing::Values(OpenCase{"On", "/d\r\n/d/x.trc\r\nTRUE\r\n", "/d", "/d/x.trc", true},
                    OpenCase{"LowerTrue", "/d\r\n/x\r\ntrue\r\n", "/d", "/x", false},
                    OpenCase{"TrueBlank", "/d\r\n/x\r\nTRUE \r\n", "/d", "/x", false},
                    OpenCase{"Short", "/d\r\n", "/d", "", false},
                    OpenCase{"LfOnly", "/d\n/x\nTRUE\n", "/d\n/x\nTRUE\n", "", false}),
    [](const testing::TestParamInfo<OpenCase>& info) { return info.param.name; });

TEST_F(StartUpDialogTest, CheckBoxEnablesTheTraceFileField) {
    Open();
    form->DefaultFileCheckBox->click();
    EXPECT_TRUE(form->DefaultTraceFileEdit->isEnabled());
    form->DefaultFileCheckBox->click();
    EXPECT_FALSE(form->DefaultTraceFileEdit->isEnabled());
}

TEST_F(StartUpDialogTest, BrowseFillsTheFieldEvenWhenDisabledAndCancelKeepsIt) {
    dir.Write("ISDNsetup2.txt", "/d\r\n/old.trc\r\nFALSE\r\n");
    Open();
    ASSERT_FALSE(form->DefaultTraceFileEdit->isEnabled());
    prompts.chosenFile = "/traces/new.trc";
    form->FileBrowseButton->click();
    EXPECT_EQ(form->DefaultTraceFileEdit->text(), "/traces/new.trc");
    prompts.chosenFile.clear();
    form->FileBrowseButton->click();
    EXPECT_EQ(form->DefaultTraceFileEdit->text(), "/traces/new.trc");
    EXPECT_EQ(prompts.browseCount, 2);
}

TEST_F(StartUpDialogTest, OkRewritesThreeLinesAndCloses) {
    dir.Write("ISDNsetup2.txt", "/d\r\n/x.trc\r\nTrue\r\nextra line\r\n");
    Open();
    form->OKButton->click();
    EXPECT_EQ(SettingsFile(), "/d\r\n/x.trc\r\nFALSE\r\n");
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);

    Open();
    form->DefaultFolderEdit->setText("");
    form->DefaultFileCheckBox->click();
    form->DefaultTraceFileEdit->setText("/y.trc");
    form->OKButton->click();
    EXPECT_EQ(SettingsFile(), "\r\n/y.trc\r\nTRUE\r\n");
}

TEST_F(StartUpDialogTest, OkFailureShowsTheErrorAndStaysOpen) {
    form->SetSetupPath(QString::fromStdString(dir.File("missing")), texts);
    form->show();
    form->OKButton->click();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(prompts.errors[0],
              QString::fromStdString("Cannot create file '" + dir.File("missing/ISDNsetup2.txt") +
                                     "': No such file or directory"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(StartUpDialogTest, CancelWritesNothingAndTheNextOpeningRereads) {
    dir.Write("ISDNsetup2.txt", "/d\r\n/x\r\nTRUE\r\n");
    Open();
    form->DefaultFolderEdit->setText("/edited");
    form->CancelButton->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(SettingsFile(), "/d\r\n/x\r\nTRUE\r\n");
    Open();
    EXPECT_EQ(form->DefaultFolderEdit->text(), "/d");
}

TEST_F(StartUpDialogTest, WithoutAFileTheFieldsKeepTheirEdits) {
    Open();
    form->DefaultFolderEdit->setText("/edited");
    form->CancelButton->click();
    Open();
    EXPECT_EQ(form->DefaultFolderEdit->text(), "/edited");
}

}  // namespace
}  // namespace linkscribe
