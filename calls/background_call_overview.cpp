#include "calls/background_call_overview.h"

namespace linkscribe {

BackgroundCallOverview::Batch::Span BackgroundCallOverview::Batch::Add(std::string_view text) {
    const Span span{static_cast<std::uint32_t>(bytes.size()),
                    static_cast<std::uint32_t>(text.size())};
    bytes.append(text);
    return span;
}

BackgroundCallOverview::BackgroundCallOverview(OverviewOptions options)
    : current_(batches_.Take()), overview_(calls_, options), thread_([this] { Run(); }) {}

BackgroundCallOverview::~BackgroundCallOverview() {
    queue_.Cancel();
    if (thread_.joinable()) thread_.join();
}

void BackgroundCallOverview::FrameDecoded(const FrameRecord& frame) {
    if (!CallOverview::TakesIn(frame)) return;  // not worth a copy
    Batch& batch = *current_;
    Batch::Frame copy;
    copy.number = frame.number;
    copy.card = static_cast<std::uint8_t>(frame.cardNumber);
    copy.port = static_cast<std::uint8_t>(frame.portNumber);
    copy.time = batch.Add(frame.timeText);
    copy.direction = batch.Add(frame.directionWord);
    copy.firstField = static_cast<std::uint32_t>(batch.fields.size());
    copy.fieldCount = static_cast<std::uint32_t>(frame.summary->Fields.size());
    for (const auto& [name, text] : frame.summary->Fields) {
        batch.fields.push_back(batch.Add(name));
        batch.fields.push_back(batch.Add(text));
    }
    batch.frames.push_back(copy);
    if (batch.frames.size() >= kBatchFrames) HandOn();
}

void BackgroundCallOverview::HandOn() {
    queue_.Push(std::exchange(current_, batches_.Take()));
    current_->bytes.clear();
    current_->frames.clear();
    current_->fields.clear();
}

CallStore BackgroundCallOverview::Finish() {
    if (!current_->frames.empty()) HandOn();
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
    FrameRecord record;
    record.summary = &summary_;
    for (const Batch::Frame& frame : batch.frames) {
        // The strings keep their room from frame to frame.
        summary_.Fields.resize(frame.fieldCount);
        for (std::uint32_t i = 0; i < frame.fieldCount; ++i) {
            summary_.Fields[i].first = batch.Text(batch.fields[frame.firstField + 2 * i]);
            summary_.Fields[i].second = batch.Text(batch.fields[frame.firstField + 2 * i + 1]);
        }
        record.number = frame.number;
        record.cardNumber = frame.card;
        record.portNumber = frame.port;
        record.timeText = batch.Text(frame.time);
        record.directionWord = batch.Text(frame.direction);
        overview_.FrameDecoded(record);
    }
}

}  // namespace linkscribe
