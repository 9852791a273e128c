// The language file: which line lands where, and the short, empty and LF-only files.
#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QToolBar>

#include "app/window_fixture.h"
#include "common/paths.h"

namespace linkscribe::test {
namespace {

// What the main window shows of the language texts.
struct Shown {
    QString applicationTitle, windowTitle;
    QStringList menus;  // File, Options, Help
    // Filled in the fixed order of the names in Read, so items[0] is the Open item whatever its
    // caption.
    QStringList items;  // Open ... Info in menu order
    QString status;
    QStringList hints;  // the designer's tool buttons left to right
};

// Widgets and actions are looked up by object name and used without a null check, so renaming one
// in the window crashes these tests instead of failing an expectation.
Shown Read(MainWindow& form) {
    Shown shown;
    // This name belongs to the whole process, not to the form, and outlives the window that set
    // it.
    shown.applicationTitle = QGuiApplication::applicationDisplayName();
    shown.windowTitle = form.windowTitle();
    for (const char* name : {"Datei1", "Bearbeiten1", "Hilfe1"}) {
        shown.menus << form.findChild<QMenu*>(name)->title();
    }
    for (const char* name :
         {"ffnen1", "Speichern1", "Speichernunter1", "Drucken1", "Druckereinrichtung1", "Beenden1",
          "Objekt1", "Suchen1", "Hilfe", "About"}) {
        shown.items << form.findChild<QAction*>(name)->text();
    }
    shown.status = form.findChild<QGroupBox*>("Progress")->title();
    auto* bar = form.findChild<QToolBar*>("ToolBar1");
    for (QAction* action : bar->actions()) {
        // With these skipped, seven buttons remain, which the hint expectations below count on.
        if (action->isSeparator() || action->objectName() == "FrameListAction") continue;
        // The tooltip is read from the button, since that is what the user sees.
        shown.hints << bar->widgetForAction(action)->toolTip();
    }
    return shown;
}

// 48 lines "L1" .. "L48" (optionally more), CR LF ends.
std::string NumberedLines(int count, const char* end = "\r\n") {
    std::string file;
    // The last line gets its end too: a count of 2 gives "L1\r\nL2\r\n".
    for (int line = 1; line <= count; ++line) file += "L" + std::to_string(line) + end;
    return file;
}

using LanguageTest = WindowTest;

// Line ends of Windows and, in a file without any CR, of Unix.
TEST_F(LanguageTest, EachLineReachesItsPlaces) {
    for (const char* end : {"\r\n", "\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
        // Two lines more than the 48 in use, so the surplus must do no harm.
        program.Write(kLanguageFileName, NumberedLines(50, end));
        auto form = StartInProgramFolder();
        Shown shown = Read(*form);
        EXPECT_EQ(shown.applicationTitle, "L2");
        EXPECT_EQ(shown.windowTitle, "Untitled  -  L2");
        EXPECT_EQ(shown.menus, QStringList({"L3", "L10", "L13"}));
        // Line 13 is both the Help menu and its Help item.
        EXPECT_EQ(shown.items,
                  QStringList({"L4", "L5", "L6", "L7", "L8", "L9", "L11", "L12", "L13", "L14"}));
        EXPECT_EQ(shown.status, "L17");
        EXPECT_EQ(shown.hints, QStringList({"L26", "L27", "L28", "L29", "L30", "L31", "L32"}));
        using enum LanguageText;
        EXPECT_EQ(form->LanguageTexts()[SaveHintAndPrompt], "L27");
        EXPECT_EQ(form->LanguageTexts()[NotUsedLine48], "L48");
        for (LanguageText n : {NeverFilled27, NeverFilled28, NeverFilled29}) {
            EXPECT_EQ(form->LanguageTexts()[n], "");
        }
    }
}

TEST_F(LanguageTest, MissingLinesGiveEmptyCaptions) {
    struct Case {
        const char* name;
        std::string file;
        QString windowTitle;
        QString openItem;
        QString firstHint;
    };
    const Case cases[] = {
        {"short", NumberedLines(5), "Untitled  -  L2", "L4", ""},
        {"empty", "", "Untitled  -  ", "", ""},
        {"LF lines beside a CR", NumberedLines(48, "\n") + "\r", "Untitled  -  ", "", ""},
        {"line 2 empty", "L1\r\n\r\nL3\r\nL4\r\n", "Untitled  -  ", "L4", ""},
        {"Ctrl-Z ends it", "L1\r\nL2\r\n\x1aL3\r\n", "Untitled  -  L2", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same non-empty name, so a title without one shows that nothing
        // was left over from before.
        QGuiApplication::setApplicationDisplayName(QStringLiteral("LinkScribe"));
        program.Write(kLanguageFileName, c.file);
        auto form = StartInProgramFolder();
        Shown shown = Read(*form);
        EXPECT_EQ(shown.windowTitle, c.windowTitle);
        EXPECT_EQ(shown.items[0], c.openItem);
        EXPECT_EQ(shown.hints[0], c.firstHint);
        EXPECT_EQ(shown.hints.count(QString()), 7);
        EXPECT_EQ(shown.status, "");
    }
}

TEST_F(LanguageTest, WindowsCharactersAreShownAsWindows1252) {
    program.Write(kLanguageFileName, "\r\nLinkScribe \x96 \xc4nderung\r\n&Datei\r\n");
    auto form = StartInProgramFolder();
    EXPECT_EQ(form->windowTitle(),
              QString::fromUtf16(u"Untitled  -  LinkScribe \u2013 \u00c4nderung"));
    EXPECT_EQ(form->findChild<QMenu*>("Datei1")->title(), "&Datei");
}

// A FIFO in the file's place would block the start; it is refused, and the window comes up.
TEST_F(LanguageTest, AFifoAsTheFileIsReportedWithoutBlocking) {
    const std::string fifo = program.MakeFifo(kLanguageFileName);
    auto form = StartInProgramFolder();
    EXPECT_EQ(prompts.errors, std::vector<QString>({QString::fromStdString(
                                  "Cannot open file '" + fifo + "': not a regular file")}));
    // A file that can't be opened leaves the built-in captions, whereas an empty one blanks them.
    EXPECT_EQ(Read(*form).menus, QStringList({"&File", "&Options", "&Help"}));
}

TEST_F(LanguageTest, MessagesAreBuiltFromTheTexts) {
    std::string file(NumberedLines(48));
    program.Write(kLanguageFileName, file);
    auto form = StartInProgramFolder({program.File("gone.trc")});
    EXPECT_EQ(prompts.informations, std::vector<QString>({"L39 'gone.trc' L34"}));
}

TEST_F(LanguageTest, TheEnginesMessagesBreakAtTheirCr) {
    TempDir bare;  // no ScriptFiles at all
    bare.Write(kLanguageFileName, NumberedLines(48));
    // The trace has a folder of its own and does exist, so the start script is what the message
    // misses.
    TempDir traces;
    std::string trace = traces.Write("x.trc", kTwoFrameTrace);
    auto form = Start({"path:" + bare.Path(), trace});
    EXPECT_EQ(prompts.informations, std::vector<QString>({"L44 'StartScript.txt'\nL45"}));
    // The document keeps the trace's path even though the message came up.
    EXPECT_EQ(form->CurrentDocument().TracePath(), trace);
}

}  // namespace
}  // namespace linkscribe::test
