/*
 * Runs a panel of two lists, calls above frames, with a filter box and CSV export. Choosing a call
 * narrows the frame list, choosing a frame emits its offset in the decoded text, and
 * FollowTextPosition() brings the caret's place back. shown_ is the table that fits the text:
 * ConversionStarted() starts a new one in feed_, Refresh() shows it growing, ConversionEnded()
 * returns to shown_, and DecodeShown() adopts the fed table and its calls. converting_ holds back
 * what needs list and text to match; following_ keeps selections made by code from being reported
 * as the user's.
 */
#include "app/frame_list_panel.h"

#include <QAction>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "app/busy_cursor.h"
#include "app/view_text.h"
#include "calls/filter_subjects.h"
#include "calls/trace_label.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "qt/guarded_action.h"
#include "qt/prompts.h"
#include "qt/qt_text.h"

namespace linkscribe {

namespace {
// The view takes no ownership of the model, which must outlive it. The view itself has no parent
// yet; the splitter adopts it in the constructor.
QTableView* MakeTable(const char* name, QAbstractItemModel& model) {
    auto* view = new QTableView;
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows for Copy and Export Selection; a click or an arrow key chooses one.
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideRight);
    view->setShowGrid(false);
    view->setAlternatingRowColors(true);
    // One height for every row, so that a million rows cost nothing to lay out.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setSectionsMovable(true);
    return view;
}

// The filter's syntax, as the box's tool tip tells it.
QString FilterHelp() {
    // This is a free function, so it borrows the panel's tr() to have its text translated in the
    // panel's context.
    return FrameListPanel::tr(
        "<p>Shows the frames, and the calls and interfaces, that every term passes; terms are "
        "separated by blanks.</p>"
        "<table>"
        "<tr><td><b>word</b></td><td>the summary holds it, in any case; \"two words\" in "
        "quotes</td></tr>"
        "<tr><td><b>SETUP</b>, <b>RR</b></td><td>in capitals: the message, or the frame type, is "
        "exactly that (\"RELEASE COMPLETE\")</td></tr>"
        "<tr><td><b>12</b>, <b>10-20</b></td><td>the frame number, a range of them</td></tr>"
        "<tr><td><b>tei:65</b>, <b>cr:5</b></td><td>TEI, call reference</td></tr>"
        "<tr><td><b>cause:34</b>, <b>msg:setup</b></td><td>any field of the scripts: cause, "
        "message, calling, called, connected, charging, flag ...; a number takes a cause by its "
        "value, 0301* every text that begins so</td></tr>"
        "<tr><td><b>problem:REJ</b>, <b>problem:*</b></td><td>a problem of that kind (of any) "
        "names the frame; <b>outcome:busy</b> of a call</td></tr>"
        "<tr><td><b>time:14:02</b>, <b>dir:send</b></td><td>any part of the time or the "
        "direction</td></tr>"
        "<tr><td><b>!term</b></td><td>the term does not hold</td></tr>"
        "</table>");
}
}  // namespace

