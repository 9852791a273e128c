/*
 * Presents the first rows_ rows of a SharedFrameTable to Qt's item views, while a worker may still
 * be appending behind them. Two numberings meet here: table rows, and model rows, which order_
 * maps to table rows; without order_ the two are equal. SetTable(), ShowOnly(), ShowAll(),
 * SetFilter() and sort() change what is shown and let Arrange() rebuild order_ inside a model
 * reset, whereas Refresh() only adds rows at the end. The table's contents are read under its
 * mutex, which is not recursive, so a method that locks it must not be called while it is held.
 */
#include "app/frame_list_model.h"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <climits>
#include <numeric>

#include "app/qt_colour.h"
#include "app/view_text.h"
#include "calls/filter_subjects.h"
#include "calls/frame_list.h"
#include "common/byte_sink.h"
#include "text/windows_1252.h"

namespace linkscribe {

namespace {
// A view addresses rows as int: a table beyond that shows its first INT_MAX rows.
int RowsOf(const SharedFrameTable* table) {
    if (table == nullptr) return 0;
    // Size() takes the table's lock itself, so the caller must not hold it.
    return static_cast<int>(std::min<std::size_t>(table->Size(), INT_MAX));
}

// Asked at every paint, so a switch to a dark desktop shows at once.
bool DarkPalette() {
    const QPalette palette = QGuiApplication::palette();
    return IsDarkPalette(RgbOf(palette.color(QPalette::Base)),
                         RgbOf(palette.color(QPalette::Text)));
}

}  // namespace

// Handed to FrameRowCsv() by WriteCsv() as the conversion of a single text byte to UTF-8.
void AppendWindows1252(std::string& out, unsigned char byte) {
    AppendUtf8(out, Cp1252ToUnicode(byte));
}

void FrameListModel::SetTable(std::shared_ptr<const SharedFrameTable> table) {
    beginResetModel();
    table_ = std::move(table);
    rows_ = RowsOf(table_.get());
    // The subset, the filter results and the sorted rows are row numbers of the old table and go
    // with it. The filter, the sort key and the direction stay and are applied to the new table.
    subset_.reset();
    passes_.clear();
    sorted_.clear();
    MatchNewRows();
    Arrange();
    endResetModel();
}

void FrameListModel::SetInterfacesNamed(bool named) {
    if (named == interfacesNamed_) return;
    interfacesNamed_ = named;
    // Only this column's texts change, so the views are told of its cells alone instead of a
    // reset.
    if (rowCount() > 0) emit dataChanged(index(0, kInterface), index(rowCount() - 1, kInterface));
}

void FrameListModel::Refresh() {
    const int rows = RowsOf(table_.get());
    if (rows <= rows_) return;
    const int before = rows_;
    // The kept sort no longer covers all rows; clearing it also lets a repeated sort() with the
    // same key take in the new ones.
    sorted_.clear();
    if (!order_) {
        beginInsertRows({}, before, rows - 1);
        rows_ = rows;
        endInsertRows();
        return;
    }
    rows_ = rows;  // the shown rows are order_'s
    MatchNewRows();
    // A subset is a fixed choice of rows, so new ones never join it.
    if (subset_) return;
    // Behind the shown rows, also while sorted: a row jumping into place would move the others.
    std::vector<std::uint32_t> added;
    // With 100 rows known and 130 now in the table, rows 100 to 129 are tested. Their numbers
    // exceed all earlier ones, so an ascending order_ stays ascending and ModelRow() can go on
    // searching it by halves.
    for (int row = before; row < rows; ++row) {
        if (PassesFilter(static_cast<std::size_t>(row))) added.push_back(std::uint32_t(row));
    }
    if (added.empty()) return;
    const int first = static_cast<int>(order_->size());
    beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
    order_->insert(order_->end(), added.begin(), added.end());
    modelRows_.clear();
    endInsertRows();
}

void FrameListModel::ShowOnly(std::vector<std::uint32_t> tableRows) {
    beginResetModel();
    // Arrange() and ModelRow() rely on an ascending subset without duplicates. With 50 rows, {7,
    // 3, 7, 90} becomes {3, 7}. An empty list still makes a subset, which shows nothing, unlike
    // the null one of ShowAll().
    std::sort(tableRows.begin(), tableRows.end());
    tableRows.erase(std::unique(tableRows.begin(), tableRows.end()), tableRows.end());
    std::erase_if(tableRows, [this](std::uint32_t row) { return row >= std::uint32_t(rows_); });
    subset_ = std::make_unique<std::vector<std::uint32_t>>(std::move(tableRows));
    Arrange();
    endResetModel();
}

void FrameListModel::ShowAll() {
    if (!subset_) return;
    beginResetModel();
    subset_.reset();
    Arrange();
    endResetModel();
}

// The model row must lie between 0 and rowCount() - 1, as it is not checked here. No lock is
// taken, so this may be called with the table's mutex held.
std::size_t FrameListModel::TableRow(int modelRow) const {
    return order_ ? (*order_)[static_cast<std::size_t>(modelRow)]
                  : static_cast<std::size_t>(modelRow);
}

// Gives -1 for a row that is hidden or that the model has not taken in yet.
int FrameListModel::ModelRow(std::size_t tableRow) const {
    if (tableRow >= static_cast<std::size_t>(rows_)) return -1;
    if (!order_) return static_cast<int>(tableRow);
    if (orderAscending_) {
        const auto at = std::lower_bound(order_->begin(), order_->end(), tableRow);
        return at != order_->end() && *at == tableRow ? static_cast<int>(at - order_->begin()) : -1;
    }
    // A sorted order cannot be searched by halves, so its inverse is built at the first question
    // and kept until the order changes or rows are added. For order_ {4, 1, 3} and five rows it is
    // {-1, 1, -1, 2, 0}.
    if (modelRows_.size() != static_cast<std::size_t>(rows_)) {
        modelRows_.assign(static_cast<std::size_t>(rows_), -1);
        for (std::size_t i = 0; i < order_->size(); ++i) {
            modelRows_[(*order_)[i]] = static_cast<std::int32_t>(i);
        }
    }
    return modelRows_[tableRow];
}

int FrameListModel::RowAtOffset(std::uint64_t offset) const {
    if (!table_) return -1;
    std::size_t row = 0;
    {
        const std::lock_guard<std::mutex> lock(table_->mutex);
        row = table_->table.RowAt(offset);
    }
    // The worker may have appended the found row after the last Refresh(); ModelRow() then answers
    // -1.
    return ModelRow(row);
}

std::uint64_t FrameListModel::HeaderOffset(int modelRow) const {
    const std::lock_guard<std::mutex> lock(table_->mutex);
    return table_->table.HeaderOffset(TableRow(modelRow));
}

FrameRowRole FrameListModel::RowRole(int modelRow) const {
    const std::size_t row = TableRow(modelRow);
    const std::lock_guard<std::mutex> lock(table_->mutex);
    // A row without a role yet is shown plain.
    return row < table_->roles.size() ? table_->roles[row] : FrameRowRole::kPlain;
}

int FrameListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return order_ ? static_cast<int>(order_->size()) : rows_;
}

int FrameListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant FrameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !table_) return {};
    if (role == Qt::TextAlignmentRole) {
        const bool number =
            index.column() == kNumber || index.column() == kTei || index.column() == kCallReference;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole) {
        // RowRole() locks the table itself, which is why the colours are dealt with before the
        // lock below is taken.
        const auto colours = FrameRowColours(RowRole(index.row()), DarkPalette());
        if (!colours) return {};
        return QColorOf(role == Qt::BackgroundRole ? colours->background : colours->foreground);
    }
    // The summary in full when the column cuts it short.
    const bool tip = role == Qt::ToolTipRole && index.column() == kSummary;
    if (role != Qt::DisplayRole && !tip) return {};
    const std::size_t row = TableRow(index.row());
    const std::lock_guard<std::mutex> lock(table_->mutex);
    if (index.column() == kNumber) return table_->table.Number(row);
    if (index.column() == kInterface) {
        if (!interfacesNamed_) return QString();
        return QString::fromStdString(InterfaceName(table_->table.Interface(row)));
    }
    std::string room;
    return ViewTextFromBytes(
        table_->table.Text(row, TextColumn(static_cast<FrameSortKey>(index.column())), room));
}

void FrameListModel::WriteCsv(const WriteBytes& write, std::string_view trace,
                              const std::vector<int>* modelRows) const {
    std::string line = std::string(kFrameRowCsvHeader) + std::string(kNativeLineEnd);
    // The header is written even when there is no table or no row.
    write(line);
    if (!table_) return;
    // Without modelRows all shown rows are written, in the order shown; otherwise the listed ones
    // in the list's order, leaving out numbers that are no model row.
    const int count = modelRows ? static_cast<int>(modelRows->size()) : rowCount();
    std::string rooms[5];  // one for each text of a row
    for (int i = 0; i < count; ++i) {
        const int row = modelRows ? (*modelRows)[static_cast<std::size_t>(i)] : i;
        if (row < 0 || row >= rowCount()) continue;
        const std::size_t at = TableRow(row);
        {
            const std::lock_guard<std::mutex> lock(table_->mutex);
            const FrameTable& table = table_->table;
            // The direction column holds the word and the side, two blanks apart.
            const std::string_view direction = table.Text(at, FrameColumn::kDirection, rooms[0]);
            // "send  A" has its gap at 4 and gives the direction "send" and the side "A"; "send"
            // alone gives an empty side. A text that begins with neither word is taken as the
            // side, with no direction.
            const bool worded = direction.starts_with("send") || direction.starts_with("receive");
            const std::size_t gap = worded ? direction.find("  ") : 0;
            FrameRow shown;
            shown.number = table.Number(at);
            shown.time = table.Text(at, FrameColumn::kTime, rooms[1]);
            shown.direction = worded ? direction.substr(0, gap) : std::string_view();
            shown.side = !worded                         ? direction
                         : gap == std::string_view::npos ? std::string_view()
                                                         : direction.substr(gap + 2);
            if (interfacesNamed_) shown.interface = table.Interface(at);
            shown.tei = table.Text(at, FrameColumn::kTei, rooms[2]);
            shown.callReference = table.Text(at, FrameColumn::kCallReference, rooms[3]);
            shown.summary = table.Text(at, FrameColumn::kSummary, rooms[4]);
            // The line is put together under the lock, since the texts in shown may point into the
            // table or into rooms.
            line =
                FrameRowCsv(shown, trace, AppendWindows1252).Text() + std::string(kNativeLineEnd);
        }
        // Written after the lock is released, so a slow write does not hold up the worker that
        // fills the table.
        write(line);
    }
}

