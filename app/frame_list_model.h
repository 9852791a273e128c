#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/frame_list_feed.h"
#include "calls/display_filter.h"
#include "calls/frame_order.h"
#include "qt/atomic_file.h"

namespace linkscribe {

// JSON and CSV in UTF-8: a byte above 127 as the character Windows-1252 shows for it.
void AppendWindows1252(std::string& out, unsigned char byte);

// The list of frames as a table view shows it: a model over a table of frames, all of its
// rows or a chosen subset (the frames of one call), those a display filter passes, in frame
// order or sorted by a column. The shown rows are an index of row numbers over the table, no
// copy of it. Rows the table gains come in through Refresh(), in one insertion however many
// there are (behind the others while the list is sorted; the next sort puts them in place).
// Rows are coloured by their role, in colours that suit the palette, light or dark.
class FrameListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        kNumber,
        kTime,
        kDirection,
        kInterface,
        kTei,
        kCallReference,
        kSummary,
        kColumns
    };

    using QAbstractTableModel::QAbstractTableModel;

    // Shows all rows of table (none when null).
    void SetTable(std::shared_ptr<const SharedFrameTable> table);
    // Whether the trace names card and port, which the interface column then shows.
    void SetInterfacesNamed(bool named);
    bool InterfacesNamed() const { return interfacesNamed_; }
    const std::shared_ptr<const SharedFrameTable>& Table() const { return table_; }
    // Takes in the rows the table has gained; a subset stays as it is.
    void Refresh();
    // Only these rows of the table, ascending; ShowAll() for all of them again.
    void ShowOnly(std::vector<std::uint32_t> tableRows);
    void ShowAll();
    // Only the rows filter passes; null or empty for all of them.
    void SetFilter(std::shared_ptr<const DisplayFilter> filter);
    const std::shared_ptr<const DisplayFilter>& Filter() const { return filter_; }
    // Whether the filter passes the table row (true without a filter).
    bool PassesFilter(std::size_t tableRow) const;
    // Sorted by a column: No. ascending is frame order. Other columns keep frame order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The shown table rows in frame order; every row of the table when all are shown.
    std::vector<std::uint32_t> ShownTableRows() const;

    // The table row of a model row, and the model row of a table row (-1 when not shown).
    std::size_t TableRow(int modelRow) const;
    int ModelRow(std::size_t tableRow) const;
    // The model row of the frame whose block holds offset in the decoded text, -1 when no
    // shown frame does.
    int RowAtOffset(std::uint64_t offset) const;
    std::uint64_t HeaderOffset(int modelRow) const;
    // What the row's colours show.
    FrameRowRole RowRole(int modelRow) const;
    // The rows shown, in the order shown (sorted, filtered, one call's), as CSV with a header
    // line; the records name the trace as given. Only the given model rows, when there are.
    void WriteCsv(const WriteBytes& write, std::string_view trace,
                  const std::vector<int>* modelRows = nullptr) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    // The shown rows anew, from subset, filter and sort; within a model reset.
    void Arrange();
    // The filter's verdicts for the rows taken in that have none yet.
    void MatchNewRows();
    bool InFrameOrder() const { return sortKey_ == FrameSortKey::kNumber && !descending_; }

    std::shared_ptr<const SharedFrameTable> table_;
    int rows_ = 0;  // of the table, as far as taken in
    std::unique_ptr<std::vector<std::uint32_t>> subset_;
    bool interfacesNamed_ = false;
    std::shared_ptr<const DisplayFilter> filter_;
    std::vector<bool> passes_;  // the filter's verdict for each row taken in
    FrameSortKey sortKey_ = FrameSortKey::kNumber;
    bool descending_ = false;
    std::vector<std::uint32_t> sorted_;  // every row taken in, sorted; empty when stale
    // The shown table rows in the shown order; null when every row is shown in frame order.
    std::unique_ptr<std::vector<std::uint32_t>> order_;
    bool orderAscending_ = true;
    mutable std::vector<std::int32_t> modelRows_;  // of each table row, once a sort asks
};

}  // namespace linkscribe
