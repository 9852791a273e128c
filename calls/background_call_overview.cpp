/*
 * Passes decoded frames through two worker threads into a finished CallStore. FrameDecoded gathers
 * facts in a batch on the caller's thread, Run feeds full batches to the overview, and Handing
 * collects the resulting calls for Pack to store. Batches are recycled through pools with their
 * old contents, so whoever takes one clears it first. Finish ends the stages in the order the data
 * flows, because each can still produce work for the next.
 */
#include "calls/background_call_overview.h"

namespace linkscribe {

void BackgroundCallOverview::Handing::CallWritten(const Call& call) {
    CallHandedOver(Call(call));
}

void BackgroundCallOverview::Handing::CallHandedOver(Call&& call) {
    if (!current_) {
        current_ = owner_.callBatches_.Take();
        // The calls packed let go here, where they were made: each thread's memory serves it
        // again (the allocator's caches are the thread's own).
        current_->clear();
        current_->reserve(kBatchCalls);
    }
    current_->push_back(std::move(call));
    if (current_->size() >= kBatchCalls) HandOn();
}

// Kept aside because calls_ belongs to the packing thread until Finish has joined it.
void BackgroundCallOverview::Handing::InterfaceWritten(const InterfaceReport& report) {
    owner_.interfaces_.push_back(report);
}

void BackgroundCallOverview::Handing::HandOn() {
    if (current_ && !current_->empty()) owner_.packing_.Push(std::move(current_));
    current_.reset();
}

// The members' declaration order starts both threads last, after the queues and pools they use.
BackgroundCallOverview::BackgroundCallOverview(OverviewOptions options)
    : overview_(handing_, options),
      current_(batches_.Take()),
      packer_([this] { Pack(); }),
      thread_([this] { Run(); }) {}

BackgroundCallOverview::~BackgroundCallOverview() {
    // Both queues first: the overview's thread may wait to hand calls on.
    queue_.Cancel();
    packing_.Cancel();
    if (thread_.joinable()) thread_.join();
    if (packer_.joinable()) packer_.join();
}

void BackgroundCallOverview::FrameDecoded(const FrameRecord& frame) {
    if (!CallOverview::TakesIn(frame)) return;  // not worth a copy
    current_->Add(ReadFrameFacts(frame));
    if (current_->Size() >= kBatchFrames) HandOn();
}

void BackgroundCallOverview::HandOn() {
    if (current_->Empty()) return;
    queue_.Push(std::exchange(current_, batches_.Take()));
    current_->Clear();
}

CallStore BackgroundCallOverview::Finish() {
    HandOn();
    queue_.Close();
    thread_.join();
    overview_.Finish();
    // Sends the part-filled batch: of 300 calls, two batches of 128 have gone and 44 remain.
    handing_.HandOn();
    packing_.Close();
    packer_.join();
    for (const InterfaceReport& report : interfaces_) calls_.InterfaceWritten(report);
    interfaces_.clear();
    return std::move(calls_);
}

void BackgroundCallOverview::Run() {
    while (std::optional<std::unique_ptr<CopiedFacts>> batch = queue_.Pop()) {
        (*batch)->ForEach([this](const FrameFacts& facts) { overview_.Take(facts); });
        batches_.Give(std::move(*batch));
    }
}

void BackgroundCallOverview::Pack() {
    while (std::optional<std::unique_ptr<CallBatch>> batch = packing_.Pop()) {
        for (const Call& call : **batch) calls_.CallWritten(call);
        callBatches_.Give(std::move(*batch));
    }
}

}  // namespace linkscribe
