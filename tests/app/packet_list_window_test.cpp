// The frame list as a packet list: sorting, the display filter over frames and calls, the list
// and the text following each other, Go to Frame, Find both ways, and what the status bar says.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <algorithm>
#include <filesystem>
#include <numeric>

#include "app/frame_list_panel.h"
#include "app/window_fixture.h"
#include "common/paths.h"
#include "dialogs/find_dialog.h"
#include "qt/window_placement.h"

namespace linkscribe::test {
namespace {

class PacketListWindowTest : public WindowTest {
  protected:
    // The shipped example converted with the shipped scripts, the list shown.
    std::unique_ptr<MainWindow> StartWithExample(const char* example) {
        UserSettings().clear();
        const std::string trace = traces.Write(
            example, ReadFileBytes(std::string(LINKSCRIBE_SOURCE_DIR "/examples/") + example));
        auto form = Start({"path:" LINKSCRIBE_SOURCE_DIR, trace});
        form->resize(1200, 700);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->findChild<QAction*>("FrameListAction")->setChecked(true);
        return form;
    }
    static const FrameListModel& Frames(MainWindow& form) { return form.FrameList()->Frames(); }
    static QString Cell(MainWindow& form, int row, int column) {
        return Frames(form).index(row, column).data().toString();
    }
    // The frame numbers the list shows, top to bottom.
    static std::vector<int> Numbers(MainWindow& form) {
        std::vector<int> numbers;
        for (int row = 0; row < Frames(form).rowCount(); ++row) {
            numbers.push_back(Cell(form, row, FrameListModel::kNumber).toInt());
        }
        return numbers;
    }
    static int ChosenNumber(MainWindow& form) {
        const QModelIndex current = form.FrameList()->FrameView()->currentIndex();
        if (!current.isValid() ||
            !form.FrameList()->FrameView()->selectionModel()->isRowSelected(current.row(), {})) {
            return 0;
        }
        return Cell(form, current.row(), FrameListModel::kNumber).toInt();
    }
    static void Choose(MainWindow& form, int number) {
        const std::vector<int> numbers = Numbers(form);
        const auto at = std::find(numbers.begin(), numbers.end(), number);
        ASSERT_NE(at, numbers.end()) << number;
        QTableView* list = form.FrameList()->FrameView();
        list->setCurrentIndex(Frames(form).index(static_cast<int>(at - numbers.begin()), 0));
    }
    static std::string FirstVisibleLineText(MainWindow& form) {
        const PieceTable& text = form.View()->Text();
        const std::uint64_t line = form.View()->FirstVisibleLine();
        return text.Read(text.LineStart(line), text.LineEnd(line) - text.LineStart(line));
    }
    // The text position of frame number's header line.
    static std::uint64_t HeaderOf(MainWindow& form, int number) {
        const std::string bytes = ViewBytes(form);
        return bytes.find("_____[ " + std::to_string(number) + " ]");
    }
    static void Filter(MainWindow& form, const char* text) {
        form.FrameList()->FilterBox()->setText(QString::fromLatin1(text));
    }

