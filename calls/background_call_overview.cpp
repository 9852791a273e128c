#include "calls/background_call_overview.h"

namespace linkscribe {

BackgroundCallOverview::Batch::Span BackgroundCallOverview::Batch::Add(std::string_view text) {
    const Span span{static_cast<std::uint32_t>(bytes.size()),
                    static_cast<std::uint32_t>(text.size())};
    bytes.append(text);
    return span;
}

BackgroundCallOverview::BackgroundCallOverview(OverviewOptions options)
    : current_(std::make_unique<Batch>()), overview_(calls_, options), thread_([this] { Run(); }) {}

BackgroundCallOverview::~BackgroundCallOverview() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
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
    if (batch.frames.size() >= kBatchFrames) {
        Hand(std::exchange(current_, std::make_unique<Batch>()));
    }
}

void BackgroundCallOverview::Hand(std::unique_ptr<Batch> batch) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return stopping_ || queue_.size() < kQueuedBatches; });
        queue_.push_back(std::move(batch));
    }
    changed_.notify_all();
}

CallStore BackgroundCallOverview::Finish() {
    if (!current_->frames.empty()) Hand(std::exchange(current_, std::make_unique<Batch>()));
    Hand(nullptr);
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return finished_; });
    }
    overview_.Finish();
    return std::move(calls_);
}

void BackgroundCallOverview::Run() {
    for (;;) {
        std::unique_ptr<Batch> batch;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            batch = std::move(queue_.front());
            queue_.pop_front();
            if (batch == nullptr) finished_ = true;
        }
        changed_.notify_all();
        if (batch == nullptr) return;
        TakeIn(*batch);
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
