#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "calls/background_call_overview.h"
#include "calls/copied_frames.h"
#include "calls/filter_subjects.h"
#include "calls/frame_fields.h"
#include "calls/frame_table.h"
#include "common/bounded_queue.h"
#include "common/buffer_pool.h"
#include "conversion/frame_record.h"
#include "text/frame_row_colours.h"

namespace linkscribe {

// A table of frames that a thread fills while the GUI thread reads the rows it has been told
// of; either side holds the lock for one batch of rows or one read.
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
// call overview. The worker only copies each frame into a batch; a thread of the feed's own
// packs the batches into a fresh table and hands their frames on to a fresh overview (built on
// a thread of its own). Begin() on the GUI thread before the conversion starts; the calls are
// taken once, after its worker has ended, when the table is complete too.
class FrameListFeed : public FrameObserver {
  public:
    FrameListFeed() { Begin(); }
    ~FrameListFeed() override;
    FrameListFeed(const FrameListFeed&) = delete;
    FrameListFeed& operator=(const FrameListFeed&) = delete;

    void Begin(OverviewOptions options = {});
    void FrameDecoded(const FrameRecord& frame) override;

    const std::shared_ptr<SharedFrameTable>& Table() const { return table_; }
    CallStore TakeCalls();

  private:
    static constexpr std::size_t kBatchFrames = 1024;
    static constexpr std::size_t kQueuedBatches = 8;
    using Queue = BoundedQueue<std::unique_ptr<CopiedFrames>>;

    void Stop();    // the packing thread, whatever it has not packed dropped
    void HandOn();  // the filling batch to the packing thread
    void Pack();    // the packing thread's loop
    void TakeIn(const CopiedFrames& batch);

    std::shared_ptr<SharedFrameTable> table_;
    std::unique_ptr<BackgroundCallOverview> calls_;
    BufferPool<CopiedFrames> batches_;
    std::unique_ptr<CopiedFrames> current_;
    std::unique_ptr<Queue> queue_;
    std::thread packer_;
};

}  // namespace linkscribe
