// The main window for a keyboard or screen-reader user: every control named as assistive
// technology reads it, Tab around all of them without a trap, visible focus, keys for actions.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <set>

#include "app/frame_list_panel.h"
#include "app/program_icons.h"
#include "app/window_fixture.h"

namespace linkscribe::test {
namespace {

// What a screen reader says a control is: its name, or for a combo box, which Qt names by its
// text on Linux, the name of its line edit, which has the focus, and of its label.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible == nullptr) return QStringLiteral("(none)");
    auto* box = qobject_cast<QComboBox*>(widget);
    if (box == nullptr) return accessible->text(QAccessible::Name);
    const QString focused = accessible->focusChild()->text(QAccessible::Name);
    QStringList labels;
    for (const auto& [label, relation] : accessible->relations(QAccessible::Label)) {
        if (label->object() != box->parentWidget()) labels << label->text(QAccessible::Name);
    }
    return labels == QStringList{focused} ? focused : focused + " / " + labels.join(',');
}

class KeyboardAccessTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        form = StartInProgramFolder();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // The object name of the widget with the focus, or of the named widget that holds it (an
    // editable combo box gives its line edit the focus).
    static QString Focused() {
        for (QWidget* widget = QApplication::focusWidget(); widget;
             widget = widget->parentWidget()) {
            if (!widget->objectName().isEmpty() && !widget->objectName().startsWith("qt_")) {
                return widget->objectName();
            }
        }
        return {};
    }
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    std::unique_ptr<MainWindow> form;
};

TEST_F(KeyboardAccessTest, EveryControlHasANameOfItsOwn) {
    const std::pair<const char*, const char*> named[] = {
        {"Memo1", "Decoded text"},
        {"RR", "No Receiver Ready"},
        {"CardNumberCheckBox", "Card No. filter"},
        {"CardNumberCB", "Card number"},
        {"PortNumberCheckBox", "Port No. filter"},
        {"PortNumberCB", "Port number"},
        {"CRCheckBox", "Call Reference filter"},
        {"CR_Edit", "Call reference"},  // read out as its group, "Filter", without a name
        {"TEICheckBox", "TEI filter"},
        {"TEI_CB", "TEI"},
        {"StartButton", "Start"},
        {"CancelConversionButton", "Cancel"},
        {"ProgressBar", "Conversion progress"},
        {"FrameFilter", "Frame filter"},
        {"CallList", "Call list"},
        {"FrameList", "Frame list"},
    };
    std::set<QString> names;
    for (const auto& [object, name] : named) {
        auto* widget = Child<QWidget>(*form, object);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(AccessibleName(widget), name) << object;
        EXPECT_TRUE(names.insert(QString::fromLatin1(name).toLower()).second) << name;
    }
    // The text says which document it shows.
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(form->View());
    EXPECT_EQ(text->text(QAccessible::Description), "Untitled");
    const std::string trace = program.Write("call.trc", kTwoFrameTrace);
    form->CurrentDocument().OpenChosenFile(trace);
    WaitForConversion(*form);
    EXPECT_EQ(text->text(QAccessible::Description).toStdString(), program.File("call.sup"));
}

TEST_F(KeyboardAccessTest, TabWalksTheControlsAndCtrlTabLeavesTheText) {
    DecodeView* view = form->View();
    view->setFocus();
    // Tab stays a character of the text, as in other editors; so does Shift+Tab.
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), "Memo1");
    EXPECT_EQ(ViewBytes(*form), "\t");
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), "Memo1");
    EXPECT_EQ(ViewBytes(*form), "\t\t");

    // Ctrl+Tab on: the filters row by row, Start, and round to the text; Cancel is off while
    // nothing converts.
    const char* const order[] = {
        "RR",           "CardNumberCheckBox", "CardNumberCB", "PortNumberCheckBox",
        "PortNumberCB", "CRCheckBox",         "CR_Edit",      "TEICheckBox",
        "TEI_CB",       "StartButton",        "Memo1"};
    Press(Qt::Key_Tab, Qt::ControlModifier);
    for (const char* name : order) {
        EXPECT_EQ(Focused(), name);
        if (Focused() != "Memo1") Press(Qt::Key_Tab);
    }
    EXPECT_EQ(ViewBytes(*form), "\t\t");  // no Tab went into the text on the way
    // Ctrl+Shift+Tab back, and Shift+Tab from the filters.
    Press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Focused(), "StartButton");
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), "TEI_CB");

    // With the frame list shown, its filter box, calls and frames come between the text and the
    // filters.
    form->findChild<QAction*>("FrameListAction")->setChecked(true);
    view->setFocus();
    Press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Focused(), "FrameFilter");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), "CallList");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), "FrameList");
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), "RR");
    for (int i = 0; i < 4; ++i) Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), "Memo1");
}

// Passing the lists on the way to the filters keeps the reader's place in the text; choosing
// a row moves it.
TEST_F(KeyboardAccessTest, TabbingThroughTheListsLeavesTheTextWhereItIs) {
    form->CurrentDocument().OpenChosenFile(program.Write("t.trc", kTwoFrameTrace));
    WaitForConversion(*form);
    form->findChild<QAction*>("FrameListAction")->setChecked(true);
    QTableView* list = form->FrameList()->FrameView();
    ASSERT_EQ(list->model()->rowCount(), 1);
    DecodeView* view = form->View();
    view->setFocus();
    // Before the first frame's header: no row follows the caret.
    view->SetSelection(0, 0);
    Press(Qt::Key_Tab, Qt::ControlModifier);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focused(), "FrameList");
    EXPECT_EQ(view->CaretPosition(), 0u);
    Press(Qt::Key_Space);  // chooses the current row: the caret goes to its frame's header
    EXPECT_EQ(view->CaretPosition(), form->FrameList()->Frames().HeaderOffset(0));
}

