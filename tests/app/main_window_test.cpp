// The main window as built: controls, menus, tool bar, title rule, command line.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include "app/filter_panel.h"
#include "app/program_icons.h"
#include "app/window_fixture.h"
#include "common/paths.h"
#include "common/program_folder.h"
#include "qt/window_placement.h"

namespace linkscribe::test {
namespace {

// Starts the main window with different arguments and folders and compares what comes up with
// tables written out in the tests. Each test gets its window from the fixture's Start and finds
// the parts by object name, so the names in the tables have to match the window's, odd as some
// are. The menu and tool bar tables are compared by position, which pins the order as well as the
// content. Messages raised by the window land in the fixture's prompts, and the tests that loop
// over several starts reset it first, or one case's messages would count in the next.
QStringList Items(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

using MainWindowTest = WindowTest;

// The title is the part of the name after the last separator, then a dash with two blanks on
// either side, then the application title. A name that ends in a separator has no such part, so
// "/t/" gives a title that begins with the blanks.
TEST_F(MainWindowTest, TitleRuleShowsTheFileNamePartAndTheApplicationTitle) {
    auto form = Start({});
    EXPECT_EQ(form->windowTitle(), "Untitled  -  LinkScribe");
    EXPECT_EQ(form->CurrentDocument().DocumentName(), "Untitled");
    const std::pair<std::string, QString> cases[] = {
        {"/t/Trace.sup", "Trace.sup  -  LinkScribe"},
        {"x.rtf", "x.rtf  -  LinkScribe"},
        {"/t/", "  -  LinkScribe"},
#ifdef _WIN32
        {"/t/D:x.rtf", "x.rtf  -  LinkScribe"},  // x.rtf in the current folder of drive D:
#else
        {"/t/D:x.rtf", "D:x.rtf  -  LinkScribe"},
#endif
    };
    for (const auto& [name, title] : cases) {
        form->CurrentDocument().SetDocumentName(name);
        EXPECT_EQ(form->windowTitle(), title);
        // Shortening is for the title alone: the document still returns the name exactly as it was
        // set, folder included.
        EXPECT_EQ(form->CurrentDocument().DocumentName(), name);
    }
}

// Walks the menu bar and its menus by position against one table, so an action that is added,
// dropped or moved fails here until the table follows.
TEST_F(MainWindowTest, MenusCarryCaptionsShortcutsAndOrder) {
    auto form = Start({});
    struct Item {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
    };
    // Pairs a menu's object name with its actions from top to bottom. An empty caption marks a
    // separator, and {} stands for no shortcut.
    const std::pair<const char*, std::vector<Item>> menus[] = {
        {"Datei1",
         {{"ffnen1", "&Open...", Qt::Key_F2},
          {"RecentFilesAction", "Recent &Files", {}},
          {"Speichern1", "&Save", Qt::Key_F3},
          {"Speichernunter1", "Save &As...", Qt::Key_F4},
          {"ExportCapture", "E&xport to Capture...", {}},
          {"N2", "", {}},
          {"Drucken1", "&Print", QKeySequence(Qt::CTRL | Qt::Key_P)},
          {"PrintPreview", "Print Pre&view...", {}},
          {"Druckereinrichtung1", "Prin&ter Setup...", {}},
          {"N1", "", {}},
          {"Beenden1", "&Exit", Qt::Key_Escape}}},
        {"Bearbeiten1",
         {{"Objekt1", "&Customize...", {}},
          {"Suchen1", "&Find...", QKeySequence(Qt::CTRL | Qt::Key_F)},
          // F3 is Save: the find keys beside it.
          {"FindNextAction", "Find &Next", QKeySequence(Qt::CTRL | Qt::Key_F3)},
          {"FindPreviousAction", "Find Pre&vious", QKeySequence(Qt::SHIFT | Qt::Key_F3)}}},
        {"ViewMenu",
         {{"FrameListAction", "&Frame List", QKeySequence(Qt::CTRL | Qt::Key_L)},
          {"CallFlowAction", "Call F&low", QKeySequence(Qt::CTRL | Qt::Key_K)},
          {"ViewSeparator", "", {}},
          {"GoToFrameAction", "&Go to Frame...", QKeySequence(Qt::CTRL | Qt::Key_G)},
          {"FrameFilterAction", "Filte&r Frames", QKeySequence(Qt::CTRL | Qt::Key_Slash)},
          {"SwitchFocusAction", "&Switch between List and Text", Qt::Key_F6}}},
        {"Hilfe1", {{"Hilfe", "&Help", Qt::Key_F1}, {"N3", "", {}}, {"About", "&Info...", {}}}},
    };
    QList<QAction*> bar = form->menuBar()->actions();
    // Fatal, because the loop below uses m from 0 to 3 as index into the bar, the table and the
    // titles alike.
    ASSERT_EQ(bar.size(), 4);
    const char* titles[] = {"&File", "&Options", "&View", "&Help"};
    for (int m = 0; m < 4; ++m) {
        QMenu* menu = bar[m]->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), menus[m].first);
        EXPECT_EQ(menu->title(), titles[m]);
        QList<QAction*> actions = menu->actions();
        // Also fatal: the inner loop indexes the menu's actions by the table's length and would
        // run past the end of a shorter menu. The cast is there because Qt's sizes are signed and
        // the vector's are not.
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(menus[m].second.size()));
        for (size_t i = 0; i < menus[m].second.size(); ++i) {
            const Item& item = menus[m].second[i];
            QAction* action = actions[static_cast<qsizetype>(i)];
            EXPECT_EQ(action->objectName(), item.name);
            // Works in both directions: N2 with its empty caption has to be a separator, and an
            // action with a caption must not be one.
            EXPECT_EQ(action->isSeparator(), *item.caption == '\0') << item.name;
            if (!action->isSeparator()) {
                EXPECT_EQ(action->text(), item.caption);
            }
            // Separators are compared too: their {} is an empty key sequence, so they must have no
            // shortcut either.
            EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
        }
    }
}

