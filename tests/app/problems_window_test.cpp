// A trace with an interface's row and problems in the packet list of the real window: the
// filter over the interface's and the call's rows, and the CSV of a sorted and filtered list;
// the interface column sorted.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <sstream>

#include "app/frame_list_panel.h"
#include "app/window_fixture.h"
#include "calls/call_records.h"
#include "calls/frame_list.h"
#include "cli/convert_cli.h"
#include "common/byte_sink.h"

namespace linkscribe::test {
namespace {

// A link with faults (a TEI assigned twice, a SABME and a SETUP sent again, REJ, FRMR, a
// reset, DM, a TEI denied and removed) and one call hit by them, on card 1 port 1; the RR
// frames are dropped, so the frames are numbered 1 to 23.
class ProblemsWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "LinkScribe", "LinkScribe")
            .clear();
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

TEST_F(ProblemsWindowTest, TheFilterTakesInTheInterfacesRow) {
    ASSERT_EQ(Numbers().size(), 23u);
    ASSERT_EQ(CallRows(), (std::vector<std::string>{"Interface", "1"}));
    using Rows = std::vector<std::string>;
    const struct Case {
        const char* filter;
        std::vector<int> frames;
        Rows rows;
    } cases[] = {
        // The SETUP sent again is a frame of the interface's problems too.
        {"SETUP", {8, 9}, {"Interface", "1"}},
        {"CONNECT", {12}, {"1"}},
        // Frames of the interface's problems alone.
        {"REJ", {13}, {"Interface"}},
        {"denied", {22}, {"Interface"}},
        {"tei:127", {1, 2, 3, 4, 22, 23}, {"Interface"}},
        {"RR", {}, {}},
    };
    for (const Case& c : cases) {
        Filter(c.filter);
        EXPECT_FALSE(Panel().FilterBox()->property("filterError").toBool()) << c.filter;
        EXPECT_EQ(Numbers(), c.frames) << c.filter;
        EXPECT_EQ(CallRows(), c.rows) << c.filter;
    }
    Filter("REJ");
    EXPECT_EQ(Panel().findChild<QLabel*>("FrameFilterCount")->text(),
              "1 of 23 frames, 0 of 1 call");

    // The interface chosen: its frames that pass; it stays chosen while it passes, and the call
    // keeps its number when the interface is left out.
    Filter("tei:64");
    QTableView* callView = Panel().CallView();
    callView->setCurrentIndex(Calls().index(1, 0));
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 6, 8, 9, 11, 13, 14, 15, 19, 20, 21}));
    Filter("FRMR");
    EXPECT_EQ(callView->currentIndex().row(), 1);
    EXPECT_EQ(Numbers(), std::vector<int>{14});
    Filter("CONNECT");
    EXPECT_EQ(callView->currentIndex().row(), 0);
    EXPECT_EQ(Calls().index(1, CallListModel::kCall).data().toString(), "1");
    Filter("");
    EXPECT_EQ(Numbers().size(), 23u);
}

// The frames as the list shows them, sorted and filtered, row for row; the interfaces and calls
// the list shows, in its order (the interfaces first), as --calls --format csv writes each.
TEST_F(ProblemsWindowTest, TheExportsAreTheRowsShownInTheirOrder) {
    Filter("tei:64 !I");
    Panel().FrameView()->horizontalHeader()->setSortIndicator(FrameListModel::kSummary,
                                                              Qt::DescendingOrder);
    const std::vector<int> shown = Numbers();
    ASSERT_EQ(shown.size(), 9u);
    TempDir exports;
    const std::string framesFile = exports.File("frames.csv");
    const std::string callsFile = exports.File("calls.csv");
    const std::string allCallsFile = exports.File("all-calls.csv");
    prompts.saveAnswers = {QString::fromStdString(framesFile), QString::fromStdString(callsFile)};
    Panel().ExportFrames();
    Filter("REJ");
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
