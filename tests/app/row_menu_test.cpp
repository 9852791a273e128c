// The context menu of the frame list's and the call list's rows: copy them as shown, their
// summaries, export the chosen ones as CSV, and a call's flow.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <sstream>

#include "app/call_flow_view.h"
#include "app/frame_list_panel.h"
#include "app/window_fixture.h"
#include "cli/convert_cli.h"

namespace linkscribe::test {
namespace {

class RowMenuTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        const char* example = "rejected-call-watchusb.log";
        trace = traces.Write(
            example, ReadFileBytes(std::string(LINKSCRIBE_SOURCE_DIR "/examples/") + example));
        form = Start({"path:" LINKSCRIBE_SOURCE_DIR, trace});
        panel = form->FrameList();
    }
    // Chooses the rows as clicks with Ctrl would.
    static void Choose(QTableView* view, std::initializer_list<int> rows) {
        view->clearSelection();
        for (const int row : rows) {
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        view->selectionModel()->setCurrentIndex(view->model()->index(*rows.begin(), 0),
                                                QItemSelectionModel::NoUpdate);
    }
    QAction* Entry(QMenu& menu, const char* name) { return Child<QAction>(menu, name); }
    QString Cell(int row, int column) const {
        return panel->Frames().index(row, column).data().toString();
    }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    std::string CallsText() const {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunConvertCli({"--program-folder", LINKSCRIBE_SOURCE_DIR, "--calls", trace}, out,
                                err, false),
                  0);
        // Its lines end as the platform ends them; the rows' texts end them with LF.
        std::string text = out.str();
        std::erase(text, '\r');
        return text;
    }

    TempDir traces;
    std::string trace;
    std::unique_ptr<MainWindow> form;
    FrameListPanel* panel = nullptr;
};

TEST_F(RowMenuTest, CopyRowsAsShownAndTheirSummaries) {
    QTableView* frames = panel->FrameView();
    Choose(frames, {3, 1});
    auto menu = panel->RowMenu(frames);
    Entry(*menu, "CopyRow")->trigger();
    // The shown columns in their order (a W@tchUSB trace names no interface), a row a line,
    // in the list's order.
    auto row = [&](int r) {
        return QStringList{
            Cell(r, FrameListModel::kNumber),        Cell(r, FrameListModel::kTime),
            Cell(r, FrameListModel::kDirection),     Cell(r, FrameListModel::kTei),
            Cell(r, FrameListModel::kCallReference), Cell(r, FrameListModel::kSummary)}
            .join('\t');
    };
    EXPECT_EQ(Clipboard(), row(1) + "\n" + row(3));
    EXPECT_TRUE(Clipboard().startsWith(Cell(1, FrameListModel::kNumber) + "\t"));

    // A column dragged elsewhere is copied where it stands now.
    frames->horizontalHeader()->moveSection(FrameListModel::kSummary, 0);
    Choose(frames, {1});
    panel->RowMenu(frames)->findChild<QAction*>("CopyRow")->trigger();
    EXPECT_TRUE(Clipboard().startsWith(Cell(1, FrameListModel::kSummary) + "\t" +
                                       Cell(1, FrameListModel::kNumber) + "\t"));

    Choose(frames, {1, 3});
    panel->RowMenu(frames)->findChild<QAction*>("CopySummary")->trigger();
    EXPECT_EQ(Clipboard(),
              Cell(1, FrameListModel::kSummary) + "\n" + Cell(3, FrameListModel::kSummary));
}

