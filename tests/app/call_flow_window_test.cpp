// The call flow of the chosen call in the real window: opened from the call list and the View
// menu, a click on an arrow to its frame, the picture saved and printed.
#include <QAction>
#include <QDockWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>

#include "app/call_flow_view.h"
#include "app/frame_list_panel.h"
#include "app/window_fixture.h"
#include "qt/window_placement.h"

namespace linkscribe::test {
namespace {

class CallFlowWindowTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        UserSettings().clear();
        const std::string trace = traces.Write(
            "in.log", ReadFileBytes(LINKSCRIBE_SOURCE_DIR "/examples/incoming-call-capidog.log"));
        form = Start({"path:" LINKSCRIBE_SOURCE_DIR, trace});
        form->resize(1300, 700);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->findChild<QAction*>("FrameListAction")->setChecked(true);
        calls = form->FrameList()->CallView();
    }
    CallFlowView& Flow() { return *form->FlowView(); }
    QDockWidget* Dock() { return form->findChild<QDockWidget*>("CallFlowDock"); }

    TempDir traces;
    std::unique_ptr<MainWindow> form;
    QTableView* calls = nullptr;
};

TEST_F(CallFlowWindowTest, TheChosenCallsMessagesAsArrowsAndAClickToTheFrame) {
    EXPECT_FALSE(Dock()->isVisible());
    EXPECT_FALSE(Flow().HasFlow());
    // Enter on a call opens its flow.
    calls->setFocus();
    calls->setCurrentIndex(calls->model()->index(1, 0));  // numbered as it ended: the first
    QTest::keyClick(calls, Qt::Key_Return);
    ASSERT_TRUE(Dock()->isVisible());
    ASSERT_TRUE(Flow().HasFlow());
    const CallFlowLayout& layout = Flow().Layout();
    EXPECT_EQ(layout.title, "Call 1  TEI 66  CR 5 (network side)");
    std::vector<std::pair<int, QString>> arrows;
    for (const auto& arrow : layout.arrows) arrows.emplace_back(arrow.frame, arrow.name);
    EXPECT_EQ(arrows,
              (std::vector<std::pair<int, QString>>{
                  {5, "SETUP"}, {11, "ALERTING"}, {14, "RELEASE"}, {15, "RELEASE COMPLETE"}}));
    EXPECT_EQ(layout.arrows[0].values, "from 301234567  to 567");
    EXPECT_EQ(layout.arrows[2].values, "cause 26 non-selected user clearing");
    EXPECT_GT(layout.arrows[0].from.x(), layout.arrows[0].to.x());  // from the network
    EXPECT_LT(layout.arrows[1].from.x(), layout.arrows[1].to.x());  // from the user

    // A click on the RELEASE: its row in the list, its header in the text.
    QWidget* canvas = Flow().Canvas();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, layout.arrows[2].row.center().toPoint());
    const QModelIndex current = form->FrameList()->FrameView()->currentIndex();
    EXPECT_EQ(form->FrameList()->Frames().index(current.row(), 0).data().toInt(), 14);
    const std::string bytes = ViewBytes(*form);
    EXPECT_EQ(form->View()->CaretPosition(), bytes.find("_____[ 14 ]"));
    EXPECT_EQ(Flow().ChosenFrame(), 14);
    // A row chosen in the list (the call's frames 5, 11, 14, 15) marks its arrow.
    form->FrameList()->FrameView()->setCurrentIndex(form->FrameList()->Frames().index(3, 0));
    EXPECT_EQ(Flow().ChosenFrame(), 15);

    // Another call: its flow; all frames: none.
    calls->setCurrentIndex(calls->model()->index(2, 0));
    EXPECT_EQ(Flow().Layout().arrows.size(), 9u);
    calls->setCurrentIndex(calls->model()->index(0, 0));
    EXPECT_FALSE(Flow().HasFlow());
    EXPECT_FALSE(Child<QPushButton>(*form, "CallFlowSaveSvg")->isEnabled());
    // The View menu's action shows and hides the dock.
    QAction* action = form->findChild<QAction*>("CallFlowAction");
    action->trigger();
    EXPECT_FALSE(Dock()->isVisible());
    action->trigger();
    EXPECT_TRUE(Dock()->isVisible());
}

TEST_F(CallFlowWindowTest, ThePictureSavedAsSvgAndPngAndPrinted) {
    calls->setCurrentIndex(calls->model()->index(2, 0));
    form->ShowCallFlow();
    ASSERT_TRUE(Flow().HasFlow());
    const std::string svg = traces.File("call.svg");
    prompts.saveAnswers = {QString::fromStdString(traces.File("call"))};  // no suffix: .svg
    Child<QPushButton>(*form, "CallFlowSaveSvg")->click();
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(prompts.saveRequests[0].filters, QStringList{"SVG picture (*.svg)"});
    EXPECT_EQ(prompts.saveRequests[0].proposedName, "call-5.svg");
    const std::string picture = ReadFileBytes(svg);
    EXPECT_NE(picture.find("<svg"), std::string::npos);
    for (const char* text : {"DISCONNECT", "RELEASE COMPLETE", "14:03:51.21", "Network"}) {
        EXPECT_NE(picture.find(text), std::string::npos) << text;
    }
    EXPECT_TRUE(form->statusBar()->currentMessage().startsWith("Saved 'call.svg' ("));

    const std::string png = traces.File("call.png");
    prompts.saveAnswers = {QString::fromStdString(png)};
    Child<QPushButton>(*form, "CallFlowSavePng")->click();
    EXPECT_EQ(ReadFileBytes(png).substr(0, 8), "\x89PNG\r\n\x1a\n");

    const std::string pdf = traces.File("call.pdf");
    prompts.printAnswer = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    Child<QPushButton>(*form, "CallFlowPrint")->click();
    EXPECT_EQ(prompts.printDialogs, 1);
    EXPECT_EQ(ReadFileBytes(pdf).substr(0, 5), "%PDF-");
    EXPECT_TRUE(prompts.errors.empty());

    // A folder that cannot take the file: the error, and nothing left behind.
    const std::string missing = traces.File("missing/call.svg");
    prompts.saveAnswers = {QString::fromStdString(missing)};
    Child<QPushButton>(*form, "CallFlowSaveSvg")->click();
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_TRUE(prompts.errors[0].startsWith(QString::fromStdString("Cannot ")));
    EXPECT_TRUE(prompts.errors[0].contains(QString::fromStdString(traces.File("missing"))));
}

}  // namespace
}  // namespace linkscribe::test
