#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "calls/call_overview.h"
#include "calls/call_store.h"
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
    // Frames as their texts, one behind the other, and where each one's are.
    struct Batch {
        struct Span {
            std::uint32_t at = 0;
            std::uint32_t length = 0;
        };
        struct Frame {
            std::int32_t number = 0;
            std::uint8_t card = 0;
            std::uint8_t port = 0;
            Span time;
            Span direction;
            std::uint32_t firstField = 0;  // in fields: name and text, a pair a field
            std::uint32_t fieldCount = 0;
        };
        std::string bytes;
        std::vector<Frame> frames;
        std::vector<Span> fields;

        Span Add(std::string_view text);
        std::string_view Text(Span span) const { return {bytes.data() + span.at, span.length}; }
    };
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
    FrameSummary summary_;   // the thread's, reused frame after frame
    std::thread thread_;
};

}  // namespace linkscribe
