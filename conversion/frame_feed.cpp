/*
 * Stands between a trace reader and the sinks. A reader names its source first, then calls
 * FrameStarted and Frame for its frames, and TraceRead closes the counting; Finished sends the
 * last report. The progress is copied from the text reader, or follows the packet count when there
 * is none.
 */
#include "conversion/frame_feed.h"

namespace linkscribe {

FrameFeed::FrameFeed(ConversionHost& host, const ConversionOptions& options, FrameSink& sink)
    : host_(host), options_(options), sink_(sink) {}

void FrameFeed::ReadingFrom(const TextFileReader& trace) {
    trace_ = &trace;
    progress_.total = static_cast<std::int64_t>(trace.SizeAtOpen());
}

void FrameFeed::ReadingPackets(std::int64_t packetCount) {
    trace_ = nullptr;
    progress_.total = packetCount;
}

void FrameFeed::UpdateFromTrace() {
    if (trace_ != nullptr) {
        progress_.linesRead = static_cast<std::int64_t>(trace_->LinesRead());
        progress_.done = static_cast<std::int64_t>(trace_->BytesRead());
    } else {
        progress_.linesRead = progress_.done = progress_.framesFound;
    }
}

void FrameFeed::StopIfRequested() const {
    if (options_.stop.stop_requested()) throw ConversionCancelled();
}

void FrameFeed::FrameStarted() {
    // Comes before the count, so a cancelled frame is neither counted nor reported.
    StopIfRequested();
    ++progress_.framesFound;
    UpdateFromTrace();
    host_.ReportProgress(progress_);
}

void FrameFeed::Frame(TraceFrame& frame) {
    // Dropped frames use up no number: the kept ones are numbered 1, 2, 3 without gaps.
    if (!options_.filter.Keeps(frame)) return;
    // Numbered as 32-bit frame counters are; past the largest they wrap, they do not fail.
    kept_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(kept_) + 1u);
    frame.number = kept_;
    try {
        if (options_.keptFrames != nullptr) options_.keptFrames->Take(frame);
        sink_.Take(frame);
    } catch (...) {
        sinkFailed_ = true;
        throw;
    }
}

void FrameFeed::TraceRead() {
    UpdateFromTrace();
    // The counts are copied first, since the reader may be destroyed once this returns.
    trace_ = nullptr;
}

void FrameFeed::Finished() {
    progress_.finished = true;
    host_.ReportProgress(progress_);
}

}  // namespace linkscribe