    TempDir traces;
};

TEST_F(PacketListWindowTest, AClickOnAHeaderSortsAndTheChosenFrameStaysChosen) {
    auto form = StartWithExample("incoming-call-capidog.log");
    Choose(*form, 12);
    const std::uint64_t caret = form->View()->CaretPosition();
    QHeaderView* header = form->FrameList()->FrameView()->horizontalHeader();
    // The summaries in byte order, ties in frame order.
    std::vector<std::pair<std::string, int>> bySummary;
    for (int row = 0; row < Frames(*form).rowCount(); ++row) {
        bySummary.emplace_back(Cell(*form, row, FrameListModel::kSummary).toStdString(), row + 1);
    }
    std::stable_sort(bySummary.begin(), bySummary.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> expected;
    for (const auto& [summary, number] : bySummary) expected.push_back(number);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(FrameListModel::kSummary) + 5, 5));
    EXPECT_EQ(Numbers(*form), expected);
    EXPECT_EQ(ChosenNumber(*form), 12);
    EXPECT_EQ(form->View()->CaretPosition(), caret);  // the text stays where it was
    // Again: descending.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(FrameListModel::kSummary) + 5, 5));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    std::stable_sort(bySummary.begin(), bySummary.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    expected.clear();
    for (const auto& [summary, number] : bySummary) expected.push_back(number);
    EXPECT_EQ(Numbers(*form), expected);
    EXPECT_EQ(ChosenNumber(*form), 12);
    // TEI as numbers: 65 before 66 before 127, empty ones first.
    header->setSortIndicator(FrameListModel::kTei, Qt::AscendingOrder);
    std::vector<int> teis;
    for (int row = 0; row < Frames(*form).rowCount(); ++row) {
        const QString tei = Cell(*form, row, FrameListModel::kTei);
        if (!tei.isEmpty()) teis.push_back(tei.toInt());
    }
    EXPECT_TRUE(std::is_sorted(teis.begin(), teis.end()));
    EXPECT_EQ(teis.back(), 127);
    EXPECT_EQ(ChosenNumber(*form), 12);
    // No. gives frame order back.
    header->setSortIndicator(FrameListModel::kNumber, Qt::AscendingOrder);
    std::vector<int> all(22);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(Numbers(*form), all);
    EXPECT_EQ(ChosenNumber(*form), 12);
    // A row chosen in the sorted list still shows its own frame.
    header->setSortIndicator(FrameListModel::kSummary, Qt::DescendingOrder);
    Choose(*form, 7);
    EXPECT_TRUE(FirstVisibleLineText(*form).starts_with("_____[ 7 ]___"));
}

TEST_F(PacketListWindowTest, TheFilterBoxNarrowsFramesAndCallsAtOnce) {
    auto form = StartWithExample("incoming-call-capidog.log");
    QAbstractItemModel& calls = *form->FrameList()->CallView()->model();
    const auto callNumbers = [&] {
        std::vector<int> numbers;
        for (int row = 1; row < calls.rowCount(); ++row) {
            numbers.push_back(calls.index(row, CallListModel::kCall).data().toString().toInt());
        }
        return numbers;
    };
    const struct Case {
        const char* filter;
        std::vector<int> frames;
        std::vector<int> calls;
    } cases[] = {
        {"", {}, {1, 2}},
        {"SETUP", {5}, {1, 2}},
        {"\"RELEASE COMPLETE\"", {15, 20}, {1, 2}},
        {"release", {14, 15, 19, 20}, {1, 2}},
        // The TEI the frame went on: a TEI assigned on the broadcast TEI is no frame of 65.
        // Calls are numbered as they ended: TEI 66's first.
        {"tei:65", {6, 7, 10, 12, 13, 16, 17, 18, 19, 20}, {2}},
        {"tei:66 I", {11, 14, 15}, {1}},
        {"cause:26", {14}, {1}},
        {"cause:16", {18}, {2}},
        {"10-12", {10, 11, 12}, {1, 2}},
        {"RR", {}, {}},
        // No call has the frame type I or UI for a message: every call passes by its facts.
        {"!I !UI", {6, 7, 8, 9}, {1, 2}},
        {"cr:5 dir:send", {10, 11, 12, 15, 19}, {1, 2}},
        {"calling:3012*", {5}, {1, 2}},
    };
    for (const Case& c : cases) {
        Filter(*form, c.filter);
        if (*c.filter == '\0') {
            EXPECT_EQ(Numbers(*form).size(), 22u);
        } else {
            EXPECT_EQ(Numbers(*form), c.frames) << c.filter;
        }
        EXPECT_EQ(callNumbers(), c.calls) << c.filter;
    }
    // A call's cell cut short is read whole by hovering.
    const QModelIndex messages = calls.index(1, CallListModel::kMessages);
    EXPECT_EQ(messages.data(Qt::ToolTipRole).toString(), messages.data().toString());
    EXPECT_EQ(form->FrameList()->CallView()->textElideMode(), Qt::ElideRight);
    // What the box shows, and a text that is no filter: said, and the last good one stays.
    Filter(*form, "cause:16");
    EXPECT_EQ(form->FrameList()->findChild<QLabel*>("FrameFilterCount")->text(),
              "1 of 22 frames, 1 of 2 calls");
    Filter(*form, "cause:16 \"x");
    QLineEdit* box = form->FrameList()->FilterBox();
    EXPECT_TRUE(box->property("filterError").toBool());
    EXPECT_EQ(box->toolTip(), "A quote is not closed");
    EXPECT_EQ(Numbers(*form), std::vector<int>{18});
    Filter(*form, "");
    EXPECT_FALSE(box->property("filterError").toBool());
    EXPECT_EQ(Numbers(*form).size(), 22u);
    EXPECT_EQ(callNumbers(), (std::vector<int>{1, 2}));

    // With a call chosen, its frames that pass; the call stays chosen while it passes.
    QTableView* callView = form->FrameList()->CallView();
    callView->setCurrentIndex(calls.index(1, 0));
    Filter(*form, "RELEASE");
    EXPECT_EQ(Numbers(*form), std::vector<int>{14});
    EXPECT_EQ(callView->currentIndex().row(), 1);
    Filter(*form, "tei:65");  // call 1 left out: all frames that pass
    EXPECT_EQ(callView->currentIndex().row(), 0);
    EXPECT_EQ(Numbers(*form).size(), 10u);
    // The chosen frame stays chosen through filters that keep it.
    Choose(*form, 18);
    Filter(*form, "tei:65 cause:16");
    EXPECT_EQ(ChosenNumber(*form), 18);
    Filter(*form, "");
    EXPECT_EQ(ChosenNumber(*form), 18);
}

TEST_F(PacketListWindowTest, TheRowFollowsTheCaretAndF6AndEnterSwitchBetweenListAndText) {
    auto form = StartWithExample("incoming-call-capidog.log");
    DecodeView& view = *form->View();
    QTableView* list = form->FrameList()->FrameView();
    // A click, a key, a selection: wherever the caret goes, the row of its frame.
    for (const int number : {7, 18, 1, 22}) {
        const std::uint64_t inside = HeaderOf(*form, number) + 40;
        view.SetSelection(inside, inside);
        EXPECT_EQ(ChosenNumber(*form), number);
    }
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(ChosenNumber(*form), 0);  // before the first header
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ChosenNumber(*form), 22);
    // The caret did not move: following the text chose no frame to show.
    EXPECT_EQ(view.CaretPosition(), view.Text().Size());
    // A frame the filter leaves out: no row.
    Filter(*form, "SETUP");
    const std::uint64_t inTen = HeaderOf(*form, 10) + 5;
    view.SetSelection(inTen, inTen);
    EXPECT_EQ(ChosenNumber(*form), 0);
    view.SetSelection(HeaderOf(*form, 5) + 5, HeaderOf(*form, 5) + 5);
    EXPECT_EQ(ChosenNumber(*form), 5);
    Filter(*form, "");

