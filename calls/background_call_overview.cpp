#include "calls/background_call_overview.h"

namespace linkscribe {

BackgroundCallOverview::BackgroundCallOverview(OverviewOptions options)
    : current_(batches_.Take()), overview_(calls_, options), thread_([this] { Run(); }) {}

BackgroundCallOverview::~BackgroundCallOverview() {
    queue_.Cancel();
    if (thread_.joinable()) thread_.join();
}

void BackgroundCallOverview::FrameDecoded(const FrameRecord& frame) {
    if (!CallOverview::TakesIn(frame)) return;  // not worth a copy
    current_->Add(frame);
    if (current_->Size() >= kBatchFrames) HandOn();
}

void BackgroundCallOverview::HandOn() {
    queue_.Push(std::exchange(current_, batches_.Take()));
    current_->Clear();
}

CallStore BackgroundCallOverview::Finish() {
    if (!current_->Empty()) HandOn();
    queue_.Close();
    thread_.join();
    overview_.Finish();
    return std::move(calls_);
}

void BackgroundCallOverview::Run() {
    while (std::optional<std::unique_ptr<Batch>> batch = queue_.Pop()) {
        TakeIn(**batch);
        batches_.Give(std::move(*batch));
    }
}

void BackgroundCallOverview::TakeIn(const Batch& batch) {
    batch.ForEach([this](const FrameRecord& record) { overview_.FrameDecoded(record); });
}

}  // namespace linkscribe