QVariant FrameListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // The titles stand in the order of the column numbers. The macro only marks them for
    // translation; the lookup happens at each call.
    static const char* const kTitles[kColumns] = {
        QT_TRANSLATE_NOOP("FrameListModel", "No."),
        QT_TRANSLATE_NOOP("FrameListModel", "Time"),
        QT_TRANSLATE_NOOP("FrameListModel", "Direction"),
        QT_TRANSLATE_NOOP("FrameListModel", "Interface"),
        QT_TRANSLATE_NOOP("FrameListModel", "TEI"),
        QT_TRANSLATE_NOOP("FrameListModel", "CR"),
        QT_TRANSLATE_NOOP("FrameListModel", "Summary"),
    };
    if (section < 0 || section >= kColumns) return {};
    return QCoreApplication::translate("FrameListModel", kTitles[section]);
}

// Sorting and filtering -------------------------------------------------------------------

void FrameListModel::SetFilter(std::shared_ptr<const DisplayFilter> filter) {
    // An empty filter counts as none, so PassesFilter() need only test for null and clearing twice
    // causes no reset.
    if (filter && filter->IsEmpty()) filter.reset();
    if (!filter && !filter_) return;
    beginResetModel();
    filter_ = std::move(filter);
    // The results belong to the old filter; emptied, they make MatchNewRows() start again at row
    // 0. The sorted rows stay, as a filter does not change their order.
    passes_.clear();
    MatchNewRows();
    Arrange();
    endResetModel();
}

bool FrameListModel::PassesFilter(std::size_t tableRow) const {
    // With a filter set, a row that has not been matched yet counts as hidden.
    return !filter_ || (tableRow < passes_.size() && passes_[tableRow]);
}

