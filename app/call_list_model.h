#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "calls/call_store.h"
#include "qt/atomic_file.h"

namespace linkscribe {

// The calls of the decoded trace as a table view shows them, behind a first row that stands
// for all frames and a row for each interface that had events or problems, in the order
// the overview wrote them (as each ended). A SETUP on the broadcast TEI that terminals
// answered is shown with the calls of the terminals, as the text overview does.
class CallListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column {
        kCall,
        kTime,
        kInterface,
        kTei,
        kCallReference,
        kNumbers,
        kOutcome,
        kTiming,
        kMessages,
        kCause,
        kCharging,
        kProblems,
        kColumns
    };
    enum class RowKind { kAllFrames, kInterface, kCall };

    using QAbstractTableModel::QAbstractTableModel;

    void SetCalls(CallStore calls, bool interfacesNamed);
    bool InterfacesNamed() const { return interfacesNamed_; }

    RowKind KindOf(int row) const;
    // The call of a call row.
    std::optional<Call> CallOf(int row) const;
    // The frames a row stands for, ascending: a call's messages, an interface's events and
    // problems; nothing for the first row (all frames).
    std::vector<std::int32_t> FramesOf(int row) const;
    // The calls and interfaces as CSV with a header line, the records naming the trace.
    void WriteCsv(const WriteBytes& write, std::string_view trace) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const Call& Cached(int row) const;
    int InterfaceRows() const { return static_cast<int>(calls_.Interfaces().size()); }

    CallStore calls_;
    bool interfacesNamed_ = false;
    // The call unpacked last: a view asks for a row's cells one after the other.
    mutable int cachedRow_ = -1;
    mutable Call cached_;
};

}  // namespace linkscribe
