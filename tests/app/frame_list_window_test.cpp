// The frame list beside the decoded text and the calls above it, in the real main window over
// the shipped scripts and examples.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <sstream>

#include "app/frame_list_panel.h"
#include "app/window_fixture.h"
#include "calls/frame_list.h"
#include "cli/convert_cli.h"
#include "common/byte_sink.h"
#include "common/paths.h"
#include "dialogs/find_dialog.h"
#include "qt/window_placement.h"

namespace linkscribe::test {
namespace {

// Runs the main window over copied traces and checks the two models behind the frame list panel
// against golden files, the decoded text and the command line's output. A test gets its window
// from Start or StartWithExample, then reads cells by shown row, so a filter on a call changes
// which frame a row means. Choosing a row drives the text view, and a hit of the find dialog
// drives the list's current row. Further traces go through OpenAndConvert in the same window and
// need WaitForConversion before the lists are read.
class FrameListWindowTest : public WindowTest {
  protected:
    // The shipped example converted with the shipped scripts, from a folder of its own (the
    // decode is written beside the trace).
    std::unique_ptr<MainWindow> StartWithExample(const char* example) {
        // The explicit std::string is needed: a literal and a const char* cannot be joined with +.
        const std::string trace = traces.Write(
            example, ReadFileBytes(std::string(LINKSCRIBE_SOURCE_DIR "/examples/") + example));
        // The literal and the macro are joined by the compiler, so Start gets two arguments: the
        // folder behind "path:" and the trace.
        return Start({"path:" LINKSCRIBE_SOURCE_DIR, trace});
    }
    // The model belongs to the window's panel, so the reference must not outlive the form.
    static const FrameListModel& Frames(MainWindow& form) { return form.FrameList()->Frames(); }
    // The row counts from 0 among the shown rows: with the whole trace shown in frame order, row 4
    // is frame 5; with a call chosen it is that call's fifth frame.
    static QString Cell(MainWindow& form, int row, int column) {
        return Frames(form).index(row, column).data().toString();
    }
    // The row's cells as the list of frames of the command line writes them.
    static std::string RowLine(MainWindow& form, int row) {
        std::string line;
        // The call reference column is left out, as the line to compare with has no field of its
        // own for it.
        for (int column :
             {FrameListModel::kNumber, FrameListModel::kTime, FrameListModel::kDirection,
              FrameListModel::kInterface, FrameListModel::kTei, FrameListModel::kSummary}) {
            std::string cell = Cell(form, row, column).toStdString();
            // An empty cell is skipped before the TEI prefix and the separator are added;
            // otherwise a frame without a TEI would give a bare "TEI " and a missing interface a
            // doubled gap.
            if (cell.empty()) continue;
            if (column == FrameListModel::kTei) cell = "TEI " + cell;
            // Two spaces stand between cells and none before the first: the cells "12" and "65"
            // for number and TEI alone would give "12  TEI 65".
            line += (line.empty() ? "" : "  ") + cell;
        }
        return line;
    }
    static std::string FirstVisibleLineText(MainWindow& form) {
        const PieceTable& text = form.View()->Text();
        const std::uint64_t line = form.View()->FirstVisibleLine();
        // Read takes a start and a length, not an end, hence the difference.
        return text.Read(text.LineStart(line), text.LineEnd(line) - text.LineStart(line));
    }

