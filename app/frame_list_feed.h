#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "calls/background_call_overview.h"
#include "calls/filter_subjects.h"
#include "calls/frame_fields.h"
#include "calls/frame_table.h"
#include "conversion/frame_record.h"
#include "text/frame_row_colours.h"

namespace linkscribe {

// A table of frames that a conversion's worker fills while the GUI thread reads the rows it
// has been told of; either side holds the lock for one row or one read.
struct SharedFrameTable {
    mutable std::mutex mutex;
    FrameTable table;
    FrameFieldTable fields;  // row by row with the table
    // The colour role of each row, from its frame's fields; a row a problem names is marked
    // kProblem, and the kinds of its problems are kept, once the calls are known.
    std::deque<FrameRowRole> roles;
    std::vector<ProblemKindSet> problems;  // by row; empty until then

    // Marks the rows the problems of calls and interfaces name (their kinds by frame number).
    void MarkProblems(const std::vector<ProblemKindSet>& byFrame);

    std::size_t Size() const {
        const std::lock_guard<std::mutex> lock(mutex);
        return table.Size();
    }
};

// What a conversion's worker tells of the frames it decodes, for the list of frames and the
// call overview: a row in a fresh table and the frame in a fresh overview (built on a thread
// of its own). Begin() on the GUI thread before the conversion starts; the calls are taken
// once, after its worker has ended.
class FrameListFeed : public FrameObserver {
  public:
    FrameListFeed() { Begin(); }
    void Begin(OverviewOptions options = {});
    void FrameDecoded(const FrameRecord& frame) override;

    const std::shared_ptr<SharedFrameTable>& Table() const { return table_; }
    CallStore TakeCalls() { return calls_->Finish(); }

  private:
    std::shared_ptr<SharedFrameTable> table_;
    std::unique_ptr<BackgroundCallOverview> calls_;
};

}  // namespace linkscribe
