/*
 * Moves decoded frames in batches to a packer thread, which fills the shared table and feeds the
 * call overview. FrameDecoded() gathers frames in current_, HandOn() queues the batch, and Pack()
 * takes it in and returns it to batches_ for reuse. Begin() starts a run, and TakeCalls() or
 * Stop() ends it.
 */
#include "app/frame_list_feed.h"

namespace linkscribe {

void SharedFrameTable::MarkProblems(const std::vector<ProblemKindSet>& byFrame) {
    const std::lock_guard<std::mutex> lock(mutex);
    problems = RowProblemKinds(table, byFrame);
    for (std::size_t row = 0; row < problems.size() && row < roles.size(); ++row) {
        if (problems[row] != 0)
            roles[row] = FrameRowRoleOf({.side = {}, .message = {}, .cause = {}, .problem = true});
    }
}

FrameListFeed::~FrameListFeed() {
    Stop();
}

void FrameListFeed::Stop() {
    // Pack() runs until Pop() yields nothing, so the queue is cancelled before the join waits for
    // it.
    if (queue_) queue_->Cancel();
    if (packer_.joinable()) packer_.join();
}

void FrameListFeed::Begin(OverviewOptions options) {
    Stop();  // before the overview it feeds goes
    table_ = std::make_shared<SharedFrameTable>();
    calls_ = std::make_unique<BackgroundCallOverview>(options);
    current_ = batches_.Take();
    current_->Clear();
    queue_ = std::make_unique<Queue>(kQueuedBatches);
    packer_ = std::thread([this] { Pack(); });
}

void FrameListFeed::FrameDecoded(const FrameRecord& frame) {
    current_->Add(frame);
    if (current_->Size() >= kBatchFrames) HandOn();
}

void FrameListFeed::HandOn() {
    queue_->Push(std::exchange(current_, batches_.Take()));
    current_->Clear();
}

CallStore FrameListFeed::TakeCalls() {
    // The last batch may be short of kBatchFrames and must be handed on before the queue closes;
    // Finish() waits until the packer no longer feeds calls_.
    if (!current_->Empty()) HandOn();
    queue_->Close();
    packer_.join();
    return calls_->Finish();
}

void FrameListFeed::Pack() {
    while (std::optional<std::unique_ptr<CopiedFrames>> batch = queue_->Pop()) {
        TakeIn(**batch);
        batches_.Give(std::move(*batch));
    }
}

void FrameListFeed::TakeIn(const CopiedFrames& batch) {
    {
        // The three lists grow under one lock, so a row number means the same frame in each.
        const std::lock_guard<std::mutex> lock(table_->mutex);
        batch.ForEach([this](const FrameRecord& frame) {
            table_->table.Append(frame);
            table_->fields.Append(*frame.summary);
            table_->roles.push_back(FrameRowRoleOf({.side = frame.Side(),
                                                    .message = frame.Field("message"),
                                                    .cause = frame.Field("cause"),
                                                    .problem = false}));
        });
    }
    batch.ForEach([this](const FrameRecord& frame) { calls_->FrameDecoded(frame); });
}

}  // namespace linkscribe
