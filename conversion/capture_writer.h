#pragma once

#include <cstdint>
#include <string>

#include "common/byte_sink.h"
#include "common/text_file.h"
#include "conversion/capture_time.h"
#include "conversion/frame_sink.h"

namespace linkscribe {

// Writes the kept frames as a pcapng capture of one LINKTYPE_LAPD interface: each frame's
// octets in an enhanced packet block, its direction in the block's flags (inbound: network to
// user, as "receive"; outbound: "send"; none where the trace gives none, so that Wireshark
// shows none), its time from the TraceClock, its length on the line where a capture cut it.
class CaptureWriter : public FrameSink {
  public:
    // Writes into sink, which the caller keeps and closes; traceModified as TraceClock takes it.
    CaptureWriter(ByteSink& sink, std::int64_t traceModified);
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;

    void Take(const TraceFrame& frame) override;
    // Writes out what is still buffered; throws IoError naming the sink.
    void Close();

  private:
    TextFileWriter out_;
    TraceClock clock_;
    std::string block_;
};

}  // namespace linkscribe
