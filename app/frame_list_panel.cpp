#include "app/frame_list_panel.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "app/busy_cursor.h"
#include "calls/trace_label.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "qt/guarded_action.h"
#include "qt/prompts.h"
#include "qt/qt_text.h"

namespace linkscribe {

namespace {
QTableView* MakeTable(const char* name, QAbstractItemModel& model) {
    auto* view = new QTableView;
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setShowGrid(false);
    view->setAlternatingRowColors(true);
    // One height for every row, so that a million rows cost nothing to lay out.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setHighlightSections(false);
    return view;
}
}  // namespace

FrameListPanel::FrameListPanel(Prompts& prompts, QWidget* parent)
    : QWidget(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("FrameListPanel"));
    frameModel_.SetTable(feed_.Table());
    shown_ = feed_.Table();
    callModel_.SetCalls({}, false);
    calls_ = MakeTable("CallList", callModel_);
    frames_ = MakeTable("FrameList", frameModel_);
    const int digit = frames_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    frames_->setColumnWidth(FrameListModel::kNumber, 8 * digit);
    frames_->setColumnWidth(FrameListModel::kTime, 13 * digit);
    frames_->setColumnWidth(FrameListModel::kDirection, 22 * digit);
    frames_->setColumnWidth(FrameListModel::kTei, 5 * digit);
    frames_->setColumnWidth(FrameListModel::kCallReference, 7 * digit);
    frames_->setColumnWidth(FrameListModel::kInterface, 14 * digit);
    calls_->setColumnWidth(CallListModel::kCall, 14 * digit);
    calls_->setColumnWidth(CallListModel::kTime, 26 * digit);
    calls_->setColumnWidth(CallListModel::kOutcome, 18 * digit);
    ShowInterfaceColumns();