    // A member of the fixture, so it outlives the windows, which are locals of the test bodies;
    // the decodes written beside the traces land here and not in the source tree.
    TempDir traces;
};

TEST_F(FrameListWindowTest, OneRowForEveryKeptFrameAsTheCommandLineListsThem) {
    auto form = StartWithExample("incoming-call.trc");
    const std::vector<std::string> expected = Lines(ReadFileBytes(
        LINKSCRIBE_SOURCE_DIR "/tests/golden/shipped-summary-incoming-call-tevitel/expected.out"));
    // This has to stop the test on a mismatch: the loop below indexes expected by the model's rows
    // and would read past its end if the model had more.
    ASSERT_EQ(Frames(*form).rowCount(), static_cast<int>(expected.size()));
    for (int row = 0; row < Frames(*form).rowCount(); ++row) {
        EXPECT_EQ(RowLine(*form, row), expected[static_cast<std::size_t>(row)]);
    }
    // TEI and call reference from the scripts' fields: the SETUP on the broadcast TEI, an
    // ALERTING on a terminal's own.
    EXPECT_EQ(Cell(*form, 4, FrameListModel::kTei), "127");
    // The reference comes from the message's header, so the two frames of one call share it
    // although their TEIs differ, 127 and 65.
    EXPECT_EQ(Cell(*form, 4, FrameListModel::kCallReference), "5");
    EXPECT_EQ(Cell(*form, 9, FrameListModel::kTei), "65");
    EXPECT_EQ(Cell(*form, 9, FrameListModel::kCallReference), "5");
    EXPECT_EQ(Cell(*form, 5, FrameListModel::kCallReference), "");  // SABME
    // A summary the column cuts short is read whole by hovering.
    const QModelIndex summary = Frames(*form).index(4, FrameListModel::kSummary);
    // The tooltip repeats the summary in full; a column without one returns an invalid QVariant,
    // for which Qt shows no tooltip.
    EXPECT_EQ(summary.data(Qt::ToolTipRole).toString(), summary.data().toString());
    EXPECT_FALSE(Frames(*form).index(4, FrameListModel::kTime).data(Qt::ToolTipRole).isValid());
}

TEST_F(FrameListWindowTest, ChoosingARowShowsItsFrameHeaderAtTheTopWithTheCaret) {
    auto form = StartWithExample("incoming-call.trc");
    // The size is set before the window is shown, so that the view is laid out at a known height
    // when its first visible line is asked for.
    form->resize(900, 600);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTableView* list = form->FrameList()->FrameView();
    // Row 11 is frame 12, as nothing is filtered or sorted. Setting the current index takes the
    // same path as a click, through the selection model's change of the current row.
    list->setCurrentIndex(list->model()->index(11, 0));  // a click
    EXPECT_TRUE(FirstVisibleLineText(*form).starts_with("_____[ 12 ]___"))
        << FirstVisibleLineText(*form);
    const PieceTable& text = form->View()->Text();
    // The caret is compared with the start of the top line, so header line, scroll position and
    // caret are tied together.
    EXPECT_EQ(form->View()->CaretPosition(), text.LineStart(form->View()->FirstVisibleLine()));
    list->setFocus();
    // The key moves the current row from 11 to 10, which is frame 11; moving by keyboard must
    // scroll the text as a click does.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_TRUE(FirstVisibleLineText(*form).starts_with("_____[ 11 ]___"));
    EXPECT_EQ(form->View()->CaretPosition(), text.LineStart(form->View()->FirstVisibleLine()));
}

TEST_F(FrameListWindowTest, FindSelectsTheFrameThatHoldsTheHitAndLeavesTheTextAtIt) {
    auto form = StartWithExample("incoming-call.trc");
    form->resize(900, 600);
    form->show();
    form->ShowFind();
    auto* dialog = form->findChild<FindDialog*>(QStringLiteral("FindDialog1"));
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText("cause value");
    auto* findNext = dialog->findChild<QPushButton*>(QStringLiteral("FindNextButton"));
    // Taken once before the search: finding changes no text, so offsets into this copy stay
    // comparable with the view's selection.
    const std::string bytes = ViewBytes(*form);
    const PieceTable& text = form->View()->Text();
    QTableView* list = form->FrameList()->FrameView();
    std::size_t hit = 0;
    for (int step = 0; step < 2; ++step) {
        findNext->click();
        // The first step searches from offset 0, the second from one byte behind the last hit;
        // without the 1 it would find the same hit again.
        hit = bytes.find("cause value", hit + (step == 0 ? 0 : 1));
        ASSERT_NE(hit, std::string::npos);
        ASSERT_EQ(form->View()->SelectionStart(), hit);
        // The last header before the hit belongs to the frame that holds it. The searched mark is
        // 7 bytes long, so the number starts at header + 7, and stoi stops at the space behind it:
        // "_____[ 12 ]___" gives 12.
        const std::size_t header = bytes.rfind("_____[ ", hit);
        const int number = std::stoi(bytes.substr(header + 7));
        // The list's current row is translated to a frame number through its cell, so the check
        // does not depend on rows and frames being in step.
        EXPECT_EQ(Cell(*form, list->currentIndex().row(), FrameListModel::kNumber).toInt(), number);
        // The text still shows the hit, not the frame's header.
        const std::uint64_t line = text.LineOf(hit);
        const std::uint64_t first = form->View()->FirstVisibleLine();
        // The visible lines are a half-open range: with first 100 and 30 visible lines, 129 is
        // still in view and 130 is not. Selecting the row in the list must not scroll to the
        // header here, unlike a choice made by the user.
        EXPECT_TRUE(line >= first && line < first + form->View()->VisibleLineCount());
        // "cause value" is 11 bytes long.
        EXPECT_EQ(form->View()->SelectionEnd(), hit + 11);
    }
    dialog->close();
}

// Lines typed above a frame and lines deleted in it: the list still meets the frames.
TEST_F(FrameListWindowTest, RowsAndFindStillMeetTheirFramesAfterEdits) {
    auto form = StartWithExample("incoming-call.trc");
    form->resize(900, 600);
    form->show();
    DecodeView& view = *form->View();
    view.SetSelection(0, 0);
    // Two lines at the very top move the offset of each frame below, so offsets kept from the
    // conversion no longer fit unless they follow the edit.
    view.InsertText(QStringLiteral("a note\nand another\n"));
    // Read after the first edit, so that the two header offsets below hold for the text as it now
    // stands.
    const std::string edited = ViewBytes(*form);
    const std::size_t header7 = edited.find("_____[ 7 ]___");
    const std::size_t header8 = edited.find("_____[ 8 ]___");
    // The selection leaves the first three underscores of header 7 and ends right before header 8.
    // Replacing it with "x" joins the rest into one line: "___" + "x" + "_____[ 8 ]___".
    view.SetSelection(header7 + 3, header8);  // frame 7 without its header line's start
    view.InsertText(QStringLiteral("x"));
    QTableView* list = form->FrameList()->FrameView();
    // Rows 11 and 5 are frames 12 and 6, behind and before the deleted part; rows 7 and 6 are
    // frames 8 and 7, whose starts now share a line.
    for (int row : {11, 7, 6, 5}) {
        list->setCurrentIndex(list->model()->index(row, 0));
        const std::string number = Cell(*form, row, FrameListModel::kNumber).toStdString();
        const std::string shown = FirstVisibleLineText(*form);
        // Frame 7's header is gone: its row shows where the text goes on, the line that
        // now ends in frame 8's header.
        const bool joined = row == 6 || row == 7;
        // Frames 7 and 8 both lead to the joined line; the others must still find their own header
        // at its start.
        EXPECT_TRUE(shown.starts_with(joined ? "___x_____[ 8 ]___" : "_____[ " + number + " ]___"))
            << row << ": " << shown;
    }
    // Choosing rows has moved the caret, so it goes back to the top: the first hit must be the one
    // bytes.find gives from offset 0.
    view.SetSelection(0, 0);
    form->ShowFind();
    auto* dialog = form->findChild<FindDialog*>(QStringLiteral("FindDialog1"));
    dialog->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText("cause value");
    dialog->findChild<QPushButton*>(QStringLiteral("FindNextButton"))->click();
    const std::string bytes = ViewBytes(*form);
    const std::size_t hit = bytes.find("cause value");
    ASSERT_EQ(view.SelectionStart(), hit);
    const int number = std::stoi(bytes.substr(bytes.rfind("_____[ ", hit) + 7));
    EXPECT_EQ(Cell(*form, list->currentIndex().row(), FrameListModel::kNumber).toInt(), number);
    dialog->close();
}

TEST_F(FrameListWindowTest, ChoosingACallShowsOnlyItsFramesAndAllFramesShowsThemAgain) {
    auto form = StartWithExample("incoming-call-capidog.log");
    // Kept for the end of the test, where leaving the call must bring back the full count.
    const int all = Frames(*form).rowCount();
    QTableView* calls = form->FrameList()->CallView();
    // As the command line's overview has them, in the order they ended: the terminals that
    // answered the offered call.
    ASSERT_EQ(calls->model()->rowCount(), 3);
    auto cell = [&](int row, int column) {
        return calls->model()->index(row, column).data().toString();
    };
    // Row 0 stands for the whole trace, so three rows mean two calls.
    EXPECT_EQ(cell(0, CallListModel::kCall), "All frames");
    EXPECT_EQ(cell(2, CallListModel::kTei), "65");
    EXPECT_EQ(cell(2, CallListModel::kNumbers), QString::fromUtf8("301234567 \u2192 567"));
    EXPECT_EQ(cell(2, CallListModel::kCause), "16 normal call clearing");
    EXPECT_EQ(cell(2, CallListModel::kOutcome), "answered");
    EXPECT_EQ(cell(2, CallListModel::kTiming),
              "response 0.10 s, alerting 0.10 s, answer 3.33 s, duration 65.12 s");
    EXPECT_EQ(cell(1, CallListModel::kOutcome), "answered elsewhere");
    // The number behind each message is its frame; these four are the frames expected for row 1
    // below.
    EXPECT_EQ(cell(1, CallListModel::kMessages),
              "SETUP (5), ALERTING (11), RELEASE (14), RELEASE COMPLETE (15)");
    EXPECT_EQ(cell(1, CallListModel::kProblems), "");
    // Frame 5, the SETUP offered to the broadcast TEI, is in both calls, since both terminals
    // answered it.
    const struct {
        int row;
        std::vector<int> frames;
    } cases[] = {{2, {5, 10, 12, 13, 16, 17, 18, 19, 20}}, {1, {5, 11, 14, 15}}};
    for (const auto& c : cases) {
        // The second choice must replace the first one's frames, not narrow them: the two calls
        // have frame 5 alone in common.
        calls->setCurrentIndex(calls->model()->index(c.row, 0));
        std::vector<int> shown;
        for (int row = 0; row < Frames(*form).rowCount(); ++row) {
            shown.push_back(Cell(*form, row, FrameListModel::kNumber).toInt());
        }
        EXPECT_EQ(shown, c.frames) << c.row;
    }
    // A row of the call's list still shows its own frame.
    QTableView* list = form->FrameList()->FrameView();
    // Row 1 now means the second of the frames 5, 11, 14 and 15, so the text must go to frame 11
    // and not to frame 2.
    list->setCurrentIndex(list->model()->index(1, 0));
    EXPECT_TRUE(FirstVisibleLineText(*form).starts_with("_____[ 11 ]___"));
    calls->setCurrentIndex(calls->model()->index(0, 0));
    EXPECT_EQ(Frames(*form).rowCount(), all);
}

TEST_F(FrameListWindowTest, ACallsRowShowsItsNumbersReferenceAndWhetherItEnded) {
    const std::string trace = traces.Write(
        "long.trc", ReadFileBytes(LINKSCRIBE_SOURCE_DIR
                                  "/tests/golden/shipped-long-call-reference-connected-number/"
                                  "trace.trc"));
    auto form = Start({"path:" LINKSCRIBE_SOURCE_DIR, trace});
    const QAbstractItemModel& calls = *form->FrameList()->CallView()->model();
    ASSERT_EQ(calls.rowCount(), 3);
    auto cell = [&](int row, int column) { return calls.index(row, column).data().toString(); };
    EXPECT_EQ(cell(1, CallListModel::kCall), "1");
    // An ended call shows its start and end; the unfinished one in row 2 shows its start alone.
    EXPECT_EQ(cell(1, CallListModel::kTime), "24.12 10:00:01 to 24.12 10:00:09");
    // A three-octet reference written in decimal: 1193046 is 0x123456. The eight-octet one in row
    // 2 stays in hexadecimal.
    EXPECT_EQ(cell(1, CallListModel::kCallReference), "1193046 user");
    EXPECT_EQ(cell(1, CallListModel::kNumbers),
              QString::fromUtf8("4711 \u2192 8580  connected 4832248580"));
    EXPECT_EQ(cell(1, CallListModel::kCharging), "");
    EXPECT_EQ(cell(2, CallListModel::kCall), "2 (not ended)");
    EXPECT_EQ(cell(2, CallListModel::kTime), "24.12 10:00:10");
    EXPECT_EQ(cell(2, CallListModel::kCallReference), "0x7f0102030405060708 user");
    // A call without known numbers leaves the cell empty, with no lone arrow.
    EXPECT_EQ(cell(2, CallListModel::kNumbers), "");
}

// A trace of two ports: the interface of each frame and call, the port's restart as a row of
// its own; a link with faults: the problems of its call and of its interface.
TEST_F(FrameListWindowTest, InterfacesAndProblemsInTheLists) {
    const std::string twoPorts = traces.Write(
        "two-ports.trc",
        ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/tests/golden/shipped-calls-two-ports/trace.trc"));
    auto form = Start({"path:" LINKSCRIBE_SOURCE_DIR, twoPorts});
    // The reference and the lambda are used again after later conversions, so the panel must keep
    // this model object and refill it rather than replace it.
    const QAbstractItemModel& calls = *form->FrameList()->CallView()->model();
    auto cell = [&](int row, int column) { return calls.index(row, column).data().toString(); };
    ASSERT_EQ(calls.rowCount(), 5);  // all frames, port 1's events, three calls
    EXPECT_EQ(cell(1, CallListModel::kCall), "Interface");
    EXPECT_EQ(cell(1, CallListModel::kInterface), "card 1 port 1");
    EXPECT_EQ(cell(1, CallListModel::kMessages), "RESTART (5), RESTART ACKNOWLEDGE (6)");
    EXPECT_EQ(cell(2, CallListModel::kInterface), "card 1 port 2");
    EXPECT_EQ(cell(2, CallListModel::kOutcome), "busy");
    EXPECT_EQ(cell(4, CallListModel::kInterface), "card 1 port 1");
    EXPECT_EQ(Cell(*form, 0, FrameListModel::kInterface), "card 1 port 1");
    EXPECT_EQ(Cell(*form, 2, FrameListModel::kInterface), "card 1 port 2");
    EXPECT_FALSE(form->FrameList()->FrameView()->isColumnHidden(FrameListModel::kInterface));
    QTableView* callView = form->FrameList()->CallView();
    callView->setCurrentIndex(calls.index(1, 0));
    // An interface row filters like a call: what stays are the RESTART and its acknowledgement,
    // frames 5 and 6, so row 1 is frame 6.
    ASSERT_EQ(Frames(*form).rowCount(), 2);
    EXPECT_EQ(Cell(*form, 1, FrameListModel::kNumber), "6");

    const std::string faults = traces.Write(
        "link-problems.trc",
        ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/tests/golden/shipped-calls-link-problems/trace.trc"));
    form->CurrentDocument().OpenAndConvert(faults);
    // The conversion goes on after OpenAndConvert returns; reading the lists before it is done
    // could still meet the rows of the earlier trace.
    WaitForConversion(*form);
    ASSERT_EQ(calls.rowCount(), 3);  // the RR frames are dropped: no busy receiver is seen
    EXPECT_EQ(cell(1, CallListModel::kCall), "Interface");
    // The tooltip is read here because it puts problems on lines of their own; the line break in
    // the expected start shows that another one follows.
    const QString problems =
        calls.index(1, CallListModel::kProblems).data(Qt::ToolTipRole).toString();
    EXPECT_TRUE(
        problems.startsWith("TEI 64 assigned twice, to Ri 4369 and Ri 8738 (frames 2, 4)\n"))
        << problems.toStdString();
    EXPECT_TRUE(cell(2, CallListModel::kProblems)
                    .contains("link re-established while up: SABME from the network side"))
        << cell(2, CallListModel::kProblems).toStdString();

    // A trace of another format has no card and port: no interface column.
    const std::string capidog =
        traces.Write("incoming-call-capidog.log",
                     ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/examples/incoming-call-capidog.log"));
    // The same window has shown the interface column for the first trace, so this also checks that
    // the column is hidden again.
    form->CurrentDocument().OpenAndConvert(capidog);
    WaitForConversion(*form);
    EXPECT_TRUE(form->FrameList()->FrameView()->isColumnHidden(FrameListModel::kInterface));
    EXPECT_TRUE(callView->isColumnHidden(CallListModel::kInterface));
    // A hidden column is still there in the model; its cells are just empty.
    EXPECT_EQ(Cell(*form, 0, FrameListModel::kInterface), "");
}

// Both lists go out as CSV, under the names the dialog proposes beside the trace; the frames
// as the list shows them, the calls and interfaces as --calls --format csv writes them.
TEST_F(FrameListWindowTest, TheListsExportAsCsv) {
    // Nothing to export before a decode is shown.
    EXPECT_FALSE(
        StartInProgramFolder()->FrameList()->findChild<QAction*>("ExportCallsCsv")->isEnabled());
    auto form = StartWithExample("rejected-call-watchusb.log");
    FrameListPanel& panel = *form->FrameList();
    // Apart from the traces' folder, so that the place proposed by the dialog and the place
    // answered differ.
    TempDir exports;
    const std::string framesFile = exports.File("frames.csv");
    const std::string callsFile = exports.File("calls.csv");
    // The answers are used up in order, so the frames must be exported before the calls.
    prompts.saveAnswers = {QString::fromStdString(framesFile), QString::fromStdString(callsFile)};
    // Row 3 is call 3, as row 0 is the whole trace. The choice limits the frames' file to frames
    // 17 and 18 but not the calls' file, which is compared with the full output of the command
    // line.
    panel.CallView()->setCurrentIndex(panel.CallView()->model()->index(3, 0));  // call 3
    panel.findChild<QAction*>("ExportFramesCsv")->trigger();
    panel.findChild<QAction*>("ExportCallsCsv")->trigger();
    ASSERT_EQ(prompts.saveRequests.size(), 2u);
    EXPECT_EQ(prompts.saveRequests[0].proposedName, "rejected-call-watchusb-frames.csv");
    EXPECT_EQ(prompts.saveRequests[1].proposedName, "rejected-call-watchusb-calls.csv");
    // The name "x" serves only to form a path in the traces' folder; no such file is needed.
    EXPECT_EQ(prompts.saveRequests[0].folder.toStdString(), FolderPart(traces.File("x")));
    EXPECT_TRUE(prompts.errors.empty());
    const std::string trace = traces.File("rejected-call-watchusb.log");
    // Compared byte for byte, hence the platform's line end. The time stands twice, as clock time
    // and as seconds of the day: 17:30:18.610 is 17 * 3600 + 30 * 60 + 18.610 = 63018.610.
    EXPECT_EQ(ReadFileBytes(framesFile),
              std::string(kFrameRowCsvHeader) + std::string(kNativeLineEnd) + trace +
                  ",17,17:30:18.610,63018.610,send,"
                  "user->network,,,70,4,I N(S)=6 N(R)=6  CR 4 orig  SETUP  to 0691234567" +
                  std::string(kNativeLineEnd) + trace +
                  ",18,17:30:18.640,63018.640,receive,network->user,,,70,4,I N(S)=6 N(R)=7  "
                  "CR 4 dest  RELEASE COMPLETE  cause 57 bearer capability not authorized" +
                  std::string(kNativeLineEnd));
    std::ostringstream cli;
    std::ostringstream err;
    // Run within the test on the same trace, so the expected text follows the command line's
    // format and needs no golden file.
    ASSERT_EQ(RunConvertCli(
                  {"--program-folder", LINKSCRIBE_SOURCE_DIR, "--calls", "--format", "csv", trace},
                  cli, err, false),
              0);
    EXPECT_EQ(ReadFileBytes(callsFile), cli.str());

    // A file that cannot be written is said so, and nothing is left.
    prompts.saveAnswers = {QString::fromStdString(exports.File("no/such/folder/x.csv"))};
    panel.findChild<QAction*>("ExportCallsCsv")->trigger();
    // The list of errors was empty after the two good exports, so the one entry is from this
    // attempt.
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_TRUE(prompts.errors[0].startsWith("Cannot ")) << prompts.errors[0].toStdString();
}

TEST_F(FrameListWindowTest, ACancelledConversionLeavesTheEarlierList) {
    auto form = StartWithExample("incoming-call.trc");
    // The earlier list is remembered by its count and its first row, as another trace could have
    // the same count.
    const int rows = Frames(*form).rowCount();
    const std::string first = RowLine(*form, 0);
    const std::string other = traces.Write(
        "rejected-call.trc", ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/examples/rejected-call.trc"));
    form->CurrentDocument().OpenAndConvert(other);
    // Cancelled at once, before the test lets events run; the wait below is still needed for the
    // conversion to wind down.
    form->CurrentDocument().CancelConversion();
    WaitForConversion(*form);
    EXPECT_EQ(Frames(*form).rowCount(), rows);
    EXPECT_EQ(RowLine(*form, 0), first);
    EXPECT_EQ(form->FrameList()->CallView()->model()->rowCount(), 3);
    // A conversion that is shown brings its own list.
    form->CurrentDocument().OpenAndConvert(other);
    WaitForConversion(*form);
    // The decode itself gives the expected count. The line break in the mark makes it match at the
    // start of a line; a header in the very first line would not be counted.
    std::size_t headers = 0;
    const std::string bytes = ViewBytes(*form);
    for (std::size_t at = bytes.find("\r\n_____[ "); at != std::string::npos;
         at = bytes.find("\r\n_____[ ", at + 1)) {
        ++headers;
    }
    // Shows that the two traces differ in their count, so a list left over from the first cannot
    // pass the next check.
    EXPECT_NE(Frames(*form).rowCount(), rows);
    EXPECT_EQ(Frames(*form).rowCount(), static_cast<int>(headers));
}

TEST_F(FrameListWindowTest, ShownOrHiddenAndTheSplitAreRemembered) {
    // Settings stored by an earlier run or test would otherwise decide whether the list starts
    // hidden.
    UserSettings().clear();
    auto first = Start({});
    first->resize(900, 600);
    first->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get()));
    QAction* action = first->findChild<QAction*>("FrameListAction");
    EXPECT_FALSE(action->isChecked());
    EXPECT_FALSE(first->FrameList()->isVisible());
    // The button and the menu's action stand for one state: a click on the one must check the
    // other.
    Child<QToolButton>(*first, "FrameListButton")->click();
    EXPECT_TRUE(action->isChecked());
    EXPECT_TRUE(first->FrameList()->isVisible());
    auto* split = Child<QSplitter>(*first, "TextSplitter");
    EXPECT_GE(split->sizes().value(1), split->width() / 3);  // room for its columns
    // 500 and 380 leave some pixels of the 900 for the splitter's handle.
    split->setSizes({500, 380});
    // The first window object lives on to the end of the test, so the next one sees what was
    // stored by the time close returned, not something its destructor writes.
    ASSERT_TRUE(first->close());

    // 380 / 880, about 0.432; the 380.0 keeps this from being an integer division, which would
    // give 0.
    const double share = 380.0 / (500 + 380);
    auto second = Start({});
    second->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.get()));
    EXPECT_TRUE(second->findChild<QAction*>("FrameListAction")->isChecked());
    EXPECT_TRUE(second->FrameList()->isVisible());
    auto* split2 = Child<QSplitter>(*second, "TextSplitter");
    // The same share of the split: the splitter may have given a pixel or two elsewhere.
    const auto listShare = [](QSplitter* s) {
        // The sum of both sizes is the base rather than the splitter's width, which includes the
        // handle.
        return static_cast<double>(s->sizes().value(1)) /
               (s->sizes().value(0) + s->sizes().value(1));
    };
    EXPECT_NEAR(listShare(split2), share, 0.01);
    // A smaller window keeps the proportion, and the text its room.
    second->resize(second->minimumSizeHint().width(), 500);
    // The window system may apply a resize later, so the test waits for the width to change and
    // then lets the remaining layout events run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return split2->width() < 700; }));
    QCoreApplication::processEvents();
    // The tolerance is wider than before, as one pixel is a larger part of a narrower splitter.
    EXPECT_NEAR(listShare(split2), share, 0.02);
    second->findChild<QAction*>("FrameListAction")->trigger();
    EXPECT_FALSE(second->FrameList()->isVisible());
    ASSERT_TRUE(second->close());
    auto third = Start({});
    // The hidden state must be remembered as well, not just the shown one.
    EXPECT_FALSE(third->findChild<QAction*>("FrameListAction")->isChecked());

    // A list left almost as wide as the window: the text keeps 40 columns when it comes back.
    third->resize(900, 600);
    third->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(third.get()));
    third->findChild<QAction*>("FrameListAction")->trigger();
    auto* split3 = Child<QSplitter>(*third, "TextSplitter");
    // Asks for 20 pixels of text, far less than 40 columns, so the stored share alone would leave
    // the text too narrow in the next window.
    split3->setSizes({20, split3->width() - 20});
    ASSERT_TRUE(third->close());
    auto fourth = Start({});
    fourth->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fourth.get()));
    auto* split4 = Child<QSplitter>(*fourth, "TextSplitter");
    QCoreApplication::processEvents();
    // The width of a digit in the view's own font is taken as one column, so the bound holds for
    // any font size.
    const int digit = QFontMetrics(fourth->View()->font()).horizontalAdvance(QLatin1Char('0'));
    EXPECT_GE(split4->sizes().value(0), 40 * digit);
    // The text takes just the room it needs: the list still has more than half, near to how it was
    // left.
    EXPECT_GT(split4->sizes().value(1), split4->width() / 2);
}

}  // namespace
}  // namespace linkscribe::test
