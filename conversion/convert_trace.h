#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_sink.h"
#include "conversion/conversion_context.h"
#include "conversion/conversion_host.h"
#include "script/script_engine.h"

namespace linkscribe {

// ConvertTrace ends with this when its host asks to cancel; it is no input/output error.
class ConversionCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "the conversion was cancelled"; }
};

inline constexpr int kLargestFrameBatch = 256;

struct ConversionOptions {
    // Threads that decode frames; 1 decodes every frame on the calling thread itself.
    int jobs = 1;
    // The most frames a decoding thread is handed at once.
    int largestBatch = kLargestFrameBatch;
    // Told of every kept frame in order, when given.
    KeptFrameObserver* keptFrames = nullptr;
    // Told of every frame after its decode, in order, with the summary the scripts made of
    // it, when given.
    FrameObserver* decodedFrames = nullptr;
};

// The number of cores: what a conversion decodes on unless told otherwise.
int DefaultConversionJobs();

// What a finished conversion tells its caller beyond the output.
struct ConversionResult {
    // Frame-start lines the reader found, before any filter: none means the file is no
    // trace of the three formats (frames that the filters drop still count).
    std::int64_t framesFound = 0;
    // What the reader skipped, one sentence each (packets of a capture that are no LAPD).
    std::vector<std::string> notes;
};

// Converts the trace file at tracePath into output: for every frame the filters keep, its
// frame block and the lines the scripts decode from it. The caller creates the output and
// closes it; everything converted has been written into it when this returns. The bytes are
// the same for every number of jobs. Throws IoError, or ConversionCancelled; the trace file
// is only read. A pcap or pcapng capture is read as a trace of its packets. Host, engine
// and observers are only called on the calling thread.
ConversionResult ConvertTrace(ConversionHost& host, ScriptEngine& engine,
                              const std::string& tracePath, ByteSink& output,
                              const ConversionOptions& options = {});

// The frames of the trace at tracePath that the filters keep, told to keptFrames in order;
// nothing is decoded or written. Throws IoError as ConvertTrace does.
ConversionResult ReadKeptFrames(ConversionHost& host, ScriptEngine& engine,
                                const std::string& tracePath, KeptFrameObserver& keptFrames);

// What the desktop program's status bar and the command-line tool say about a trace in which
// no frame was found; traceName as the caller shows the file.
std::string NoFramesMessage(std::string_view traceName);

// First pass: counts the trace's lines for the progress bar and notes whether its last line
// holds text (then the readers see the CR LF the trace lacks there).
void CountTraceLines(ConversionContext& context);

// Runs the capture reader for a capture; else reads the trace's first line and runs the
// reader of the format it shows.
void RunTraceReader(ConversionContext& context);

}  // namespace linkscribe