// The models get their tables before the views are made, and the views exist before anything is
// connected to their selection models. A later setModel() on a view would bring a new selection
// model and leave these connections on the old one.
FrameListPanel::FrameListPanel(Prompts& prompts, QWidget* parent)
    : QWidget(parent), prompts_(prompts) {
    setObjectName(QStringLiteral("FrameListPanel"));
    frameModel_.SetTable(feed_.Table());
    shown_ = feed_.Table();
    callModel_.SetCalls({}, false);
    calls_ = MakeTable("CallList", callModel_);
    frames_ = MakeTable("FrameList", frameModel_);
    // Column widths are multiples of a digit's width, so they follow the font: with digits 7
    // pixels wide the number column asks for 8 * 7 = 56 pixels. The summary column gets none, as
    // the last section stretches over the rest.
    const int digit = frames_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    frames_->setColumnWidth(FrameListModel::kNumber, 8 * digit);
    frames_->setColumnWidth(FrameListModel::kTime, 13 * digit);
    frames_->setColumnWidth(FrameListModel::kDirection, 22 * digit);
    frames_->setColumnWidth(FrameListModel::kTei, 5 * digit);
    frames_->setColumnWidth(FrameListModel::kCallReference, 7 * digit);
    frames_->setColumnWidth(FrameListModel::kInterface, 14 * digit);
    calls_->setColumnWidth(CallListModel::kCall, 14 * digit);
    calls_->setColumnWidth(CallListModel::kTime, 26 * digit);
    calls_->setColumnWidth(CallListModel::kTei, 5 * digit);
    calls_->setColumnWidth(CallListModel::kCallReference, 14 * digit);
    calls_->setColumnWidth(CallListModel::kNumbers, 26 * digit);
    calls_->setColumnWidth(CallListModel::kOutcome, 18 * digit);
    calls_->setColumnWidth(CallListModel::kMessages, 30 * digit);
    calls_->setColumnWidth(CallListModel::kCause, 20 * digit);
    ShowInterfaceColumns();
    // No. ascending is frame order; a click on a header sorts by its column.
    QHeaderView* header = frames_->horizontalHeader();
    header->setSortIndicator(FrameListModel::kNumber, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    // Enabling sorting sorts at once by the column the indicator names, so the indicator has to be
    // set before this line for the list to start in frame order.
    frames_->setSortingEnabled(true);

    exportFrames_ = new QAction(tr("Export &Frames as CSV..."), this);
    exportFrames_->setObjectName(QStringLiteral("ExportFramesCsv"));
    exportFrames_->setStatusTip(tr("Write the frames the list shows, in its order, as a CSV file"));
    exportCalls_ = new QAction(tr("Export &Calls as CSV..."), this);
    exportCalls_->setObjectName(QStringLiteral("ExportCallsCsv"));
    exportCalls_->setStatusTip(tr("Write the interfaces and calls the list shows as a CSV file"));
    connect(exportFrames_, &QAction::triggered, this, &FrameListPanel::ExportFrames);
    connect(exportCalls_, &QAction::triggered, this, &FrameListPanel::ExportCalls);
    exportFrames_->setEnabled(false);  // until a decode is shown
    exportCalls_->setEnabled(false);
    for (QTableView* view : {calls_, frames_}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in the coordinates of the view's viewport, not of the view with its
        // header; ShowRowMenu() maps it from there.
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { ShowRowMenu(view, at); });
        // Ctrl+C in a list copies its chosen rows.
        auto* copy = new QAction(view);
        copy->setShortcut(QKeySequence::Copy);
        // The shortcut answers only while this very list has the focus. With a wider context the
        // two lists' equal shortcuts would be ambiguous, and the filter box would compete with
        // them for Ctrl+C.
        copy->setShortcutContext(Qt::WidgetShortcut);
        connect(copy, &QAction::triggered, this, [this, view] { CopyRows(view); });
        view->addAction(copy);
        // Lets eventFilter() see the list's key presses before the list does, for opening the row
        // menu by keyboard.
        view->installEventFilter(this);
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

    filterBox_ = new QLineEdit;
    filterBox_->setObjectName(QStringLiteral("FrameFilter"));
    filterBox_->setClearButtonEnabled(true);
    filterBox_->setPlaceholderText(tr("Filter: words, SETUP, 12, tei:65, cr:5, cause:34, !RR"));
    filterBox_->setToolTip(FilterHelp());
    filterBox_->setAccessibleName(tr("Frame filter"));
    filterCount_ = new QLabel;
    filterCount_->setObjectName(QStringLiteral("FrameFilterCount"));
    auto* filterRow = new QHBoxLayout;
    filterRow->setContentsMargins(0, 0, 0, 2);
    filterRow->addWidget(filterBox_, 1);
    filterRow->addWidget(filterCount_);
    filterRow->addWidget(exportButton);

    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("FrameListSplitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(calls_);
    splitter_->addWidget(frames_);
    // Index 1 is the frame list: it takes the height gained when the panel grows, while the call
    // list keeps a stretch of 0.
    splitter_->setStretchFactor(1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(filterRow);
    layout->addWidget(splitter_);

    // A row the user chooses is selected; the current row a list takes with the focus (Tab)
    // selects nothing and leaves the text where it is.
    connect(frames_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                // The range, not its indexes: Ctrl+A selects a million rows at once.
                if (!selected.isEmpty()) FrameRowChanged(selected.first().top());
            });
    // The calls go by the current row, not the selection: one call at a time decides which frames
    // are shown, however many call rows are selected for copying.
    connect(calls_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { CallRowChanged(current.row()); });
    // After the view's own reset: the chosen frame again.
    connect(&frameModel_, &QAbstractItemModel::modelAboutToBeReset, this,
            &FrameListPanel::NoteChosenFrame);
    connect(&frameModel_, &QAbstractItemModel::modelReset, this, &FrameListPanel::ChooseNotedFrame);
    connect(frames_, &QAbstractItemView::activated, this, &FrameListPanel::textWanted);
    connect(calls_, &QAbstractItemView::activated, this, &FrameListPanel::callFlowWanted);
    connect(filterBox_, &QLineEdit::textChanged, this, &FrameListPanel::SetFilterText);
    ShowFilterCount();
}

// The frame list is left as it is here, so the old rows stay visible until the new conversion has
// its first one. shown_ is not touched either, which lets ConversionEnded() go back to it.
void FrameListPanel::ConversionStarted(const FilterSettings& filters) {
    feed_.Begin(OverviewOptionsFor(filters));
    converting_ = true;
    calls_->setEnabled(false);  // its calls are the shown document's, the list the new one's
    exportFrames_->setEnabled(false);
    exportCalls_->setEnabled(false);
}

// The first call that finds rows switches the model to the feed's table; the calls after it take
// in just what has been added since. Outside a conversion it does nothing.
void FrameListPanel::Refresh() {
    if (!converting_) return;
    if (ShowsDocument()) {
        // The new list replaces the shown one from its first row on.
        if (feed_.Table()->Size() == 0) return;
        frameModel_.SetTable(feed_.Table());
        ShowFilterCount();
        return;
    }
    frameModel_.Refresh();
    ShowFilterCount();
}

// Ends the conversion whether or not a decode will be shown for it. converting_ is cleared first
// because CallRowChanged(), which the change of the current call below sets off, ignores
// everything while it is set.
void FrameListPanel::ConversionEnded() {
    converting_ = false;
    calls_->setEnabled(true);
    // The path is empty until the first DecodeShown(), so a conversion that ends before any
    // document was shown leaves the exports disabled.
    exportFrames_->setEnabled(!tracePath_.empty());
    exportCalls_->setEnabled(!tracePath_.empty());
    // Until its decode is shown, the document's list is the one that fits the text.
    if (ShowsDocument()) return;
    frameModel_.SetTable(shown_);
    // SetTable() shows every row again, so the call list moves back to its first row, the one for
    // all frames, to agree with it.
    if (calls_->currentIndex().row() > 0) calls_->setCurrentIndex(callModel_.index(0, 0));
    ShowFilterCount();
}

// Makes the fed table the shown document's. The steps depend on each other: the problem kinds are
// read from the calls before these are moved into their model, and FilterCalls() comes last
// because it works on shown_, the new calls and the frame model's verdicts.
void FrameListPanel::DecodeShown(const std::string& tracePath) {
    tracePath_ = tracePath;
    bool named = false;
    // A trace that went away since only loses its interfaces' names.
    RunGuarded([&] { named = TraceNamesInterfaces(tracePath); }, [](const std::string&) {});
    CallStore calls = feed_.TakeCalls();
    // Known before the list shows its rows: their colours, and what the filter tests.
    feed_.Table()->MarkProblems(calls.ProblemKinds());
    shown_ = feed_.Table();
    frameModel_.SetTable(shown_);
    frameModel_.SetInterfacesNamed(named);
    callModel_.SetCalls(std::move(calls), named);
    ShowInterfaceColumns();
    exportFrames_->setEnabled(true);
    exportCalls_->setEnabled(true);
    // The filter text outlives the document, so a filter still in force is applied to the new
    // calls too.
    if (filter_) FilterCalls();
    ShowFilterCount();
    emit callChanged();
}

// The two models hold separate flags, so each view asks its own. A hidden column is also left out
// of the text RowsText() copies.
void FrameListPanel::ShowInterfaceColumns() {
    frames_->setColumnHidden(FrameListModel::kInterface, !frameModel_.InterfacesNamed());
    calls_->setColumnHidden(CallListModel::kInterface, !callModel_.InterfacesNamed());
}

// Asks for a file name, proposed beside the trace with suffix added to its base name, and has
// produce write the content. Cancelling the dialog writes nothing; a failure is reported in a
// message box.
void FrameListPanel::Export(const char* suffix,
                            const std::function<void(const WriteBytes&)>& produce) {
    // During a conversion the frame list may hold the new trace's rows while tracePath_ still
    // names the old one, and the records would carry the wrong name.
    if (tracePath_.empty() || converting_) return;
    const std::string proposed = TraceBaseName(FileNamePart(tracePath_)) + suffix;
    const QString chosen = prompts_.SaveFileName(this, {PathToQString(FolderPart(tracePath_)),
                                                        {tr("CSV files (*.csv)")},
                                                        PathToQString(proposed)});
    if (chosen.isEmpty()) return;
    // Set after the dialog has closed, so that the busy cursor covers the writing and not the
    // user's choosing.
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

// The rows' context menu -------------------------------------------------------------------

std::vector<int> FrameListPanel::ChosenRows(const QTableView& view) {
    // Gives model rows in ascending order, each once, whatever the order of selecting: the ranges
    // 7 to 8 and 3 to 3 come out as 3, 7, 8. Going by ranges visits a row once per range instead
    // of once for each of its cells.
    std::vector<int> rows;
    for (const QItemSelectionRange& range : view.selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
    }
    // With nothing selected, the row that merely has the focus counts as chosen, so copying works
    // after tabbing into a list.
    if (rows.empty() && view.currentIndex().isValid()) rows.push_back(view.currentIndex().row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// Copies what the user sees: columns in their visual order, as dragged, without the hidden ones.
// Cells are separated by tabs and rows by line feeds, with none after the last row, which suits
// pasting into a spreadsheet.
QString FrameListPanel::RowsText(const QTableView& view, const std::vector<int>& rows) {
    const QHeaderView& header = *view.horizontalHeader();
    std::vector<int> columns;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int column = header.logicalIndex(visual);
        if (!header.isSectionHidden(column)) columns.push_back(column);
    }
    QStringList lines;
    for (const int row : rows) {
        QStringList cells;
        for (const int column : columns) {
            cells << view.model()->index(row, column).data(Qt::DisplayRole).toString();
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

void FrameListPanel::CopyRows(QTableView* view) {
    const std::vector<int> rows = ChosenRows(*view);
    // With no row chosen the clipboard keeps what it holds.
    if (rows.empty()) return;
    QGuiApplication::clipboard()->setText(RowsText(*view, rows));
}

void FrameListPanel::CopySummaries(QTableView* view) {
    QStringList texts;
    for (const int row : ChosenRows(*view)) {
        const QString text =
            view == frames_ ? frameModel_.index(row, FrameListModel::kSummary).data().toString()
                            : callModel_.OverviewText(row);
        // A frame keeps its line even when its summary is empty, so lines match the chosen frames
        // one to one; a call row without overview text adds no line.
        if (view == frames_ || !text.isEmpty()) texts << text;
    }
    if (texts.isEmpty()) return;
    QGuiApplication::clipboard()->setText(texts.join(QLatin1Char('\n')));
}

void FrameListPanel::ExportChosenRows(QTableView* view) {
    const std::vector<int> rows = ChosenRows(*view);
    if (rows.empty()) return;
    if (view == frames_) {
        // The lambda borrows rows, a local of this method, so it may be used only while Export()
        // runs and must not be kept for later.
        Export("-selected-frames.csv", [this, &rows](const WriteBytes& write) {
            frameModel_.WriteCsv(write, tracePath_, &rows);
        });
    } else {
        Export("-selected-calls.csv", [this, &rows](const WriteBytes& write) {
            callModel_.WriteCsv(write, tracePath_, &rows);
        });
    }
}

// Built anew each time, so the enabled states fit the rows chosen at that moment. The two export
// actions at the end belong to the panel and are merely lent to the menu; they survive its
// destruction.
std::unique_ptr<QMenu> FrameListPanel::RowMenu(QTableView* view) {
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("RowMenu"));
    const std::vector<int> rows = ChosenRows(*view);
    const bool calls = view == calls_;
    // The first row of the calls (all frames) has no record of its own.
    const bool records =
        std::any_of(rows.begin(), rows.end(), [calls](int row) { return !calls || row > 0; });
    // The same condition as at the start of Export(), so that the entry is not offered when
    // choosing it would do nothing.
    const bool ready = !tracePath_.empty() && !converting_;
    auto add = [&](const char* name, const QString& text, bool enabled, auto slot) {
        QAction* action = menu->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(enabled);
        return action;
    };
    add("CopyRow", tr("&Copy Row"), !rows.empty(), [this, view] {
        CopyRows(view);
    })->setShortcut(QKeySequence::Copy);
    add("CopySummary", tr("Copy &Summary"), records, [this, view] { CopySummaries(view); });
    add("ExportSelection", tr("&Export Selection as CSV..."), records && ready,
        [this, view] { ExportChosenRows(view); });
    if (calls) {
        // The call flow goes by the current row, even when several rows are selected, because
        // CurrentCall() answers by it too.
        const int current = view->currentIndex().row();
        menu->addSeparator();
        add("ShowCallFlow", tr("Show Call &Flow"),
            callModel_.KindOf(current) == CallListModel::RowKind::kCall,
            [this] { emit callFlowWanted(); });
    }
    menu->addSeparator();
    menu->addAction(exportFrames_);
    menu->addAction(exportCalls_);
    return menu;
}

void FrameListPanel::ShowRowMenu(QTableView* view, const QPoint& at) {
    const std::unique_ptr<QMenu> menu = RowMenu(view);
    // exec() returns once the menu has closed, so the menu lives through the slot of the chosen
    // entry and is deleted right after.
    menu->exec(view->viewport()->mapToGlobal(at));
}

// Opens the row menu for the Menu key or Shift+F10 and swallows that key press; other events go on
// to the list.
bool FrameListPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* view = qobject_cast<QTableView*>(watched);
    if (event->type() == QEvent::KeyPress && (view == frames_ || view == calls_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            // The menu opens below the current row. Without a current row the rectangle is
            // invalid, and the viewport's top left corner serves instead.
            const QRect row = view->visualRect(view->currentIndex());
            ShowRowMenu(view, row.isValid() ? row.bottomLeft() : QPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Selects a model row without emitting frameChosen(): FrameRowChanged() returns early while
// following_ is set. Without that, a caret move would select a row, which would move the text in
// turn. A negative row clears both the selection and the current row.
void FrameListPanel::SelectRowQuietly(int row) {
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

// Brings the list to the frame that holds the caret. It keeps still while the list shows another
// document's rows, whose offsets would not fit the text.
void FrameListPanel::FollowTextPosition(std::uint64_t offset) {
    if (converting_ || !ShowsDocument()) return;
    const int row = frameModel_.RowAtOffset(offset);
    const QModelIndex current = frames_->currentIndex();
    // Every caret move asks: nothing to do while it stays in the same frame.
    if (row >= 0 && current.isValid() && current.row() == row &&
        frames_->selectionModel()->isRowSelected(row, {})) {
        return;
    }
    // The caret is in no shown frame and no row is current, so there is nothing to clear.
    if (row < 0 && !current.isValid()) return;
    SelectRowQuietly(row);
}

// Goes to the first frame numbered number or higher and returns the number found, nothing when all
// are lower. With frames 3, 5 and 9, asking for 6 tests 5, then 9, and finds 9; asking for 10 ends
// with low at 3, the table's size. The search needs numbers that ascend with the rows.
std::optional<std::int32_t> FrameListPanel::GoToFrame(std::int32_t number) {
    std::size_t row = 0;
    std::int32_t found = 0;
    std::uint64_t offset = 0;
    {
        // Held for the search alone. A std::mutex cannot be locked twice by one thread, and the
        // slots of frameChosen() below may well call back into methods here that lock it.
        const std::lock_guard<std::mutex> lock(shown_->mutex);
        const FrameTable& table = shown_->table;
        std::size_t low = 0;
        std::size_t high = table.Size();
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (table.Number(middle) < number) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        if (low == table.Size()) return std::nullopt;
        row = low;
        found = table.Number(row);
        offset = table.HeaderOffset(row);
    }
    if (!converting_ && ShowsDocument()) {
        // A frame the filter or the chosen call hides has model row -1, which clears the
        // selection; the text is still sent to it below.
        SelectRowQuietly(frameModel_.ModelRow(row));
        if (frames_->currentIndex().isValid()) {
            frames_->scrollTo(frames_->currentIndex(), QAbstractItemView::PositionAtCenter);
        }
    }
    // The selection above was a quiet one, so the signal is emitted here, once, and also when the
    // list could not select the frame.
    emit frameChosen(offset);
    return found;
}

// Wide enough for the columns before the summary and 30 digits of the summary itself. Hidden
// columns count as 0: with the constructor's widths and no interface column that is 8 + 13 + 22 +
// 5 + 7 = 55 digits, 85 with the summary's share, plus frame and scroll bar.
int FrameListPanel::PreferredWidth() const {
    int width = 2 * frames_->frameWidth() + frames_->verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < FrameListModel::kSummary; ++column) {
        width += frames_->columnWidth(column);
    }
    return width + 30 * frames_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

std::int32_t FrameListPanel::LastFrameNumber() const {
    const std::lock_guard<std::mutex> lock(shown_->mutex);
    const FrameTable& table = shown_->table;
    return table.Size() == 0 ? 0 : table.Number(table.Size() - 1);
}

// The stretches of text that belong to the shown frames, each from a header up to, not including,
// the next hidden frame's. Neighbouring rows are merged: rows 2, 3, 4 and 7 of an 8-row table give
// header 2 to header 5, and header 7 to UINT64_MAX, as nothing follows it. No value means list and
// text do not match; an empty vector means that no frame is shown.
std::optional<std::vector<std::pair<std::uint64_t, std::uint64_t>>>
FrameListPanel::ShownFrameOffsets() const {
    if (converting_ || !ShowsDocument()) return std::nullopt;
    // Taken in frame order even when the list is sorted otherwise, since the merging below relies
    // on ascending rows.
    const std::vector<std::uint32_t> rows = frameModel_.ShownTableRows();
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    const std::lock_guard<std::mutex> lock(shown_->mutex);
    const FrameTable& table = shown_->table;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t last = i;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1) ++last;
        const std::size_t behind = rows[last] + std::size_t{1};
        ranges.emplace_back(table.HeaderOffset(rows[i]),
                            behind < table.Size() ? table.HeaderOffset(behind) : UINT64_MAX);
        i = last + 1;
    }
    return ranges;
}

std::optional<Call> FrameListPanel::CurrentCall() const {
    return callModel_.CallOf(calls_->currentIndex().row());
}

CallFlow FrameListPanel::FlowOf(const Call& call) const {
    // Held until the flow is built, because BuildCallFlow() reads the table and its fields. They
    // are shown_'s, as the calls are the shown document's.
    const std::lock_guard<std::mutex> lock(shown_->mutex);
    return BuildCallFlow(call, shown_->table, shown_->fields, callModel_.InterfacesNamed());
}

// Reports a row the user chose. Selections by SelectRowQuietly() stop at following_, and rows of a
// list that does not fit the text have no place in it to go to.
void FrameListPanel::FrameRowChanged(int row) {
    if (following_ || converting_ || row < 0 || !ShowsDocument()) return;
    emit frameChosen(frameModel_.HeaderOffset(row));
}

// Narrows the frame list to the current call's frames, or widens it again on the row for all
// frames. Changes during a conversion are ignored, as the calls then belong to another document
// than the frames may.
void FrameListPanel::CallRowChanged(int row) {
    if (converting_) return;
    if (callModel_.KindOf(row) == CallListModel::RowKind::kAllFrames) {
        frameModel_.ShowAll();
        ShowFilterCount();
        emit callChanged();
        return;
    }
    const std::vector<std::int32_t> frames = callModel_.FramesOf(row);
    std::vector<std::uint32_t> rows;
    rows.reserve(frames.size());
    {
        // Released before ShowOnly(), whose model reset sets off the views and ChooseNotedFrame().
        const std::lock_guard<std::mutex> lock(shown_->mutex);
        for (const std::int32_t number : frames) {
            const std::size_t at = shown_->table.RowOfNumber(number);
            // A number the table lacks comes back as a row past its end and is left out.
            // ShowOnly() wants ascending rows, so the call's frame numbers have to come in
            // ascending order.
            if (at < shown_->table.Size()) rows.push_back(static_cast<std::uint32_t>(at));
        }
    }
    frameModel_.ShowOnly(std::move(rows));
    ShowFilterCount();
    emit callChanged();
}

// Runs before the model resets, while its row numbers still hold, and keeps the frame as a table
// row, which sorting and filtering do not change. A row that has the focus without being selected
// is not noted.
void FrameListPanel::NoteChosenFrame() {
    notedRow_.reset();
    // Kept for comparison only and never dereferenced, so it does no harm if that table is gone by
    // then.
    notedTable_ = frameModel_.Table().get();
    const QModelIndex current = frames_->currentIndex();
    if (current.isValid() && frames_->selectionModel()->isRowSelected(current.row(), {})) {
        notedRow_ = frameModel_.TableRow(current.row());
    }
}

// Selects the noted frame at its new place: table row 40 becomes model row 1 when a filter leaves
// rows 10, 40 and 90. In another table the same row would be another frame, so nothing is chosen
// then, nor when the frame is now hidden. The quiet selection leaves the text where it is.
void FrameListPanel::ChooseNotedFrame() {
    const std::optional<std::size_t> row = std::exchange(notedRow_, std::nullopt);
    if (!row || notedTable_ != frameModel_.Table().get()) return;
    const int modelRow = frameModel_.ModelRow(*row);
    if (modelRow < 0) return;
    SelectRowQuietly(modelRow);
    frames_->scrollTo(frames_->currentIndex(), QAbstractItemView::PositionAtCenter);
}

// The filter ---------------------------------------------------------------------------------

void FrameListPanel::SetFilterText(const QString& text) {
    std::string error;
    const std::optional<DisplayFilter> parsed =
        DisplayFilter::Parse(BytesFromViewText(text), error);
    // Half-typed text often does not parse. The last valid filter then stays in force, and the box
    // turns red with the error as its tool tip until the text parses again.
    if (!parsed) {
        filterBox_->setProperty("filterError", true);
        filterBox_->setStyleSheet(QStringLiteral("QLineEdit { background: #ffd7d7; }"));
        filterBox_->setToolTip(QString::fromStdString(error));
        return;
    }
    filterBox_->setProperty("filterError", false);
    filterBox_->setStyleSheet(QString());
    filterBox_->setToolTip(FilterHelp());
    // An empty filter becomes null, so that a plain test of filter_ tells whether one is in force.
    ApplyFilter(parsed->IsEmpty() ? nullptr : std::make_shared<DisplayFilter>(*parsed));
}

// The frame model comes first: FilterCalls() asks it for the verdicts, which must already be the
// new filter's.
void FrameListPanel::ApplyFilter(std::shared_ptr<const DisplayFilter> filter) {
    filter_ = std::move(filter);
    frameModel_.SetFilter(filter_);
    FilterCalls();
    ShowFilterCount();
}

void FrameListPanel::FilterCalls() {
    // Filtering changes the call list's row numbers, so the current entry is remembered by its
    // kind and index and looked up again at the end.
    const int current = calls_->currentIndex().row();
    const CallListModel::RowKind kind = callModel_.KindOf(current);
    const std::optional<std::size_t> index = callModel_.IndexOf(current);
    {
        // The calls are the shown document's, also while the list shows a conversion's.
        const std::lock_guard<std::mutex> lock(shown_->mutex);
        const FrameTable& table = shown_->table;
        FrameRowSubject subject(table, shown_->fields, &shown_->problems);
        // When the frame list shows this document, its model already has a verdict for each row;
        // otherwise the filter is run on the frame here.
        const bool known = ShowsDocument();
        callModel_.SetFilter(filter_.get(), [&](std::int32_t number) {
            const std::size_t row = table.RowOfNumber(number);
            if (row >= table.Size()) return false;
            if (known) return frameModel_.PassesFilter(row);
            subject.SetRow(row);
            return filter_->Matches(subject);
        });
    }
    // Outside the lock's block on purpose: a changed current row runs CallRowChanged(), which
    // locks the same mutex and would otherwise wait for itself. Row 0, all frames, stands in when
    // there was no indexed entry.
    calls_->setCurrentIndex(callModel_.index(index ? callModel_.RowOf(kind, *index) : 0, 0));
}

// With 1234 frames in an English locale this reads "1,234 frames", "12 of 1,234 frames" when a
// call or a filter hides some, and with a filter also ", 3 of 40 calls".
void FrameListPanel::ShowFilterCount() {
    const int shown = frameModel_.rowCount();
    const int all = frameModel_.Table() ? static_cast<int>(frameModel_.Table()->Size()) : 0;
    const QLocale locale;
    QString text = all == 1 ? tr("1 frame") : tr("%1 frames").arg(locale.toString(all));
    if (shown != all) text = tr("%1 of %2").arg(locale.toString(shown), text);
    if (filter_) {
        const int calls = callModel_.CallCount();
        const QString callText =
            calls == 1 ? tr("1 call") : tr("%1 calls").arg(locale.toString(calls));
        text += tr(", %1 of %2").arg(locale.toString(callModel_.ShownCallCount()), callText);
    }
    filterCount_->setText(text);
}

// Layout -------------------------------------------------------------------------------------

QByteArray FrameListPanel::SaveLayout() const {
    return splitter_->saveState();
}

void FrameListPanel::RestoreLayout(const QByteArray& layout) {
    splitter_->restoreState(layout);
}

QByteArray FrameListPanel::SaveColumns() const {
    QByteArray columns;
    QDataStream out(&columns, QIODevice::WriteOnly);
    // RestoreColumns() reads the two states in this same order, frames before calls.
    out << frames_->horizontalHeader()->saveState() << calls_->horizontalHeader()->saveState();
    return columns;
}

void FrameListPanel::RestoreColumns(const QByteArray& columns) {
    QDataStream in(columns);
    QByteArray frames;
    QByteArray calls;
    in >> frames >> calls;
    // Empty or cut-off data fails here, before either header is touched, so the columns keep the
    // constructor's widths.
    if (in.status() != QDataStream::Ok) return;
    frames_->horizontalHeader()->restoreState(frames);
    calls_->horizontalHeader()->restoreState(calls);
    // Widths and order are kept; every start shows the frames in frame order, and the interface
    // columns as the shown trace wants them.
    frames_->horizontalHeader()->setSortIndicator(FrameListModel::kNumber, Qt::AscendingOrder);
    ShowInterfaceColumns();
}

}  // namespace linkscribe
