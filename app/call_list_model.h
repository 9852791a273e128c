#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "calls/call_overview.h"
#include "calls/display_filter.h"

namespace linkscribe {

// The calls of the decoded trace as a table view shows them, behind a first row that stands
// for all frames. A SETUP on the broadcast TEI that terminals answered is shown with the calls
// of the terminals, as the text overview does. A display filter shows the calls that have a
// frame it passes, or whose own facts it passes; each keeps its number.
class CallListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        kCall,
        kTime,
        kTei,
        kCallReference,
        kNumbers,
        kMessages,
        kCause,
        kCharging,
        kColumns
    };

    using QAbstractTableModel::QAbstractTableModel;

    void SetCalls(std::vector<Call> calls);
    // The call of a row, null for the first row (all frames).
    const Call* CallOf(int row) const;
    // The row of a call of this model, 0 when it is not shown; its number (from 1), 0 for none.
    int RowOf(const Call* call) const;
    int NumberOf(const Call* call) const;
    // Only the calls filter passes, by their facts or by a frame for which passesFrame (given
    // a frame number) is true; null for all calls.
    void SetFilter(const DisplayFilter* filter,
                   const std::function<bool(std::int32_t frame)>& passesFrame);
    // Calls in all and shown.
    int CallCount() const { return static_cast<int>(calls_.size()); }
    int ShownCallCount() const { return rowCount() - 1; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    // The number a call is known by: its place among all calls, from 1.
    int CallNumber(int row) const;

    std::vector<Call> calls_;
    std::vector<std::uint32_t> shown_;  // the shown calls' indices; all when not filtered
    bool filtered_ = false;
};

}  // namespace linkscribe
