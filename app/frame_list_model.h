#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/frame_list_feed.h"

namespace linkscribe {

// The list of frames as a table view shows it: a model over a table of frames, all of its
// rows or a chosen subset (the frames of one call). Rows the table gains come in through
// Refresh(), in one insertion however many there are. Rows are coloured by their role, in
// colours that suit the palette, light or dark.
class FrameListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { kNumber, kTime, kDirection, kTei, kCallReference, kSummary, kColumns };

    using QAbstractTableModel::QAbstractTableModel;

    // Shows all rows of table (none when null).
    void SetTable(std::shared_ptr<const SharedFrameTable> table);
    const std::shared_ptr<const SharedFrameTable>& Table() const { return table_; }
    // Takes in the rows the table has gained; a subset stays as it is.
    void Refresh();
    // Only these rows of the table, ascending; ShowAll() for all of them again.
    void ShowOnly(std::vector<std::uint32_t> tableRows);
    void ShowAll();

    // The table row of a model row, and the model row of a table row (-1 when not shown).
    std::size_t TableRow(int modelRow) const;
    int ModelRow(std::size_t tableRow) const;
    // The model row of the frame whose block holds offset in the decoded text, -1 when no
    // shown frame does.
    int RowAtOffset(std::uint64_t offset) const;
    std::uint64_t HeaderOffset(int modelRow) const;
    // What the row's colours show.
    FrameRowRole RowRole(int modelRow) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::shared_ptr<const SharedFrameTable> table_;
    int rows_ = 0;  // of the table, as far as taken in
    std::unique_ptr<std::vector<std::uint32_t>> subset_;
};

}  // namespace linkscribe
