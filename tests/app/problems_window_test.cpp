// The problems the overview finds, in the packet list of the real window: the filter over the
// interface's and the call's rows, the rows a problem names coloured, the marks of the call
// flow, and the CSV of a sorted and filtered list; the interface column sorted.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <sstream>

#include "app/call_flow_view.h"
#include "app/frame_list_panel.h"
#include "app/qt_colour.h"
#include "app/window_fixture.h"
#include "calls/call_records.h"
#include "calls/frame_list.h"
#include "cli/convert_cli.h"
#include "common/byte_sink.h"
#include "qt/window_placement.h"

namespace linkscribe::test {
namespace {

// A link with faults (a TEI assigned twice, a SABME and a SETUP sent again, REJ, FRMR, a
// reset, DM, a TEI denied and removed) and one call hit by them, on card 1 port 1; the RR
// frames are dropped, so the frames are numbered 1 to 23.
class ProblemsWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        UserSettings().clear();
        trace = traces.Write("link-problems.trc",
                             ReadFileBytes(LINKSCRIBE_SOURCE_DIR
                                           "/tests/golden/shipped-calls-link-problems/trace.trc"));
        form = Start({"path:" LINKSCRIBE_SOURCE_DIR, trace});
        form->resize(1300, 700);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->findChild<QAction*>("FrameListAction")->setChecked(true);
    }
    FrameListPanel& Panel() { return *form->FrameList(); }
    const FrameListModel& Frames() { return Panel().Frames(); }
    const CallListModel& Calls() { return Panel().Calls(); }
    std::vector<int> Numbers() {
        std::vector<int> numbers;
        for (int row = 0; row < Frames().rowCount(); ++row) {
            numbers.push_back(Frames().index(row, FrameListModel::kNumber).data().toInt());
        }
        return numbers;
    }
    // The call list's rows behind "All frames": "Interface" or the call's number.
    std::vector<std::string> CallRows() {
        std::vector<std::string> rows;
        for (int row = 1; row < Calls().rowCount(); ++row) {
            rows.push_back(
                Calls().index(row, CallListModel::kCall).data().toString().toStdString());
        }
        return rows;
    }
    void Filter(const char* text) { Panel().FilterBox()->setText(QString::fromUtf8(text)); }
    int RowOfFrame(int number) {
        const std::vector<int> numbers = Numbers();
        const auto at = std::find(numbers.begin(), numbers.end(), number);
        return at == numbers.end() ? -1 : static_cast<int>(at - numbers.begin());
    }

    TempDir traces;
    std::string trace;
    std::unique_ptr<MainWindow> form;
};

TEST_F(ProblemsWindowTest, TheFilterTakesInTheInterfacesRowAndTheProblems) {
    ASSERT_EQ(Numbers().size(), 23u);
    ASSERT_EQ(CallRows(), (std::vector<std::string>{"Interface", "1"}));
    using Rows = std::vector<std::string>;
    const struct Case {
        const char* filter;
        std::vector<int> frames;
        Rows rows;
    } cases[] = {
        // The frames some problem names, and the rows that have problems.
        {"problem:*",
         {2, 4, 5, 6, 8, 9, 11, 13, 14, 15, 17, 19, 20, 21, 22, 23},
         {"Interface", "1"}},
        // A kind: the interface by its own problems and by its frame; the call has no REJ.
        {"problem:REJ", {13}, {"Interface"}},
        {"problem:\"link reset\"", {15}, {"Interface", "1"}},
        // A fact of the call alone: no frame has an outcome.
        {"outcome:answered", {}, {"1"}},
        {"outcome:busy", {}, {}},
        // The interface's text, and a frame's summary.
        {"denied", {22}, {"Interface"}},
        // The SETUP sent again is a frame of the interface's problems too.
        {"SETUP", {8, 9}, {"Interface", "1"}},
        {"CONNECT", {12}, {"1"}},
        // Frames no problem names: none of the interface's, some of the call's.
        {"!problem:* tei:64", {7, 10, 12, 16, 18}, {"1"}},
    };
    for (const Case& c : cases) {
        Filter(c.filter);
        EXPECT_FALSE(Panel().FilterBox()->property("filterError").toBool()) << c.filter;
        EXPECT_EQ(Numbers(), c.frames) << c.filter;
        EXPECT_EQ(CallRows(), c.rows) << c.filter;
    }
    Filter("problem:REJ");
    EXPECT_EQ(Panel().findChild<QLabel*>("FrameFilterCount")->text(),
              "1 of 23 frames, 0 of 1 call");

    // The interface chosen: its frames that pass; it stays chosen while it passes, and the call
    // keeps its number when the interface is left out.
    Filter("problem:*");
    QTableView* callView = Panel().CallView();
    callView->setCurrentIndex(Calls().index(1, 0));
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 4, 5, 6, 8, 9, 11, 13, 14, 15, 19, 20, 21, 22, 23}));
    Filter("problem:FRMR");
    EXPECT_EQ(callView->currentIndex().row(), 1);
    EXPECT_EQ(Numbers(), std::vector<int>{14});
    Filter("outcome:answered");
    EXPECT_EQ(callView->currentIndex().row(), 0);
    EXPECT_EQ(Calls().index(1, CallListModel::kCall).data().toString(), "1");
    Filter("");
    EXPECT_EQ(Numbers().size(), 23u);
}

