// The main window's call flow: the dock beside the lists, following the chosen call and frame,
// and the picture saved or printed.
#include <QDockWidget>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPrinter>
#include <QStatusBar>
#include <QTableView>
#include <optional>

#include "app/call_flow_picture.h"
#include "app/call_flow_view.h"
#include "app/document.h"
#include "app/frame_list_panel.h"
#include "app/main_window.h"
#include "app/output_jobs.h"
#include "qt/guarded_action.h"
#include "qt/prompts.h"
#include "qt/qt_text.h"

namespace linkscribe {

// Needs viewMenu_ and frameList_ already made: the action goes into the one, and the signals and
// selection model of the other are connected here.
void MainWindow::createCallFlow() {
    callFlowView_ = new CallFlowView;
    callFlowDock_ = new QDockWidget(tr("Call Flow"), this);
    callFlowDock_->setObjectName(QStringLiteral("CallFlowDock"));
    callFlowDock_->setWidget(callFlowView_);
    addDockWidget(Qt::RightDockWidgetArea, callFlowDock_);
    callFlowDock_->hide();
    // The dock's own action follows its visibility, so the menu's check mark stays right when the
    // dock is closed from its title bar.
    callFlowAction_ = callFlowDock_->toggleViewAction();
    callFlowAction_->setObjectName(QStringLiteral("CallFlowAction"));
    callFlowAction_->setText(tr("Call F&low"));
    callFlowAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    callFlowAction_->setToolTip(tr("The messages of the chosen call as a picture"));
    // Goes before the menu's second entry; with fewer than two entries value(1) is null, and
    // insertAction then appends.
    viewMenu_->insertAction(viewMenu_->actions().value(1), callFlowAction_);
    connect(frameList_, &FrameListPanel::callChanged, this, &MainWindow::UpdateCallFlow);
    connect(frameList_, &FrameListPanel::callFlowWanted, this, &MainWindow::ShowCallFlow);
    connect(callFlowView_, &CallFlowView::frameChosen, this,
            [this](std::int32_t frame) { frameList_->GoToFrame(frame); });
    // The other direction: a row chosen in the list marks its arrow. The connection is to the
    // selection model the view has now; a setModel on the view would bring a new one that this
    // does not follow.
    connect(
        frameList_->FrameView()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) {
            // No row is current, as after the list was emptied; the picture keeps the frame it
            // has.
            if (!current.isValid()) return;
            // The row is only a position in the list, so the frame's number is read from its
            // kNumber column.
            callFlowView_->SetChosenFrame(
                frameList_->Frames().index(current.row(), FrameListModel::kNumber).data().toInt());
        });
    connect(callFlowView_, &CallFlowView::saveSvgWanted, this, [this] { SaveCallFlow(false); });
    connect(callFlowView_, &CallFlowView::savePngWanted, this, [this] { SaveCallFlow(true); });
    connect(callFlowView_, &CallFlowView::printWanted, this, &MainWindow::PrintCallFlow);
}

void MainWindow::ShowCallFlow() {
    UpdateCallFlow();
    callFlowDock_->show();
    callFlowDock_->raise();
}

// Without a current call the view gets nullopt, so the flow of an earlier call does not stay.
void MainWindow::UpdateCallFlow() {
    const std::optional<Call> call = frameList_->CurrentCall();
    callFlowView_->SetFlow(call ? std::optional(frameList_->FlowOf(*call)) : std::nullopt);
}

void MainWindow::SaveCallFlow(bool png) {
    if (!callFlowView_->HasFlow()) return;
    const QString suffix = png ? QStringLiteral(".png") : QStringLiteral(".svg");
    const QString filter = png ? tr("PNG picture (*.png)") : tr("SVG picture (*.svg)");
    // Named after the frame of the first arrow: 17 gives "call-17.svg", a flow without arrows
    // "call-0.svg".
    const QString proposed = QStringLiteral("call-") +
                             QString::number(callFlowView_->Layout().arrows.empty()
                                                 ? 0
                                                 : callFlowView_->Layout().arrows.front().frame) +
                             suffix;
    QString chosen = prompts_.SaveFileName(this, {QString(), {filter}, proposed});
    if (chosen.isEmpty()) return;
    // "flow" becomes "flow.png"; a suffix the user typed stays, and png alone decides the format.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += suffix;
    const std::string path = PathFromQString(chosen);
    RunGuarded(
        [&] {
            if (png) {
                WriteCallFlowPng(callFlowView_->Layout(), path);
            } else {
                WriteCallFlowSvg(callFlowView_->Layout(), path);
            }
            statusBar()->showMessage(SavedMessage(path, WrittenSize(path)));
        },
        [this](const std::string& message) { ShowError(message); });
}

void MainWindow::PrintCallFlow() {
    // The printer is the running print's until it has ended.
    if (!callFlowView_->HasFlow() || document_->Busy()) return;
    // Printer() makes the printer when it is first used, so printer_ is set by the time the action
    // below dereferences it.
    if (!prompts_.PrintDialog(this, *Printer())) return;
    RunGuarded(
        [this] {
            // Qualified because the plain name would find this member, which takes no arguments.
            linkscribe::PrintCallFlow(*printer_, callFlowView_->Layout(),
                                      callFlowView_->Layout().title);
        },
        [this](const std::string& message) { ShowError(message); });
}

}  // namespace linkscribe