    // F6 from the text to the list, and back; Enter on a row to the text at its frame.
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }));
    QTest::keyClick(&view, Qt::Key_F6);
    EXPECT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_F6);
    EXPECT_TRUE(view.hasFocus());
    QTest::keyClick(&view, Qt::Key_F6);
    Choose(*form, 13);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(FirstVisibleLineText(*form).starts_with("_____[ 14 ]___"));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(view.hasFocus());
    EXPECT_EQ(view.CaretPosition(), HeaderOf(*form, 14));
}

TEST_F(PacketListWindowTest, GoToFrameAsksTheNumberAndShowsThatFrame) {
    auto form = StartWithExample("incoming-call-capidog.log");
    Choose(*form, 3);
    prompts.numberAnswers = {17};
    form->findChild<QAction*>("GoToFrameAction")->trigger();
    ASSERT_EQ(prompts.numberRequests.size(), 1u);
    EXPECT_EQ(prompts.numberRequests[0].label, "Go to frame number:");
    EXPECT_EQ(prompts.numberRequests[0].value, 3);  // the chosen frame's
    EXPECT_EQ(prompts.numberRequests[0].minimum, 1);
    EXPECT_EQ(prompts.numberRequests[0].maximum, 22);
    EXPECT_EQ(ChosenNumber(*form), 17);
    EXPECT_TRUE(FirstVisibleLineText(*form).starts_with("_____[ 17 ]___"));
    EXPECT_EQ(form->View()->CaretPosition(), HeaderOf(*form, 17));
    // A frame the filter leaves out: the text shows it all the same.
    Filter(*form, "SETUP");
    prompts.numberAnswers = {9};
    form->findChild<QAction*>("GoToFrameAction")->trigger();
    EXPECT_EQ(ChosenNumber(*form), 0);
    EXPECT_EQ(form->View()->CaretPosition(), HeaderOf(*form, 9));
    // Cancelled: nothing moves.
    form->findChild<QAction*>("GoToFrameAction")->trigger();
    EXPECT_EQ(form->View()->CaretPosition(), HeaderOf(*form, 9));
}

TEST(GoToFrameWithoutFrames, SaysSoAndAsksNothing) {
    QGuiApplication::setApplicationDisplayName(QStringLiteral("LinkScribe"));
    FakePrompts prompts;
    MainWindow form(prompts, {});
    form.findChild<QAction*>("GoToFrameAction")->trigger();
    EXPECT_TRUE(prompts.numberRequests.empty());
    EXPECT_EQ(form.statusBar()->currentMessage(), "There is no frame to go to");
}

