#include "app/frame_list_model.h"

#include <QColor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <climits>

#include "app/qt_colour.h"
#include "app/view_text.h"
#include "calls/frame_list.h"
#include "common/byte_sink.h"
#include "text/windows_1252.h"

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

// The table's text of a column beside the number and the interface.
FrameColumn TableColumn(int column) {
    switch (column) {
        case FrameListModel::kTime:
            return FrameColumn::kTime;
        case FrameListModel::kDirection:
            return FrameColumn::kDirection;
        case FrameListModel::kTei:
            return FrameColumn::kTei;
        case FrameListModel::kCallReference:
            return FrameColumn::kCallReference;
        default:
            return FrameColumn::kSummary;
    }
}

}  // namespace

void AppendWindows1252(std::string& out, unsigned char byte) {
    AppendUtf8(out, Cp1252ToUnicode(byte));
}

void FrameListModel::SetTable(std::shared_ptr<const SharedFrameTable> table) {
    beginResetModel();
    table_ = std::move(table);
    rows_ = RowsOf(table_.get());
    subset_.reset();
    endResetModel();
}

void FrameListModel::SetInterfacesNamed(bool named) {
    if (named == interfacesNamed_) return;
    interfacesNamed_ = named;
    if (rowCount() > 0) emit dataChanged(index(0, kInterface), index(rowCount() - 1, kInterface));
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
    if (index.column() == kInterface) {
        if (!interfacesNamed_) return QString();
        return QString::fromStdString(InterfaceName(table_->table.Interface(row)));
    }
    return ViewTextFromBytes(table_->table.Text(row, TableColumn(index.column())));
}

void FrameListModel::WriteCsv(const WriteBytes& write, std::string_view trace) const {
    std::string line = std::string(kFrameRowCsvHeader) + std::string(kNativeLineEnd);
    write(line);
    if (!table_) return;
    for (int row = 0; row < rowCount(); ++row) {
        const std::size_t at = TableRow(row);
        {
            const std::lock_guard<std::mutex> lock(table_->mutex);
            const FrameTable& table = table_->table;
            // The direction column holds the word and the side, two blanks apart.
            const std::string_view direction = table.Text(at, FrameColumn::kDirection);
            const bool worded = direction.starts_with("send") || direction.starts_with("receive");
            const std::size_t gap = worded ? direction.find("  ") : 0;
            FrameRow shown;
            shown.number = table.Number(at);
            shown.time = table.Text(at, FrameColumn::kTime);
            shown.direction = worded ? direction.substr(0, gap) : std::string_view();
            shown.side = !worded                         ? direction
                         : gap == std::string_view::npos ? std::string_view()
                                                         : direction.substr(gap + 2);
            if (interfacesNamed_) shown.interface = table.Interface(at);
            shown.tei = table.Text(at, FrameColumn::kTei);
            shown.callReference = table.Text(at, FrameColumn::kCallReference);
            shown.summary = table.Text(at, FrameColumn::kSummary);
            line =
                FrameRowCsv(shown, trace, AppendWindows1252).Text() + std::string(kNativeLineEnd);
        }
        write(line);
    }
}

QVariant FrameListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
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

}  // namespace linkscribe
