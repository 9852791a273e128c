#pragma once

#include <optional>
#include <string>

#include "common/byte_sink.h"
#include "common/deferred_output_file.h"
#include "conversion/capture_writer.h"

namespace linkscribe {

// A capture of the kept frames that reaches its file, as a redirection's output would, only
// when the pass has succeeded: a failed or cancelled pass leaves the earlier file as it was.
class CaptureFile {
  public:
    // Refuses the trace itself as the capture; the trace file's modification time dates the
    // frames whose times have no year.
    CaptureFile(const std::string& path, const std::string& tracePath);
    // Streams the capture into sink (standard output), which the caller keeps.
    CaptureFile(ByteSink& sink, const std::string& tracePath);
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    FrameSink& Sink() { return *writer_; }
    // Writes out the capture and puts it in place; throws IoError.
    void Finish();

  private:
    std::optional<DeferredOutputFile> output_;
    std::optional<CaptureWriter> writer_;  // closed before output_ goes
};

}  // namespace linkscribe
