#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "calls/call_overview.h"

namespace linkscribe {

// The calls of the decoded trace as a table view shows them, behind a first row that stands
// for all frames. A SETUP on the broadcast TEI that terminals answered is shown with the calls
// of the terminals, as the text overview does.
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

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<Call> calls_;
};

}  // namespace linkscribe
