#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "calls/call_overview.h"
#include "calls/call_store.h"
#include "calls/copied_facts.h"
#include "common/bounded_queue.h"
#include "common/buffer_pool.h"
#include "conversion/frame_record.h"

namespace linkscribe {

// The call overview built on a thread of its own, and its calls packed on another: the thread
// that reports the frames only reads the facts of those the overview reads and copies them, in
// batches, and goes on; the overview's thread hands each call it is done with on to the packing
// thread, in batches too. Bounded queues keep the copies few if either falls behind.
class BackgroundCallOverview : public FrameObserver {
  public:
    explicit BackgroundCallOverview(OverviewOptions options = {});
    ~BackgroundCallOverview() override;  // stops the threads; their calls are dropped
    BackgroundCallOverview(const BackgroundCallOverview&) = delete;
    BackgroundCallOverview& operator=(const BackgroundCallOverview&) = delete;

    void FrameDecoded(const FrameRecord& frame) override;
    // After the last frame: waits until every frame is taken in and every call packed, and
    // gives the calls.
    CallStore Finish();

  private:
    static constexpr std::size_t kBatchFrames = 1024;
    static constexpr std::size_t kQueuedBatches = 16;
    static constexpr std::size_t kBatchCalls = 128;
    static constexpr std::size_t kQueuedCallBatches = 4;

    // Calls handed on to the packing thread.
    using CallBatch = std::vector<Call>;
    // Where the overview hands its calls: into batches for the packing thread; the
    // interfaces, which come only at the end, are kept until the calls are packed.
    class Handing : public CallSink {
      public:
        explicit Handing(BackgroundCallOverview& owner) : owner_(owner) {}
        void CallWritten(const Call& call) override;
        void CallHandedOver(Call&& call) override;
        void InterfaceWritten(const InterfaceReport& report) override;
        void HandOn();  // the filling batch to the packing thread

      private:
        BackgroundCallOverview& owner_;
        std::unique_ptr<CallBatch> current_;
    };

    void HandOn();  // the filling batch of frames to the overview's thread
    void Run();     // the overview's thread
    void Pack();    // the packing thread

    // The packing thread's side.
    CallStore calls_;  // the packing thread's until it is finished
    BufferPool<CallBatch> callBatches_{kQueuedCallBatches};
    BoundedQueue<std::unique_ptr<CallBatch>> packing_{kQueuedCallBatches};
    std::vector<InterfaceReport> interfaces_;
    // The overview's side.
    Handing handing_{*this};
    CallOverview overview_;  // the overview's thread's until it is finished
    BufferPool<CopiedFacts> batches_;
    BoundedQueue<std::unique_ptr<CopiedFacts>> queue_{kQueuedBatches};
    std::unique_ptr<CopiedFacts> current_;  // the telling thread's
    std::thread packer_;
    std::thread thread_;
};

}  // namespace linkscribe