TEST_F(MainWindowTest, ToolBarButtonsShareTheMenuActionsWithHintsAndIcons) {
    auto form = Start({});
    QToolBar* bar = Child<QToolBar>(*form, "ToolBar1");
    ASSERT_NE(bar, nullptr);
    // Object name and tool tip from left to right; a null tool tip marks a separator. The tool
    // tips differ from the menu captions of the same actions, as "Startup Settings" does from
    // "&Customize...".
    const std::pair<const char*, const char*> expected[] = {
        {"ToolButton1", nullptr},
        {"ffnen1", "Open File"},
        {"Speichern1", "Save File"},
        {"Speichernunter1", "Save File As"},
        {"ToolButton6", nullptr},
        {"ToolButton2", nullptr},
        {"Drucken1", "Print File"},
        {"FrameListAction", "Frame List"},
        {"ToolButton8", nullptr},
        {"ToolButton10", nullptr},
        {"Objekt1", "Startup Settings"},
        {"Hilfe", "Help"},
        {"ToolButton11", nullptr},
        {"ToolButton16", nullptr},
        {"Beenden1", "Exit"},
    };
    // Names of the button widgets, which are separate from the names of the actions they show.
    // Separators have no entry here: the 15 actions are 7 separators and these 8 buttons.
    const char* buttonNames[] = {"ToolButton3",     "ToolButton4", "ToolButton5",  "ToolButton7",
                                 "FrameListButton", "ToolButton9", "ToolButton12", "ToolButton14"};
    QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), 15);
    // Counts buttons, not positions, since separators leave the loop body early. Drucken1, for
    // example, is at i = 6 but is the fourth button, so it is matched with "ToolButton7".
    int button = 0;
    for (int i = 0; i < 15; ++i) {
        QAction* action = actions[i];
        EXPECT_EQ(action->objectName(), expected[i].first);
        if (!expected[i].second) {
            EXPECT_TRUE(action->isSeparator()) << expected[i].first;
            continue;
        }
        auto* widget = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName(), buttonNames[button++]);
        EXPECT_EQ(widget->toolTip(), expected[i].second);
        EXPECT_FALSE(widget->icon().isNull()) << expected[i].first;
        EXPECT_EQ(widget->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    EXPECT_EQ(bar->widgetForAction(form->findChild<QAction*>("Hilfe"))->cursor().shape(),
              Qt::WhatsThisCursor);
}

// The program's own pictures, whatever icon theme the platform has (offscreen has none).
TEST_F(MainWindowTest, ActionsShowTheProgramsOwnIcons) {
    auto form = Start({});
    const std::pair<const char*, const char*> icons[] = {
        {"ffnen1", "open"},
        {"Speichern1", "save"},
        {"Speichernunter1", "save-as"},
        {"Drucken1", "print"},
        {"Objekt1", "settings"},
        {"Hilfe", "help"},
        {"Beenden1", "exit"},
        {"Suchen1", "find"},
        {"About", "about"},
        {"FrameListAction", "frame-list"},
    };
    // The picture is compared as drawn pixels at size 16, since QIcon has no comparison of its
    // own.
    for (const auto& [action, name] : icons) {
        SCOPED_TRACE(action);
        const QImage drawn = ProgramIcon(name).pixmap(16).toImage();
        ASSERT_FALSE(drawn.isNull());
        // An image can be non-null and still fully transparent, and two blank pictures would
        // compare equal below. Some opacity at either of two sample points is enough to rule that
        // out.
        EXPECT_GT(qAlpha(drawn.pixel(8, 8)) + qAlpha(drawn.pixel(4, 4)), 0) << "nothing drawn";
        EXPECT_EQ(form->findChild<QAction*>(action)->icon().pixmap(16).toImage(), drawn);
    }
    EXPECT_TRUE(ProgramIcon("no-such-icon").isNull());
}

