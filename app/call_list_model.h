#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "calls/call_store.h"
#include "calls/display_filter.h"
#include "qt/atomic_file.h"

namespace linkscribe {

// The calls of the decoded trace as a table view shows them, behind a first row that stands
// for all frames and a row for each interface that had events or problems, in the order
// the overview wrote them (as each ended). A SETUP on the broadcast TEI that terminals
// answered is shown with the calls of the terminals, as the text overview does. A display
// filter shows the calls that have a frame it passes or whose own facts it passes, and the
// interfaces likewise; each call keeps its number.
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
    // Where an interface or call row's entry stands among all interfaces or all calls (shown
    // or not); nullopt for the first row. The row that shows an entry, 0 when none does.
    std::optional<std::size_t> IndexOf(int row) const;
    int RowOf(RowKind kind, std::size_t index) const;
    // The frames a row stands for, ascending: a call's messages and the frames its problems
    // name, an interface's events and problems; nothing for the first row (all frames).
    std::vector<std::int32_t> FramesOf(int row) const;
    // Only the interfaces and calls filter passes, by their facts or by a frame of theirs
    // (FramesOf) for which passesFrame (given a frame number) is true; null for all of them.
    void SetFilter(const DisplayFilter* filter,
                   const std::function<bool(std::int32_t frame)>& passesFrame);
    // Calls in all and shown.
    int CallCount() const { return static_cast<int>(calls_.Size()); }
    int ShownCallCount() const { return static_cast<int>(ShownCalls()); }
    // The interfaces and calls shown, in the list's order, as CSV with a header line, the
    // records naming the trace. Only the given rows' interfaces and calls, when there are.
    void WriteCsv(const WriteBytes& write, std::string_view trace,
                  const std::vector<int>* rows = nullptr) const;
    // An interface's or call's facts as --calls writes them, a line each; empty for the first
    // row.
    QString OverviewText(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::size_t ShownInterfaces() const {
        return filtered_ ? shownInterfaces_.size() : calls_.Interfaces().size();
    }
    std::size_t ShownCalls() const { return filtered_ ? shownCalls_.size() : calls_.Size(); }
    const InterfaceReport& InterfaceAt(std::size_t index) const {
        return calls_.Interfaces()[index];
    }
    // The call of index in the store, unpacked.
    const Call& CallAt(std::size_t index) const;
    static std::vector<std::int32_t> FramesOf(const InterfaceReport& report);
    static std::vector<std::int32_t> FramesOf(const Call& call);

    CallStore calls_;
    bool interfacesNamed_ = false;
    // The shown interfaces' and calls' indices, ascending; all when not filtered.
    bool filtered_ = false;
    std::vector<std::uint32_t> shownInterfaces_;
    std::vector<std::uint32_t> shownCalls_;
    // The call unpacked last: a view asks for a row's cells one after the other.
    mutable std::optional<std::size_t> cachedIndex_;
    mutable Call cached_;
};

}  // namespace linkscribe
