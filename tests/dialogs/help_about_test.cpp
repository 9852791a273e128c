/*
 * Tests the help window against help files written to a temporary folder, and the about box
 * against fixed texts and positions. Each help test prepares or leaves out ISDNHelp.rtf, calls
 * Open, then compares the plain text of the view and the errors gathered by FakePrompts. The about
 * box tests set program folders and check which labels show, how long paths are shortened and
 * which keys close the box.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <filesystem>
#include <tuple>

#include "dialogs/about_box.h"
#include "dialogs/help_window.h"
#include "support/fake_prompts.h"
#include "support/temp_dir.h"
#include "support/widgets.h"

namespace linkscribe {
namespace {

using test::Child;
using test::FakePrompts;
using test::TempDir;

// Gives each test its own folder, prompts and window. The help file must be written before Open,
// since the load happens inside it.
class HelpWindowTest : public testing::Test {
  protected:
    void Open() {
        help.SetProgramFolder(dir.Path());
        help.show();
        QCoreApplication::processEvents();  // the load runs once the window is up
    }
    QTextEdit* Text() const { return Child<QTextEdit>(help, "RichEdit1"); }
    QString Shown() const { return Text()->toPlainText(); }

    TempDir dir;
    FakePrompts prompts;
    // Declared after prompts because it is constructed from it, and members are built in the order
    // of their declaration.
    HelpWindow help{prompts};
};

TEST_F(HelpWindowTest, Layout) {
    EXPECT_EQ(help.windowTitle(), "Help");
    EXPECT_EQ(help.size(), QSize(565, 540));
    EXPECT_TRUE(Text()->isReadOnly());
    EXPECT_EQ(Text()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(Text()->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_FALSE(Text()->tabChangesFocus());
}

TEST_F(HelpWindowTest, ShowsTheRtfWithBoldAndRereadsAtEveryOpening) {
    dir.Write("ISDNHelp.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b Title}\\par Body}");
    Open();
    EXPECT_EQ(Shown(), "Title\nBody");
    // Each paragraph is a text block, so \par puts "Body" into the second one. Bold must end with
    // the RTF group that holds "Title".
    const QTextBlock first = Text()->document()->firstBlock();
    EXPECT_EQ(first.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(first.next().begin().fragment().charFormat().fontWeight(), QFont::Normal);
    // Without hiding, the next show() would act on a window that is already visible and would not
    // count as a new opening.
    help.hide();

    dir.Write("ISDNHelp.rtf", "{\\rtf1 Changed}");
    Open();
    EXPECT_EQ(Shown(), "Changed");
    help.hide();

    std::filesystem::remove(dir.File("ISDNHelp.rtf"));
    Open();
    // The list covers all three openings, so this also proves that the first two reported nothing.
    // The failed load leaves the text of the second one in the view.
    EXPECT_EQ(prompts.errors, std::vector<QString>{"Couldn't find the help file 'ISDNHelp.rtf'!"});
    EXPECT_EQ(Shown(), "Changed");
}

// Its design place reaches below a screen of 868 pixels or less: it is kept on the screen.
TEST_F(HelpWindowTest, StaysOnASmallScreen) {
    Open();
    const QRect area = help.screen()->availableGeometry();
    // The window is 540 high and its design place is 328 down, together 868. On a higher screen it
    // would fit there anyway and the check below would prove nothing, so the test stops.
    ASSERT_LT(area.height(), 328 + 540) << "the test needs a screen lower than the window";
    EXPECT_TRUE(area.contains(help.frameGeometry()));
}

TEST_F(HelpWindowTest, MissingAtFirstOpeningLeavesTheViewEmpty) {
    Open();
    EXPECT_EQ(prompts.errors, std::vector<QString>{"Couldn't find the help file 'ISDNHelp.rtf'!"});
    EXPECT_EQ(Shown(), "");
}

TEST_F(HelpWindowTest, ShowsNoRtfAsPlainText) {
    // The text does not start with an RTF header, so braces and \b stay as typed; just the CR LF
    // turns into a single line break.
    dir.Write("ISDNHelp.rtf", "plain {help}\r\n\\b not bold");
    Open();
    EXPECT_EQ(Shown(), "plain {help}\n\\b not bold");
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(HelpWindowTest, ShowsTheShippedHelpFile) {
    // The macro has to be a string literal, as it is joined with the file name at compile time.
    // The bytes are copied to the temporary folder because Open points the window there.
    const std::string bytes = test::ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/ISDNHelp.rtf");
    dir.Write("ISDNHelp.rtf", bytes);
    Open();
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(Shown().startsWith("LinkScribe")) << Shown().left(80).toStdString();
    EXPECT_TRUE(Shown().contains("StartScript.txt"));
}

// A device or FIFO in the help file's place is refused at once: no endless read, no hang.
TEST_F(HelpWindowTest, RefusesAFifoOrDeviceAsTheHelpFile) {
    // A good file is loaded first, so that the refusals below can be seen to leave its text in
    // place.
    dir.Write("ISDNHelp.rtf", "{\\rtf1 Earlier}");
    Open();
    help.hide();
    // Opening a FIFO for reading can block until a writer comes, and /dev/zero has no end. Each
    // round removes the entry of the round before, since both use the same name, and clears the
    // errors so that exactly one is expected.
    for (const bool fifo : {true, false}) {
        std::filesystem::remove(dir.File("ISDNHelp.rtf"));
        const std::string path =
            fifo ? dir.MakeFifo("ISDNHelp.rtf") : dir.MakeLink("ISDNHelp.rtf", "/dev/zero");
        prompts.errors.clear();
        Open();
        EXPECT_EQ(prompts.errors, std::vector<QString>{QString::fromStdString(
                                      "Cannot open file '" + path + "': not a regular file")});
        EXPECT_EQ(Shown(), "Earlier");
        help.hide();
    }
}

TEST(AboutBoxTest, FixedTextsAtTheirPlacesAndEnterCloses) {
    AboutBox about;
    EXPECT_EQ(about.windowTitle(), "LinkScribe");
    EXPECT_EQ(about.size(), QSize(261, 226));
    struct Place {
        QLabel* label;
        QString text;
        QPoint at;
    };
    auto* title = Child<QLabel>(about, "Label1");
    for (const Place& p :
         {Place{title, "LinkScribe", {64, 16}},
          Place{Child<QLabel>(about, "Label2"), "version", {16, 64}},
          // The build's version, from the project's one version number.
          Place{Child<QLabel>(about, "Label9"), LINKSCRIBE_VERSION, {96, 64}},
          Place{Child<QLabel>(about, "Label6"), "trace formats ", {16, 120}},
          Place{Child<QLabel>(about, "Label10"), "Capidog, W@tchUSB, Tevitel", {96, 120}}}) {
        EXPECT_EQ(p.label->text(), p.text);
        EXPECT_EQ(p.label->pos(), p.at) << p.text.toStdString();
    }
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->font().pixelSize(), 24);
    auto* ok = Child<QPushButton>(about, "Button1");
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->geometry(), QRect(96, 184, 73, 25));
    // There is no close button in the title bar; the key presses at the end show which key closes
    // the box.
    EXPECT_FALSE(about.windowFlags() & Qt::WindowCloseButtonHint);

    // The installed folder only where the program folder lies over one.
    about.SetProgramFolder("/home/u/.local/share/linkscribe");
    // isHidden() is asked instead of isVisible(): the box itself is not shown yet, so isVisible()
    // would be false for every label.
    EXPECT_TRUE(Child<QLabel>(about, "InstalledFolder")->isHidden());
    about.SetProgramFolder("/home/u/.local/share/linkscribe", "/usr/share/linkscribe");
    for (const char* name : {"InstalledCaption", "InstalledFolder"}) {
        EXPECT_FALSE(Child<QLabel>(about, name)->isHidden()) << name;
    }
    EXPECT_EQ(Child<QLabel>(about, "InstalledCaption")->pos(), QPoint(16, 164));
    EXPECT_EQ(Child<QLabel>(about, "InstalledFolder")->toolTip(), "/usr/share/linkscribe");
    EXPECT_EQ(Child<QLabel>(about, "ProgramFolder")->toolTip(), "/home/u/.local/share/linkscribe");

    about.show();
    // Escape would normally reject a dialog; here the box must stay open, and Return closes it as
    // accepted.
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_TRUE(about.isVisible());
    QTest::keyClick(&about, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// A folder of any length stays within the box beside its caption: shortened in the middle,
// its start and its last name shown, the whole path as the tool tip.
TEST(AboutBoxTest, LongFoldersAreShortenedInTheMiddle) {
    AboutBox about;
    about.show();
    const QString folder = "/home/user/" + QString(280, 'x') + "/linkscribe";
    const QString installed = "/opt/" + QString(286, 'y') + "/share/linkscribe";
    // 11 + 280 + 11 characters, far more than a box 261 pixels wide can show.
    ASSERT_EQ(folder.size(), 302);
    about.SetProgramFolder(folder.toStdString(), installed.toStdString());
    // Areas already in use. Each folder label is checked against them and then added itself, so
    // the second folder is also compared with the first.
    QList<QRect> taken;
    for (const char* name : {"Label2", "Label9", "Label6", "Label10", "Button1"}) {
        taken << Child<QWidget>(about, name)->geometry();
    }
    for (const auto& [captionName, valueName, path] :
         {std::tuple{"FolderCaption", "ProgramFolder", folder},
          std::tuple{"InstalledCaption", "InstalledFolder", installed}}) {
        SCOPED_TRACE(valueName);
        auto* value = Child<QLabel>(about, valueName);
        EXPECT_EQ(value->toolTip(), path);
        // The first six characters are "/home/" for the one path and "/opt/y" for the other, so
        // the start has to survive the shortening.
        EXPECT_TRUE(value->text().startsWith(path.left(6))) << value->text().toStdString();
        EXPECT_TRUE(value->text().endsWith("/linkscribe")) << value->text().toStdString();
        EXPECT_TRUE(value->text().contains(QChar(0x2026)));
        // Measured in the label's own font: the shortened text must fit the label, or its end
        // would be cut off.
        EXPECT_LE(value->fontMetrics().horizontalAdvance(value->text()), value->width());
        EXPECT_TRUE(about.rect().contains(value->geometry()));
        taken << Child<QLabel>(about, captionName)->geometry();
        for (const QRect& other : taken) EXPECT_FALSE(value->geometry().intersects(other));
        // Added after the comparison, as the label would otherwise intersect with itself.
        taken << value->geometry();
    }
}

}  // namespace
}  // namespace linkscribe
