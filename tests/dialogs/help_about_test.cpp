#include <gtest/gtest.h>

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <filesystem>

#include "support/temp_dir.h"
#include "tool_test_support.h"
#include "tools/About_Unit.h"
#include "tools/Help_Unit.h"

namespace linkscribe {
namespace {

using test::FakeToolPrompts;
using test::TempDir;

class HelpWindowTest : public testing::Test, protected test::WithApplication {
  protected:
    void SetUp() override {
        test::EnsureApplication();
        help.SetPrompts(&prompts);
    }
    void Open() {
        help.SetPath(QString::fromStdString(dir.Path()), language{});
        help.show();
        QCoreApplication::processEvents();  // the load runs once the window is up
    }
    QString Shown() const { return help.RichEdit1->toPlainText(); }

    TempDir dir;
    FakeToolPrompts prompts;
    THelp help;
};

TEST_F(HelpWindowTest, Layout) {
    EXPECT_EQ(help.windowTitle(), "Help");
    EXPECT_EQ(help.size(), QSize(565, 540));
    EXPECT_TRUE(help.RichEdit1->isReadOnly());
    EXPECT_EQ(help.RichEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(help.RichEdit1->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_FALSE(help.RichEdit1->tabChangesFocus());
}

TEST_F(HelpWindowTest, ShowsTheRtfWithBoldAndRereadsAtEveryOpening) {
    dir.Write("ISDNHelp.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Title}\\par Body}");
    Open();
    EXPECT_EQ(Shown(), "Title\nBody");
    const QTextBlock first = help.RichEdit1->document()->firstBlock();
    EXPECT_EQ(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(first.next().begin().fragment().charFormat().fontWeight(), QFont::Normal);
    help.hide();

    dir.Write("ISDNHelp.rtf", "{\\rtf1 Changed}");
    Open();
    EXPECT_EQ(Shown(), "Changed");
    help.hide();

    std::filesystem::remove(dir.File("ISDNHelp.rtf"));
    Open();
    EXPECT_EQ(prompts.errors, QStringList{"Couldn't find the help file 'ISDNHelp.rtf'!"});
    EXPECT_EQ(Shown(), "Changed");
}

TEST_F(HelpWindowTest, MissingAtFirstOpeningLeavesTheViewEmpty) {
    Open();
    EXPECT_EQ(prompts.errors, QStringList{"Couldn't find the help file 'ISDNHelp.rtf'!"});
    EXPECT_EQ(Shown(), "");
}

TEST_F(HelpWindowTest, ShowsNoRtfAsPlainText) {
    dir.Write("ISDNHelp.rtf", "plain {help}\r\n\\b not bold");
    Open();
    EXPECT_EQ(Shown(), "plain {help}\n\\b not bold");
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(HelpWindowTest, ShowsTheShippedHelpFile) {
    const std::string bytes = test::ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/ISDNHelp.rtf");
    dir.Write("ISDNHelp.rtf", bytes);
    Open();
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_TRUE(Shown().startsWith("LinkScribe")) << Shown().left(80).toStdString();
    EXPECT_TRUE(Shown().contains("StartScript.txt"));
}

TEST(AboutBoxTest, FixedTextsAtTheirPlacesAndEnterCloses) {
    test::EnsureApplication();
    TForm2 about;
    language texts;
    texts[0] = "Anything";
    about.SetText(texts);
    EXPECT_EQ(about.windowTitle(), "LinkScribe");
    EXPECT_EQ(about.size(), QSize(261, 226));
    struct Place {
        QLabel* label;
        QString text;
        QPoint at;
    };
    for (const Place& p :
         {Place{about.Label1, "LinkScribe", {64, 16}}, Place{about.Label2, "version", {16, 64}},
          Place{about.Label9, "1.74", {96, 64}}, Place{about.Label6, "trace formats ", {16, 120}},
          Place{about.Label10, "Capidog, W@tchUSB, Tevitel", {96, 120}}}) {
        EXPECT_EQ(p.label->text(), p.text);
        EXPECT_EQ(p.label->pos(), p.at) << p.text.toStdString();
    }
    EXPECT_TRUE(about.Label1->font().bold());
    EXPECT_EQ(about.Label1->font().pixelSize(), 24);
    EXPECT_EQ(about.Button1->text(), "OK");
    EXPECT_EQ(about.Button1->geometry(), QRect(96, 184, 73, 25));
    EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);

    about.show();
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_TRUE(about.isVisible());
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace linkscribe