// Alt and a letter reach the menus and the controls from the text too, and type nothing.
TEST_F(KeyboardAccessTest, MnemonicsWorkFromTheText) {
    form->View()->setFocus();
    Press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(Focused(), "CardNumberCheckBox");
    auto* card = Child<QCheckBox>(*form, "CardNumberCheckBox");
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->isChecked(); }));  // an animated click
    form->View()->setFocus();
    Press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_EQ(popup->objectName(), "Bearbeiten1");
    popup->close();
    EXPECT_EQ(ViewBytes(*form), "");
}

TEST_F(KeyboardAccessTest, TheFocusIsDrawnInTheTextAndTheLists) {
    DecodeView* view = form->View();
    form->findChild<QAction*>("FrameListAction")->setChecked(true);
    QTableView* list = form->FrameList()->FrameView();
    const QColor highlight = view->palette().color(QPalette::Active, QPalette::Highlight);
    // The frame at the view's edge, inside the margin left of the text.
    const auto edge = [](QWidget* widget) {
        const QImage image = widget->grab().toImage();
        return QColor(image.pixel(0, image.height() / 2));
    };
    list->setFocus();
    const QColor textWithout = edge(view->viewport());
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
    EXPECT_EQ(edge(view->viewport()), highlight);
    EXPECT_NE(textWithout, highlight);
    const QColor listWithout = edge(list);
    list->setFocus();
    EXPECT_EQ(edge(list), highlight);
    EXPECT_NE(listWithout, highlight);
}

TEST_F(KeyboardAccessTest, EveryActionHasAKeyOrAMnemonic) {
    // The menus: no two items of one menu share a mnemonic, so each is one key press.
    for (QAction* title : form->menuBar()->actions()) {
        EXPECT_TRUE(title->text().contains('&')) << title->text().toStdString();
        std::set<QChar> mnemonics;
        for (QAction* item : title->menu()->actions()) {
            if (item->isSeparator()) continue;
            const QString text = item->text();
            const qsizetype at = text.indexOf('&');
            ASSERT_GE(at, 0) << text.toStdString();
            EXPECT_TRUE(mnemonics.insert(text[at + 1].toLower()).second) << text.toStdString();
        }
    }
    // The Start button, whose mnemonic its group and the Status group share, also has F5.
    auto* start = form->findChild<QAction*>("StartAction");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->shortcut(), QKeySequence(Qt::Key_F5));
    const std::string trace = program.Write("t.trc", kTwoFrameTrace);
    form->CurrentDocument().OpenChosenFile(trace);
    WaitForConversion(*form);
    const std::string first = ViewBytes(*form);
    program.Write("ScriptFiles/StartScript.txt", "#decoded again\r\n");
    form->View()->setFocus();
    Press(Qt::Key_F5);
    WaitForConversion(*form);
    EXPECT_NE(ViewBytes(*form), first);
    EXPECT_NE(ViewBytes(*form).find("decoded again"), std::string::npos);
}

// The sizes the window was laid out in hold at the 9-point font and grow with a larger one, so
// no caption is cut short.
class FontScaleTest : public WindowTest {
  protected:
    void TearDown() override { QApplication::setFont(saved); }
    QFont saved = QApplication::font();
};

TEST_F(FontScaleTest, TheWindowsFixedSizesGrowWithTheDesktopFont) {
    QFont font = saved;
    font.setPointSize(9);
    QApplication::setFont(font);
    const auto designed = StartInProgramFolder();
    ASSERT_EQ(QFontInfo(designed->font()).pixelSize(), 12);  // 9 point at 96 dpi
    EXPECT_EQ(Child<QWidget>(*designed, "Filter_Panel")->size(), QSize(464, 79));
    EXPECT_EQ(Child<QWidget>(*designed, "StartButton")->size(), QSize(39, 41));
    EXPECT_EQ(Child<QWidget>(*designed, "Panel2")->height(), 125);
    EXPECT_EQ(Child<QWidget>(*designed, "CardNumberCB")->width(), 49);

    font.setPointSize(18);  // twice as large
    QApplication::setFont(font);
    const auto large = StartInProgramFolder();
    large->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(large.get()));
    EXPECT_EQ(Child<QWidget>(*large, "Filter_Panel")->size(), QSize(928, 158));
    EXPECT_EQ(Child<QWidget>(*large, "StartButton")->size(), QSize(78, 82));
    EXPECT_EQ(Child<QWidget>(*large, "Panel2")->height(), 250);
    EXPECT_EQ(Child<QWidget>(*large, "CardNumberCB")->width(), 98);
    EXPECT_EQ(large->findChild<QToolBar*>("ToolBar1")->iconSize(), QSize(32, 32));
    // Every caption fits.
    for (const char* name :
         {"RR", "CardNumberCheckBox", "PortNumberCheckBox", "CRCheckBox", "TEICheckBox"}) {
        auto* widget = Child<QWidget>(*large, name);
        EXPECT_GE(widget->width(), widget->sizeHint().width()) << name;
        EXPECT_GE(widget->height(), widget->sizeHint().height()) << name;
    }
    auto* start = Child<QPushButton>(*large, "StartButton");
    EXPECT_GT(start->width(), start->fontMetrics().horizontalAdvance("Start"));
    EXPECT_GT(start->height(), 2 * start->fontMetrics().height());
}

}  // namespace
}  // namespace linkscribe::test