TEST_F(ProblemsWindowTest, TheRowsAProblemNamesAreColoured) {
    const auto problem = FrameRowColours(FrameRowRole::kProblem, false);
    ASSERT_TRUE(problem);
    const struct Case {
        int frame;
        FrameRowRole role;
    } cases[] = {
        {1, FrameRowRole::kUserToNetwork},   // TEI identity request: no problem
        {2, FrameRowRole::kProblem},         // the TEI assigned twice
        {9, FrameRowRole::kProblem},         // the SETUP sent again
        {10, FrameRowRole::kCallSetup},      // CALL PROCEEDING
        {13, FrameRowRole::kProblem},        // REJ
        {17, FrameRowRole::kProblem},        // DISCONNECT with cause 102: the timer expiry
        {18, FrameRowRole::kUserToNetwork},  // RELEASE
        {23, FrameRowRole::kProblem},        // the TEI removed
    };
    // Also sorted: the colour goes with the frame.
    Panel().FrameView()->horizontalHeader()->setSortIndicator(FrameListModel::kSummary,
                                                              Qt::DescendingOrder);
    for (const Case& c : cases) {
        const int row = RowOfFrame(c.frame);
        ASSERT_GE(row, 0) << c.frame;
        EXPECT_EQ(Frames().RowRole(row), c.role) << c.frame;
        const QVariant background =
            Frames().index(row, FrameListModel::kSummary).data(Qt::BackgroundRole);
        if (c.role == FrameRowRole::kProblem) {
            // In the light or the dark set, as the test's palette is.
            const QColor colour = background.value<QColor>();
            EXPECT_TRUE(colour == QColorOf(problem->background) ||
                        colour == QColorOf(FrameRowColours(c.role, true)->background))
                << c.frame;
        }
    }
}

TEST_F(ProblemsWindowTest, TheCallFlowMarksTheMessagesOfTheCallsProblems) {
    QTableView* callView = Panel().CallView();
    callView->setFocus();
    callView->setCurrentIndex(Calls().index(2, 0));  // behind the interface's row
    QTest::keyClick(callView, Qt::Key_Return);
    CallFlowView& flow = *form->FlowView();
    ASSERT_TRUE(flow.HasFlow());
    const CallFlowLayout& layout = flow.Layout();
    EXPECT_EQ(layout.title, "Call 1  card 1 port 1  TEI 64  CR 1 (user side)");
    const QString again = "I frame N(S)=0 from the user side sent again (frames 8, 9)";
    const struct Expected {
        int frame;
        QString problem;  // empty: no mark
    } expected[] = {
        {8, again},
        {9, again},
        {10, ""},
        // The reset (its SABME, frame 15, is no message of the call) after the CONNECT.
        {12, "link re-established while up: SABME from the network side (frame 15)"},
        {17,
         "timer expiry: cause 102 recovery on timer expiry in DISCONNECT from the network side "
         "(frame 17)"},
        {18, ""},
        {19, ""},
    };
    ASSERT_EQ(layout.arrows.size(), std::size(expected));
    for (std::size_t i = 0; i < layout.arrows.size(); ++i) {
        const CallFlowLayout::Arrow& arrow = layout.arrows[i];
        EXPECT_EQ(arrow.frame, expected[i].frame);
        EXPECT_EQ(arrow.problem, !expected[i].problem.isEmpty()) << arrow.frame;
        EXPECT_EQ(arrow.problemText, expected[i].problem) << arrow.frame;
        if (arrow.problem) {
            EXPECT_FALSE(arrow.problemBox.isEmpty()) << arrow.frame;
        }
    }
}