TEST_F(PacketListWindowTest, FindNextAndPreviousWrapAndKeepToTheShownFrames) {
    auto form = StartWithExample("incoming-call-capidog.log");
    DecodeView& view = *form->View();
    const std::string bytes = ViewBytes(*form);
    const std::uint64_t in14 = bytes.find("cause value");
    const std::uint64_t in18 = bytes.find("cause value", in14 + 1);
    ASSERT_NE(in18, std::string::npos);
    form->ShowFind();
    auto* dialog = form->findChild<FindDialog*>(QStringLiteral("FindDialog1"));
    dialog->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText("cause value");
    QAction* next = form->findChild<QAction*>("FindNextAction");
    QAction* previous = form->findChild<QAction*>("FindPreviousAction");
    view.SetSelection(0, 0);
    next->trigger();
    EXPECT_EQ(view.SelectionStart(), in14);
    EXPECT_EQ(ChosenNumber(*form), 14);
    next->trigger();
    EXPECT_EQ(view.SelectionStart(), in18);
    // At the end, without wrap-around: the message, as Find has always said it.
    next->trigger();
    EXPECT_EQ(prompts.informations,
              std::vector<QString>{
                  " 'cause value' was not found between the cursor and the end of the text."});
    EXPECT_EQ(view.SelectionStart(), in18);
    previous->trigger();
    EXPECT_EQ(view.SelectionStart(), in14);
    EXPECT_EQ(view.SelectionEnd(), in14 + 11);
    // With wrap-around: on from the other end, and the status bar says so.
    dialog->findChild<QCheckBox*>("WrapAround")->setChecked(true);
    previous->trigger();
    EXPECT_EQ(view.SelectionStart(), in18);
    EXPECT_EQ(form->statusBar()->currentMessage(), "Find went on from the end of the text");
    next->trigger();
    EXPECT_EQ(view.SelectionStart(), in14);
    EXPECT_EQ(form->statusBar()->currentMessage(), "Find went on from the top of the text");
    // The dialog's Find Next goes its direction; in the shown frames only, frame 14 (TEI 66)
    // is passed over.
    dialog->findChild<QRadioButton*>("Up")->setChecked(true);
    dialog->findChild<QCheckBox*>("ShownFramesOnly")->setChecked(true);
    Filter(*form, "tei:65");
    view.SetSelection(bytes.size(), bytes.size());
    auto* findNext = dialog->findChild<QPushButton*>(QStringLiteral("FindNextButton"));
    findNext->click();
    EXPECT_EQ(view.SelectionStart(), in18);
    findNext->click();  // wraps past frame 14 back to 18
    EXPECT_EQ(view.SelectionStart(), in18);
    dialog->findChild<QCheckBox*>("WrapAround")->setChecked(false);
    prompts.informations.clear();
    findNext->click();
    EXPECT_EQ(prompts.informations,
              std::vector<QString>{" 'cause value' was not found between the start of the text "
                                   "and the cursor."});
    dialog->findChild<QLineEdit*>(QStringLiteral("FindText"))->setText("no such text");
    dialog->findChild<QCheckBox*>("WrapAround")->setChecked(true);
    findNext->click();
    EXPECT_EQ(prompts.informations.back(), " 'no such text' was not found.");
    dialog->close();
}

TEST_F(PacketListWindowTest, TheStatusBarSaysWhatHappened) {
    auto form = StartWithExample("incoming-call-capidog.log");
    // Frames found (receiver-ready ones too), kept, and the calls.
    EXPECT_EQ(form->findChild<QLabel*>("ConversionFigures")->text(),
              "33 frames read, 22 kept, 2 calls");
    const std::string saved = form->CurrentDocument().SavePath();
    form->FileSave();
    WaitForJob(*form);
    const QString size = QLocale().formattedDataSize(
        static_cast<qint64>(std::filesystem::file_size(saved)), 1, QLocale::DataSizeSIFormat);
    EXPECT_EQ(form->statusBar()->currentMessage(),
              "Saved 'incoming-call-capidog.sup' (" + size + ")");
    const std::string other = traces.File("other.rtf");
    prompts.saveAnswers = {QString::fromStdString(other)};
    form->FileSaveAs();
    WaitForJob(*form);
    EXPECT_TRUE(form->statusBar()->currentMessage().startsWith("Saved 'other.rtf' ("));
    // An export runs like a conversion: said when it is written.
    const std::string capture = traces.File("out.pcap");
    prompts.saveAnswers = {QString::fromStdString(capture)};
    form->ExportCapture();
    WaitForConversion(*form);
    const QString captureSize = QLocale().formattedDataSize(
        static_cast<qint64>(std::filesystem::file_size(capture)), 1, QLocale::DataSizeSIFormat);
    EXPECT_EQ(form->statusBar()->currentMessage(), "Exported 'out.pcap' (" + captureSize + ")");
    EXPECT_EQ(form->findChild<QLabel*>("ConversionFigures")->text(),
              "33 frames read, 22 kept, 2 calls");
}

}  // namespace
}  // namespace linkscribe::test