    exportFrames_ = new QAction(tr("Export &Frames as CSV..."), this);
    exportFrames_->setObjectName(QStringLiteral("ExportFramesCsv"));
    exportFrames_->setStatusTip(tr("Write the frames the list shows as a CSV file"));
    exportCalls_ = new QAction(tr("Export &Calls as CSV..."), this);
    exportCalls_->setObjectName(QStringLiteral("ExportCallsCsv"));
    exportCalls_->setStatusTip(tr("Write the calls and the interfaces' problems as a CSV file"));
    connect(exportFrames_, &QAction::triggered, this, &FrameListPanel::ExportFrames);
    connect(exportCalls_, &QAction::triggered, this, &FrameListPanel::ExportCalls);
    exportFrames_->setEnabled(false);  // until a decode is shown
    exportCalls_->setEnabled(false);
    for (QTableView* view : {calls_, frames_}) {
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
        view->addAction(exportFrames_);
        view->addAction(exportCalls_);
    }
    auto* exportMenu = new QMenu(this);
    exportMenu->addAction(exportFrames_);
    exportMenu->addAction(exportCalls_);
    auto* exportButton = new QToolButton;
    exportButton->setObjectName(QStringLiteral("ExportListButton"));
    exportButton->setText(tr("Export"));
    exportButton->setToolTip(tr("Export the frames or the calls as CSV"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    exportButton->setMenu(exportMenu);

    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("FrameListSplitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(calls_);
    splitter_->addWidget(frames_);
    splitter_->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(exportButton, 0, Qt::AlignRight);
    layout->addWidget(splitter_);

    // A row the user chooses is selected; the current row a list takes with the focus (Tab)
    // selects nothing and leaves the text where it is.
    connect(frames_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (!selected.isEmpty()) FrameRowChanged(selected.indexes().first().row());
            });
    connect(calls_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { CallRowChanged(current.row()); });
}

void FrameListPanel::ConversionStarted(const FilterSettings& filters) {
    feed_.Begin(OverviewOptionsFor(filters));
    converting_ = true;
    calls_->setEnabled(false);  // its calls are the shown document's, the list the new one's
    exportFrames_->setEnabled(false);
    exportCalls_->setEnabled(false);
}

void FrameListPanel::Refresh() {
    if (!converting_) return;
    if (ShowsDocument()) {
        // The new list replaces the shown one from its first row on.
        if (feed_.Table()->Size() == 0) return;
        frameModel_.SetTable(feed_.Table());
        return;
    }
    frameModel_.Refresh();
}

void FrameListPanel::ConversionEnded() {
    converting_ = false;
    calls_->setEnabled(true);
    exportFrames_->setEnabled(!tracePath_.empty());
    exportCalls_->setEnabled(!tracePath_.empty());
    // Until its decode is shown, the document's list is the one that fits the text.
    if (ShowsDocument()) return;
    frameModel_.SetTable(shown_);
    if (calls_->currentIndex().row() > 0) calls_->setCurrentIndex(callModel_.index(0, 0));
}

void FrameListPanel::DecodeShown(const std::string& tracePath) {
    tracePath_ = tracePath;
    bool named = false;
    // A trace that went away since only loses its interfaces' names.
    RunGuarded([&] { named = TraceNamesInterfaces(tracePath); }, [](const std::string&) {});
    shown_ = feed_.Table();
    frameModel_.SetTable(shown_);
    frameModel_.SetInterfacesNamed(named);
    callModel_.SetCalls(feed_.TakeCalls(), named);
    ShowInterfaceColumns();
    exportFrames_->setEnabled(true);
    exportCalls_->setEnabled(true);
}

void FrameListPanel::ShowInterfaceColumns() {
    frames_->setColumnHidden(FrameListModel::kInterface, !frameModel_.InterfacesNamed());
    calls_->setColumnHidden(CallListModel::kInterface, !callModel_.InterfacesNamed());
}

void FrameListPanel::Export(const char* suffix,
                            const std::function<void(const WriteBytes&)>& produce) {
    if (tracePath_.empty() || converting_) return;
    const std::string proposed = TraceBaseName(FileNamePart(tracePath_)) + suffix;
    const QString chosen = prompts_.SaveFileName(this, {PathToQString(FolderPart(tracePath_)),
                                                        {tr("CSV files (*.csv)")},
                                                        PathToQString(proposed)});
    if (chosen.isEmpty()) return;
    const BusyCursor busy;
    RunGuarded([&] { WriteFileAtomically(PathFromQString(chosen), produce); },
               [this](const std::string& message) {
                   prompts_.CriticalError(this, ErrorToQString(message));
               });
}

void FrameListPanel::ExportFrames() {
    Export("-frames.csv",
           [this](const WriteBytes& write) { frameModel_.WriteCsv(write, tracePath_); });
}

void FrameListPanel::ExportCalls() {
    Export("-calls.csv",
           [this](const WriteBytes& write) { callModel_.WriteCsv(write, tracePath_); });
}

void FrameListPanel::FollowTextPosition(std::uint64_t offset) {
    if (converting_ || !ShowsDocument()) return;
    const int row = frameModel_.RowAtOffset(offset);
    following_ = true;
    if (row < 0) {
        frames_->selectionModel()->clear();
    } else {
        const QModelIndex index = frameModel_.index(row, 0);
        frames_->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        frames_->scrollTo(index);
    }
    following_ = false;
}

void FrameListPanel::FrameRowChanged(int row) {
    if (following_ || converting_ || row < 0 || !ShowsDocument()) return;
    emit frameChosen(frameModel_.HeaderOffset(row));
}

void FrameListPanel::CallRowChanged(int row) {
    if (converting_) return;
    if (callModel_.KindOf(row) == CallListModel::RowKind::kAllFrames) {
        frameModel_.ShowAll();
        return;
    }
    const std::vector<std::int32_t> frames = callModel_.FramesOf(row);
    std::vector<std::uint32_t> rows;
    rows.reserve(frames.size());
    {
        const std::lock_guard<std::mutex> lock(shown_->mutex);
        for (const std::int32_t number : frames) {
            const std::size_t at = shown_->table.RowOfNumber(number);
            if (at < shown_->table.Size()) rows.push_back(static_cast<std::uint32_t>(at));
        }
    }
    frameModel_.ShowOnly(std::move(rows));
}

QByteArray FrameListPanel::SaveLayout() const {
    return splitter_->saveState();
}

void FrameListPanel::RestoreLayout(const QByteArray& layout) {
    splitter_->restoreState(layout);
}

}  // namespace linkscribe