TEST_F(RowMenuTest, ExportSelectionWritesTheChosenRowsAsTheWholeExportDoes) {
    TempDir exports;
    const std::string all = exports.File("all.csv");
    const std::string chosen = exports.File("chosen.csv");
    prompts.saveAnswers = {QString::fromStdString(all), QString::fromStdString(chosen)};
    panel->ExportFrames();
    QTableView* frames = panel->FrameView();
    Choose(frames, {4, 2});
    Entry(*panel->RowMenu(frames), "ExportSelection")->trigger();
    ASSERT_EQ(prompts.saveRequests.size(), 2u);
    EXPECT_EQ(prompts.saveRequests[1].proposedName, "rejected-call-watchusb-selected-frames.csv");
    const std::vector<std::string> whole = Lines(ReadFileBytes(all));
    ASSERT_GT(whole.size(), 5u);
    EXPECT_EQ(Lines(ReadFileBytes(chosen)),
              (std::vector<std::string>{whole[0], whole[3], whole[5]}));  // header, rows 2 and 4

    // Calls: the chosen call's record alone.
    const std::string calls = exports.File("calls.csv");
    const std::string oneCall = exports.File("one-call.csv");
    prompts.saveAnswers = {QString::fromStdString(calls), QString::fromStdString(oneCall)};
    panel->ExportCalls();
    QTableView* callView = panel->CallView();
    const int last = callView->model()->rowCount() - 1;
    Choose(callView, {last});
    Entry(*panel->RowMenu(callView), "ExportSelection")->trigger();
    const std::vector<std::string> allCalls = Lines(ReadFileBytes(calls));
    EXPECT_EQ(Lines(ReadFileBytes(oneCall)),
              (std::vector<std::string>{allCalls.front(), allCalls.back()}));
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(RowMenuTest, ACallsRowCopiesItsOverviewAndShowsItsFlow) {
    QTableView* calls = panel->CallView();
    // The first row, all frames, has no record and no flow.
    Choose(calls, {0});
    auto first = panel->RowMenu(calls);
    EXPECT_TRUE(Entry(*first, "CopyRow")->isEnabled());
    EXPECT_FALSE(Entry(*first, "CopySummary")->isEnabled());
    EXPECT_FALSE(Entry(*first, "ExportSelection")->isEnabled());
    EXPECT_FALSE(Entry(*first, "ShowCallFlow")->isEnabled());

    const int last = calls->model()->rowCount() - 1;
    ASSERT_EQ(panel->Calls().KindOf(last), CallListModel::RowKind::kCall);
    calls->setCurrentIndex(calls->model()->index(last, 0));
    auto menu = panel->RowMenu(calls);
    Entry(*menu, "CopySummary")->trigger();
    // As linkscribe-convert --calls writes the call.
    const std::string text = CallsText();
    const QString number = panel->Calls().index(last, 0).data().toString().section(' ', 0, 0);
    const std::string head = "call " + number.toStdString() + "  ";
    const std::size_t start = text.find(head);
    ASSERT_NE(start, std::string::npos) << text;
    std::string block = text.substr(start);
    block = block.substr(
        0, block.find("\ncall ") == std::string::npos ? block.size() : block.find("\ncall "));
    while (!block.empty() && block.back() == '\n') block.pop_back();
    EXPECT_EQ(Clipboard().toStdString(), block);

    ASSERT_TRUE(Entry(*menu, "ShowCallFlow")->isEnabled());
    Entry(*menu, "ShowCallFlow")->trigger();
    EXPECT_TRUE(form->FlowView()->HasFlow());
    EXPECT_TRUE(form->FlowView()->isVisibleTo(form.get()));
}

// Ctrl+C in a list copies its chosen rows, as Copy Row does.
TEST_F(RowMenuTest, CtrlCInAListCopiesItsRows) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->findChild<QAction*>("FrameListAction")->setChecked(true);
    QTableView* frames = panel->FrameView();
    frames->setFocus();
    Choose(frames, {2});
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(frames, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), FrameListPanel::RowsText(*frames, {2}));
    EXPECT_TRUE(Clipboard().startsWith(Cell(2, FrameListModel::kNumber) + "\t"));
}

// The menu key and Shift+F10 open the menu at the current row, for the keyboard alone.
TEST_F(RowMenuTest, TheMenuKeyAndShiftF10OpenIt) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->findChild<QAction*>("FrameListAction")->setChecked(true);
    QTableView* calls = panel->CallView();
    calls->setFocus();
    calls->setCurrentIndex(calls->model()->index(calls->model()->rowCount() - 1, 0));
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        QStringList shown;
        const QObject scope;  // no timer left behind when no menu came
        // Read and closed from inside the menu's own loop, as soon as it is up.
        QTimer::singleShot(0, &scope, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (const QAction* action : menu->actions()) shown << action->objectName();
                menu->close();
            }
        });
        QTest::keyClick(calls, key, modifiers);
        EXPECT_TRUE(shown.contains("ShowCallFlow")) << shown.join(", ").toStdString();
    }
}

}  // namespace
}  // namespace linkscribe::test