TEST_F(MainWindowTest, PanelsAndFilterControlsStartAsDesigned) {
    auto form = Start({});
    EXPECT_EQ(Child<QGroupBox>(*form, "Filter_Panel")->title(), "&Filter");
    EXPECT_EQ(Child<QGroupBox>(*form, "Start_Panel")->title(), "&Start");
    EXPECT_EQ(Child<QGroupBox>(*form, "Progress")->title(), "&Status");
    EXPECT_EQ(Child<QPushButton>(*form, "StartButton")->text(), "&Start");
    // Cancel, beside Start, is for a running conversion only.
    auto* cancel = Child<QPushButton>(*form, "CancelConversionButton");
    EXPECT_EQ(cancel->parent(), Child<QGroupBox>(*form, "Start_Panel"));
    EXPECT_EQ(cancel->text(), "Cancel");
    EXPECT_FALSE(cancel->isEnabled());
    QProgressBar* bar = Child<QProgressBar>(*form, "ProgressBar");
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 0);

    // Object name, caption and initial check mark. The receiver-ready box is the one that starts
    // checked.
    const std::tuple<const char*, const char*, bool> boxes[] = {
        {"RR", "&No Receiver Ready", true},
        {"CardNumberCheckBox", "&Card No.", false},
        {"PortNumberCheckBox", "&Port No.", false},
        {"CRCheckBox", "Call &Reference", false},
        {"TEICheckBox", "&TEI", false},
    };
    for (const auto& [name, caption, checked] : boxes) {
        QCheckBox* box = Child<QCheckBox>(*form, name);
        EXPECT_EQ(box->text(), caption);
        EXPECT_EQ(box->isChecked(), checked) << name;
    }
    // The expected entries are built as text because the boxes hold text. Cards and ports both
    // have 31 entries from 0 to 30, and TEIs have 128 from 0 to 127.
    QStringList cards, ports, teis;
    for (int i = 0; i <= 29; ++i) cards << QString::number(i);
    // The last card entry ends in a blank, which is part of the expected text: "30" without it
    // would fail the comparison.
    cards << "30 ";
    for (int i = 0; i <= 30; ++i) ports << QString::number(i);
    for (int i = 0; i <= 127; ++i) teis << QString::number(i);
    const std::pair<const char*, QStringList> combos[] = {
        {"CardNumberCB", cards}, {"PortNumberCB", ports}, {"TEI_CB", teis}};
    for (const auto& [name, items] : combos) {
        QComboBox* box = Child<QComboBox>(*form, name);
        // Editable, so a user can type a value that is not in the list; the filter settings then
        // have to cope with free text.
        EXPECT_TRUE(box->isEditable());
        EXPECT_EQ(box->currentText(), "0");
        EXPECT_EQ(Items(box), items) << name;
    }
    EXPECT_EQ(Child<QLineEdit>(*form, "CR_Edit")->text(), "1");

    auto* memo = form->View();
    EXPECT_EQ(memo->objectName(), "Memo1");
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Qt's offscreen platform on Windows has no fonts at all: none is fixed-pitch there.
    if (!QFontDatabase::families().isEmpty()) {
        EXPECT_TRUE(QFontInfo(memo->font()).fixedPitch());
    }
    EXPECT_EQ(memo->font().pointSize(), 9);
    // Qt paints with the inactive colours while another window has the focus. With both the same,
    // a selection in the text keeps its look when the focus moves to a dialog.
    EXPECT_EQ(memo->palette().color(QPalette::Inactive, QPalette::Highlight),
              memo->palette().color(QPalette::Active, QPalette::Highlight));
}

