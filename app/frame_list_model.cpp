#include "app/frame_list_model.h"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <climits>

#include "app/qt_colour.h"
#include "app/view_text.h"

namespace linkscribe {

namespace {
// A view addresses rows as int: a table beyond that shows its first INT_MAX rows.
int RowsOf(const SharedFrameTable* table) {
    if (table == nullptr) return 0;
    return static_cast<int>(std::min<std::size_t>(table->Size(), INT_MAX));
}

// Asked at every paint, so a switch to a dark desktop shows at once.
bool DarkPalette() {
    const QPalette palette = QGuiApplication::palette();
    return IsDarkPalette(RgbOf(palette.color(QPalette::Base)),
                         RgbOf(palette.color(QPalette::Text)));
}
}  // namespace

void FrameListModel::SetTable(std::shared_ptr<const SharedFrameTable> table) {
    beginResetModel();
    table_ = std::move(table);
    rows_ = RowsOf(table_.get());
    subset_.reset();
    endResetModel();
}

void FrameListModel::Refresh() {
    const int rows = RowsOf(table_.get());
    if (rows <= rows_) return;
    if (subset_) {
        rows_ = rows;
        return;
    }
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
}

void FrameListModel::ShowOnly(std::vector<std::uint32_t> tableRows) {
    beginResetModel();
    std::sort(tableRows.begin(), tableRows.end());
    tableRows.erase(std::unique(tableRows.begin(), tableRows.end()), tableRows.end());
    std::erase_if(tableRows, [this](std::uint32_t row) { return row >= std::uint32_t(rows_); });
    subset_ = std::make_unique<std::vector<std::uint32_t>>(std::move(tableRows));
    endResetModel();
}

void FrameListModel::ShowAll() {
    if (!subset_) return;
    beginResetModel();
    subset_.reset();
    endResetModel();
}

std::size_t FrameListModel::TableRow(int modelRow) const {
    return subset_ ? (*subset_)[static_cast<std::size_t>(modelRow)]
                   : static_cast<std::size_t>(modelRow);
}

int FrameListModel::ModelRow(std::size_t tableRow) const {
    if (tableRow >= static_cast<std::size_t>(rows_)) return -1;
    if (!subset_) return static_cast<int>(tableRow);
    const auto at = std::lower_bound(subset_->begin(), subset_->end(), tableRow);
    return at != subset_->end() && *at == tableRow ? static_cast<int>(at - subset_->begin()) : -1;
}

int FrameListModel::RowAtOffset(std::uint64_t offset) const {
    if (!table_) return -1;
    std::size_t row = 0;
    {
        const std::lock_guard<std::mutex> lock(table_->mutex);
        row = table_->table.RowAt(offset);
    }
    return ModelRow(row);
}

std::uint64_t FrameListModel::HeaderOffset(int modelRow) const {
    const std::lock_guard<std::mutex> lock(table_->mutex);
    return table_->table.HeaderOffset(TableRow(modelRow));
}

FrameRowRole FrameListModel::RowRole(int modelRow) const {
    const std::size_t row = TableRow(modelRow);
    const std::lock_guard<std::mutex> lock(table_->mutex);
    return row < table_->roles.size() ? table_->roles[row] : FrameRowRole::kPlain;
}

int FrameListModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return subset_ ? static_cast<int>(subset_->size()) : rows_;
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
    return ViewTextFromBytes(
        table_->table.Text(row, static_cast<FrameColumn>(index.column() - kTime)));
}

QVariant FrameListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const kTitles[kColumns] = {
        QT_TRANSLATE_NOOP("FrameListModel", "No."),
        QT_TRANSLATE_NOOP("FrameListModel", "Time"),
        QT_TRANSLATE_NOOP("FrameListModel", "Direction"),
        QT_TRANSLATE_NOOP("FrameListModel", "TEI"),
        QT_TRANSLATE_NOOP("FrameListModel", "CR"),
        QT_TRANSLATE_NOOP("FrameListModel", "Summary"),
    };
    if (section < 0 || section >= kColumns) return {};
    return QCoreApplication::translate("FrameListModel", kTitles[section]);
}

}  // namespace linkscribe