// The frames as the list shows them, sorted and filtered, row for row; the interfaces and calls
// the list shows, in its order (the interfaces first), as --calls --format csv writes each.
TEST_F(ProblemsWindowTest, TheExportsAreTheRowsShownInTheirOrder) {
    Filter("problem:* !tei:127");
    Panel().FrameView()->horizontalHeader()->setSortIndicator(FrameListModel::kSummary,
                                                              Qt::DescendingOrder);
    const std::vector<int> shown = Numbers();
    ASSERT_EQ(shown.size(), 12u);
    TempDir exports;
    const std::string framesFile = exports.File("frames.csv");
    const std::string callsFile = exports.File("calls.csv");
    const std::string allCallsFile = exports.File("all-calls.csv");
    prompts.saveAnswers = {QString::fromStdString(framesFile), QString::fromStdString(callsFile)};
    Panel().ExportFrames();
    Filter("problem:REJ");
    Panel().ExportCalls();
    Filter("");
    prompts.saveAnswers = {QString::fromStdString(allCallsFile)};
    Panel().ExportCalls();
    ASSERT_TRUE(prompts.errors.empty());

    const std::vector<std::string> frames = Lines(ReadFileBytes(framesFile));
    ASSERT_EQ(frames.size(), shown.size() + 1);
    EXPECT_EQ(frames[0], kFrameRowCsvHeader);
    const std::string prefix = trace + ",";
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(frames[i + 1].substr(0, prefix.size() + std::to_string(shown[i]).size() + 1),
                  prefix + std::to_string(shown[i]) + ",")
            << i;
        EXPECT_NE(frames[i + 1].find(",1,1,64,"), std::string::npos) << frames[i + 1];
    }

    std::ostringstream cli;
    std::ostringstream err;
    ASSERT_EQ(RunConvertCli(
                  {"--program-folder", LINKSCRIBE_SOURCE_DIR, "--calls", "--format", "csv", trace},
                  cli, err, false),
              0);
    const std::vector<std::string> records = Lines(cli.str());
    ASSERT_EQ(records.size(), 3u);  // the header, the call, the interface
    ASSERT_TRUE(records[1].starts_with("call,"));
    ASSERT_TRUE(records[2].starts_with("interface,"));
    EXPECT_EQ(Lines(ReadFileBytes(callsFile)), (std::vector<std::string>{records[0], records[2]}));
    EXPECT_EQ(Lines(ReadFileBytes(allCallsFile)),
              (std::vector<std::string>{records[0], records[2], records[1]}));
}

// Sorted by card and port, ties in frame order; the hidden column of a trace that names none
// sorts in frame order.
TEST_F(ProblemsWindowTest, TheInterfaceColumnSortsLikeTheOthers) {
    const std::string twoPorts = traces.Write(
        "two-ports.trc",
        ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/tests/golden/shipped-calls-two-ports/trace.trc"));
    form->CurrentDocument().OpenAndConvert(twoPorts);
    WaitForConversion(*form);
    QHeaderView* header = Panel().FrameView()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(FrameListModel::kInterface) + 5, 5));
    EXPECT_EQ(header->sortIndicatorSection(), FrameListModel::kInterface);
    const std::vector<int> portOne = {1, 2, 5, 6, 7, 9, 14, 15, 21, 22, 23};
    const std::vector<int> portTwo = {3, 4, 8, 10, 11, 12, 13, 16, 17, 18, 19, 20};
    std::vector<int> expected = portOne;
    expected.insert(expected.end(), portTwo.begin(), portTwo.end());
    EXPECT_EQ(Numbers(), expected);
    header->setSortIndicator(FrameListModel::kInterface, Qt::DescendingOrder);
    expected = portTwo;
    expected.insert(expected.end(), portOne.begin(), portOne.end());
    EXPECT_EQ(Numbers(), expected);
    EXPECT_EQ(Frames().index(0, FrameListModel::kInterface).data().toString(), "card 1 port 2");
}

}  // namespace
}  // namespace linkscribe::test
