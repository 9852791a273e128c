#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "calls/call_overview.h"
#include "calls/call_store.h"
#include "calls/copied_frames.h"
#include "common/bounded_queue.h"
#include "common/buffer_pool.h"
#include "conversion/frame_record.h"

namespace linkscribe {

// The call overview built on a thread of its own: the thread that reports the frames only
// copies the fields of those the overview reads, in batches, and goes on.
// A bounded queue keeps the copies few if the overview falls behind.
class BackgroundCallOverview : public FrameObserver {
  public:
    explicit BackgroundCallOverview(OverviewOptions options = {});
    ~BackgroundCallOverview() override;  // stops the thread; its calls are dropped
    BackgroundCallOverview(const BackgroundCallOverview&) = delete;
    BackgroundCallOverview& operator=(const BackgroundCallOverview&) = delete;

    void FrameDecoded(const FrameRecord& frame) override;
    // After the last frame: waits until every frame is taken in, and gives the calls.
    CallStore Finish();

  private:
    using Batch = CopiedFrames;
    static constexpr std::size_t kBatchFrames = 1024;
    static constexpr std::size_t kQueuedBatches = 16;

    void HandOn();  // the filling batch to the queue
    void Run();
    void TakeIn(const Batch& batch);

    BufferPool<Batch> batches_;  // taken in, for reuse
    std::unique_ptr<Batch> current_;
    BoundedQueue<std::unique_ptr<Batch>> queue_{kQueuedBatches};
    CallStore calls_;        // the thread's until it is finished
    CallOverview overview_;  // the same
    std::thread thread_;
};

}  // namespace linkscribe