// The panel hands over the texts as they stand in the controls, without trimming them or checking
// that they are numbers. Whoever uses the settings has to expect blanks, signs and letters.
TEST_F(MainWindowTest, FilterSettingsAreReadFromTheControls) {
    auto form = Start({});
    FilterSettings start = form->findChild<FilterPanel*>("Filter_Panel")->Settings();
    EXPECT_TRUE(start.noReceiverReady);
    // One check for four flags: the expression is false only if every one of them is off.
    EXPECT_FALSE(start.cardNumberOn || start.portNumberOn || start.teiOn || start.callReferenceOn);
    EXPECT_EQ(start.cardNumberText, "0");
    EXPECT_EQ(start.callReferenceText, "1");

    Child<QCheckBox>(*form, "RR")->setChecked(false);
    Child<QCheckBox>(*form, "CardNumberCheckBox")->setChecked(true);
    // Index 30 is the entry "30 " with the trailing blank, which must come through unchanged
    // below.
    Child<QComboBox>(*form, "CardNumberCB")->setCurrentIndex(30);
    Child<QCheckBox>(*form, "PortNumberCheckBox")->setChecked(true);
    // Typed in, not picked: the text is not in the list and has a sign and a trailing blank.
    Child<QComboBox>(*form, "PortNumberCB")->setEditText("-3 ");
    Child<QCheckBox>(*form, "TEICheckBox")->setChecked(true);
    // The umlaut is written as an escape, so the source file's encoding does not matter. It has to
    // arrive as the single byte E4, not as the two bytes C3 A4 that UTF-8 would give.
    Child<QComboBox>(*form, "TEI_CB")->setEditText(QString::fromUtf16(u"7\u00e4"));
    Child<QCheckBox>(*form, "CRCheckBox")->setChecked(true);
    Child<QLineEdit>(*form, "CR_Edit")->setText("abc");
    FilterSettings now = form->findChild<FilterPanel*>("Filter_Panel")->Settings();
    EXPECT_FALSE(now.noReceiverReady);
    EXPECT_TRUE(now.cardNumberOn && now.portNumberOn && now.teiOn && now.callReferenceOn);
    EXPECT_EQ(now.cardNumberText, "30 ");
    EXPECT_EQ(now.portNumberText, "-3 ");
    EXPECT_EQ(now.teiText, "7\xe4");
    EXPECT_EQ(now.callReferenceText, "abc");
}

TEST_F(MainWindowTest, OpensWideEnoughForADecodedLineThenWhereItWasLeft) {
    // A stored window position would be used for the first window, and the default size and place
    // could not be seen.
    UserSettings().clear();
    auto first = Start({});
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get()));
    const QRect area = first->screen()->availableGeometry();
    const int columnWidth = QFontMetrics(first->View()->font()).horizontalAdvance('0');
    // The viewport includes the left margin, where no text stands, so the margin is taken off
    // before the width is compared with 100 columns.
    const int textWidth = first->View()->viewport()->width() - DecodeView::kLeftMargin;
    EXPECT_GE(textWidth, 100 * columnWidth);
    // Centred up to the frame's width, which is unknown before the first show.
    EXPECT_LE((first->frameGeometry().center() - area.center()).manhattanLength(), 4);
    EXPECT_TRUE(area.contains(first->frameGeometry()));

    // Unlike the default size and place, so the second window can match it only by restoring it.
    first->setGeometry(area.left() + 20, area.top() + 30, 640, 480);
    // Read back instead of reusing the requested numbers, as the window system may adjust them.
    const QRect left = first->geometry();
    // Closed before the second start, which must find the position this window was left at.
    ASSERT_TRUE(first->close());
    auto second = Start({});
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));
    EXPECT_EQ(second->geometry(), left);
}

