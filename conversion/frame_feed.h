#pragma once

#include <cstdint>

#include "common/text_file.h"
#include "conversion/conversion_host.h"
#include "conversion/convert_trace.h"
#include "conversion/frame_sink.h"
#include "conversion/trace_frame.h"

namespace linkscribe {

// What a reader hands its frames to: counts the frame-start lines and reports the progress,
// heeds the stop request, filters the frames, numbers those it keeps and gives them to the
// sinks (the kept-frames one of the options first).
class FrameFeed {
  public:
    // The options must outlive the feed.
    FrameFeed(ConversionHost& host, const ConversionOptions& options, FrameSink& sink);

    // The progress comes from the trace's reader: lines and bytes read of the file's size.
    void ReadingFrom(const TextFileReader& trace);
    // The progress counts a capture's packets, of packetCount.
    void ReadingPackets(std::int64_t packetCount);

    // A frame-start line, before anything else of its frame is read: counted and reported.
    // Throws ConversionCancelled when a stop was requested.
    void FrameStarted();
    // Throws ConversionCancelled when a stop was requested.
    void StopIfRequested() const;
    // A frame read in full: a kept one gets its number and goes to the sinks.
    void Frame(TraceFrame& frame);
    // The whole trace is read: its lines (or packets) are counted, the trace may go.
    void TraceRead();
    // The last report, once everything is written.
    void Finished();

    const ConversionProgress& Progress() const { return progress_; }
    // A sink threw: it is not asked to finish.
    bool SinkFailed() const { return sinkFailed_; }

  private:
    void UpdateFromTrace();

    ConversionHost& host_;
    const ConversionOptions& options_;
    FrameSink& sink_;
    const TextFileReader* trace_ = nullptr;
    ConversionProgress progress_;
    std::int32_t kept_ = 0;
    bool sinkFailed_ = false;
};

}  // namespace linkscribe
