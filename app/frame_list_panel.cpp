#include "app/frame_list_panel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <vector>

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

FrameListPanel::FrameListPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrameListPanel"));
    frameModel_.SetTable(feed_.Table());
    shown_ = feed_.Table();
    callModel_.SetCalls({});
    calls_ = MakeTable("CallList", callModel_);
    frames_ = MakeTable("FrameList", frameModel_);
    const int digit = frames_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    frames_->setColumnWidth(FrameListModel::kNumber, 8 * digit);
    frames_->setColumnWidth(FrameListModel::kTime, 13 * digit);
    frames_->setColumnWidth(FrameListModel::kDirection, 22 * digit);
    frames_->setColumnWidth(FrameListModel::kTei, 5 * digit);
    frames_->setColumnWidth(FrameListModel::kCallReference, 7 * digit);
    calls_->setColumnWidth(CallListModel::kCall, 14 * digit);
    calls_->setColumnWidth(CallListModel::kTime, 26 * digit);

    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("FrameListSplitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(calls_);
    splitter_->addWidget(frames_);
    splitter_->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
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

void FrameListPanel::ConversionStarted() {
    feed_.Begin();
    converting_ = true;
    calls_->setEnabled(false);  // its calls are the shown document's, the list the new one's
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
    // Until its decode is shown, the document's list is the one that fits the text.
    if (ShowsDocument()) return;
    frameModel_.SetTable(shown_);
    if (calls_->currentIndex().row() > 0) calls_->setCurrentIndex(callModel_.index(0, 0));
}

void FrameListPanel::DecodeShown() {
    shown_ = feed_.Table();
    frameModel_.SetTable(shown_);
    callModel_.SetCalls(feed_.TakeCalls());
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
    const Call* call = callModel_.CallOf(row);
    if (call == nullptr) {
        frameModel_.ShowAll();
        return;
    }
    std::vector<std::uint32_t> rows;
    rows.reserve(call->frames.size());
    {
        const std::lock_guard<std::mutex> lock(shown_->mutex);
        for (const std::int32_t number : call->frames) {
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