TEST_F(MainWindowTest, CommandLineChoosesTheProgramFolderAndTheTraceFile) {
    // The trace lies outside the program folder, so nothing but its own argument can lead to it.
    TempDir traces;
    std::string trace = traces.Write("x.trc", kTwoFrameTrace);
    std::string folder = program.Path();
    // The arguments of one start, then what it should lead to: the folder chosen, whether the
    // trace was converted, and the exact messages of either kind.
    struct Case {
        std::vector<std::string> arguments;
        std::string programFolder;
        bool converted;
        std::vector<QString> informations;
        std::vector<QString> errors;
    };
#ifdef _WIN32
    // There the user's program folder is the executable's, which is always there.
    const std::string noFolderGiven = ExecutableFolder();
    const std::vector<QString> noFolder;
#else
    // Started without a folder argument outside a program folder, with no user's program
    // folder and no installed data (the test environment has neither): the current
    // directory, and why.
    const std::string noFolderGiven = CurrentDirectory();
    const std::vector<QString> noFolder = {QString::fromStdString(
        "Cannot find a program folder '" +
        UserProgramFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")) +
        "': it does not exist, and there is no installed data folder '" +
        InstalledDataFolder(ExecutableFolder()) + "'")};
#endif
    // The order of the arguments matters: a trace after "path:" is converted, but one before it is
    // passed over without a message. Of two folder arguments the later one counts. The prefix is
    // case-sensitive, so "PATH:/nowhere/Tools" is taken for a trace file and reported by its last
    // part, "Tools". A bare "path:" gives an empty folder and no error.
    const Case cases[] = {
        {{}, noFolderGiven, false, {}, noFolder},
        {{"path:" + folder}, folder, false, {}, {}},
        {{"path:" + folder, trace}, folder, true, {}, {}},
        {{trace, "path:" + folder}, folder, false, {}, {}},
        {{"path:/nowhere", "path:" + folder}, folder, false, {}, {}},
        {{"PATH:/nowhere/Tools"},
         noFolderGiven,
         false,
         {"The trace file 'Tools' was not found."},
         noFolder},
        {{"path:" + folder, traces.File("missing.trc")},
         folder,
         false,
         {"The trace file 'missing.trc' was not found."},
         {}},
        {{"path:"}, "", false, {}, {}},
    };
    for (const Case& c : cases) {
        prompts = FakePrompts();
        auto form = Start(c.arguments);
        // Calling back() on an empty vector is undefined, so the start without arguments gets a
        // label of its own.
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.back());
        EXPECT_EQ(form->ProgramFolder(), c.programFolder);
        EXPECT_EQ(form->CurrentDocument().TracePath(), c.converted ? trace : "");
        // A converted trace names the document after itself, in the same folder with the extension
        // changed: x.trc becomes x.sup. Otherwise it stays "Untitled".
        EXPECT_EQ(form->CurrentDocument().DocumentName(),
                  c.converted ? traces.File("x.sup") : "Untitled");
        EXPECT_EQ(prompts.informations, c.informations);
        EXPECT_EQ(prompts.errors, c.errors);
        EXPECT_TRUE(prompts.saveQuestions.empty());
        form->close();
    }
}

// A program folder that cannot decode is said in the status bar, at start and with every
// decode shown; the conversion goes on as without scripts.
TEST_F(MainWindowTest, TheStatusBarSaysWhenThereAreNoDecodingScripts) {
    // Exists but is empty, so the start script is what is missing. The "gone" path below it does
    // not exist at all and leads to the other message.
    TempDir bare;
    TempDir traces;
    const std::string trace = traces.Write("x.trc", kTwoFrameTrace);
    const std::string noScripts = "No decoding scripts: '" + bare.Path() + kNativeSeparator +
                                  "ScriptFiles" + kNativeSeparator +
                                  "StartScript.txt' does not exist";
    struct Case {
        std::vector<std::string> arguments;
        std::string status;
    };
    const Case cases[] = {
        {{"path:" + bare.Path(), trace}, noScripts},
        {{"path:" + bare.File("gone"), trace},
         "The program folder '" + bare.File("gone") + "' does not exist"},
        {{"path:" + program.Path(), trace}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        prompts = FakePrompts();
        auto form = Start(c.arguments);
        // Holds in all three cases: neither a missing folder nor a missing script keeps the trace
        // from being opened.
        EXPECT_EQ(form->CurrentDocument().TracePath(), trace);
        EXPECT_EQ(form->statusBar()->currentMessage().toStdString(), c.status);
        form->close();
    }
}

#ifndef _WIN32  // there the user's program folder is the executable's, not XDG_DATA_HOME's
// Started without a folder argument outside a program folder: the user's own program folder,
// with its language file.
TEST_F(MainWindowTest, ElsewhereTheUsersProgramFolder) {
    TempDir data;
    data.Write("linkscribe/ScriptFiles/StartScript.txt", "");
    std::string language;
    for (int line = 1; line <= 48; ++line) language += "T" + std::to_string(line) + "\r\n";
    data.Write("linkscribe/ISDNlanguage.txt", language);
    // Copied into a string, because the pointer from getenv may become invalid once setenv changes
    // the variable. The variable has to be set beforehand.
    const std::string before = std::getenv("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    auto form = Start({});
    // The folder is chosen during Start, so the environment can be put back before the checks and
    // does not leak into later tests.
    setenv("XDG_DATA_HOME", before.c_str(), 1);
    EXPECT_EQ(form->ProgramFolder(), data.File("linkscribe"));
    EXPECT_EQ(form->windowTitle(), "Untitled  -  T2");
    EXPECT_TRUE(prompts.NothingAsked());
}
#endif

}  // namespace
}  // namespace linkscribe::test