void FrameListModel::MatchNewRows() {
    if (!filter_ || !table_) return;
    const std::lock_guard<std::mutex> lock(table_->mutex);
    const auto rows = static_cast<std::size_t>(rows_);
    // Only rows behind those already matched are tested: with 100 results and 130 rows, matching
    // starts at row 100. Arrange() and Refresh() read the results, so this must run before them
    // whenever rows or filter change.
    if (passes_.size() >= rows) return;
    MatchFrameRows(*filter_, table_->table, table_->fields, &table_->problems, passes_.size(),
                   passes_);
    passes_.resize(rows);  // rows the worker added meanwhile are taken in later
}

// The columns sort by the keys of the same names.
static_assert(static_cast<int>(FrameSortKey::kInterface) == FrameListModel::kInterface &&
              static_cast<int>(FrameSortKey::kSummary) == FrameListModel::kSummary);

void FrameListModel::sort(int column, Qt::SortOrder order) {
    // A column outside the list, such as Qt's -1 for no sorting, brings back frame order, whatever
    // direction is asked for.
    const bool known = column >= kNumber && column <= kSummary;
    const FrameSortKey key = known ? static_cast<FrameSortKey>(column) : FrameSortKey::kNumber;
    const bool descending = known && order == Qt::DescendingOrder;
    const bool same = key == sortKey_ && descending == descending_;
    // The same sort again is skipped only when nothing can have changed. After Refresh() has put
    // new rows at the end, sorted_ is empty and the sort is done anew, which moves them into
    // place.
    if (same && (InFrameOrder() || sorted_.size() == std::size_t(rows_))) return;
    beginResetModel();
    if (key != sortKey_ || descending != descending_) sorted_ = {};  // its memory too
    sortKey_ = key;
    descending_ = descending;
    Arrange();
    endResetModel();
}

// Callers wrap this in a model reset, because every model row may come to mean another frame.
void FrameListModel::Arrange() {
    // The earlier order's memory given back before the new one is made: on millions of rows the
    // sort needs that room.
    modelRows_ = {};
    order_.reset();
    orderAscending_ = InFrameOrder();
    // Nothing is hidden or moved, so no order is kept and model rows equal table rows.
    if (!subset_ && !filter_ && InFrameOrder()) return;
    auto order = std::make_unique<std::vector<std::uint32_t>>();
    // A subset is filtered first, so that only the rows to be shown are sorted; sorted_ is neither
    // used nor changed.
    if (subset_) {
        for (const std::uint32_t row : *subset_) {
            if (PassesFilter(row)) order->push_back(row);
        }
        if (!InFrameOrder() && table_) {
            const std::lock_guard<std::mutex> lock(table_->mutex);
            SortFrameRows(table_->table, *order, sortKey_, descending_);
        }
    } else {
        // sorted_ holds all rows regardless of the filter, so a new filter costs one pass and no
        // new sort. A size other than rows_ means it is missing or outdated.
        if (!InFrameOrder() && table_ && sorted_.size() != std::size_t(rows_)) {
            const std::lock_guard<std::mutex> lock(table_->mutex);
            sorted_ = {};
            sorted_ = SortedFrameRows(table_->table, std::size_t(rows_), sortKey_, descending_);
        }
        if (InFrameOrder()) {
            for (int row = 0; row < rows_; ++row) {
                if (PassesFilter(std::size_t(row))) order->push_back(std::uint32_t(row));
            }
        } else if (!filter_) {
            *order = sorted_;
        } else {
            // Picking in sorted order keeps the sort: from {4, 1, 3, 0, 2} with rows 1, 2 and 4
            // passing comes {4, 1, 2}.
            for (const std::uint32_t row : sorted_) {
                if (PassesFilter(row)) order->push_back(row);
            }
        }
    }
    order_ = std::move(order);
}

std::vector<std::uint32_t> FrameListModel::ShownTableRows() const {
    if (!order_) {
        std::vector<std::uint32_t> all(static_cast<std::size_t>(rows_));
        std::iota(all.begin(), all.end(), 0u);
        return all;
    }
    std::vector<std::uint32_t> rows = *order_;
    // The result is in frame order whatever the sort: {4, 1, 3} is returned as {1, 3, 4}. A copy
    // is sorted, so the shown order stays as it is.
    if (!orderAscending_) std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace linkscribe
