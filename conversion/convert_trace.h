#pragma once

#include <exception>
#include <string>

#include "common/byte_sink.h"
#include "conversion/conversion_context.h"
#include "conversion/conversion_host.h"
#include "script/script_engine.h"

namespace linkscribe {

// ConvertTrace ends with this when its host asks to cancel; it is no input/output error.
class ConversionCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "conversion cancelled"; }
};

inline constexpr int kLargestFrameBatch = 128;

struct ConversionOptions {
    // Threads that decode frames; 1 decodes every frame on the calling thread itself.
    int jobs = 1;
    // The most frames a decoding thread is handed at once.
    int largestBatch = kLargestFrameBatch;
};

// The number of cores: what a conversion decodes on unless told otherwise.
int DefaultConversionJobs();

// Converts the trace file at tracePath into output: for every frame the filters keep, its
// frame block and the lines the scripts decode from it. The caller creates the output and
// closes it; everything converted has been written into it when this returns. The bytes are
// the same for every number of jobs. Throws IoError, or ConversionCancelled; the trace file
// is only read. Host and engine are only called on the calling thread.
void ConvertTrace(ConversionHost& host, ScriptEngine& engine, const std::string& tracePath,
                  ByteSink& output, const ConversionOptions& options = {});

// First pass: counts the trace's lines for the progress bar and notes whether its last line
// holds text (then the readers see the CR LF the trace lacks there).
void CountTraceLines(ConversionContext& context);

// Reads the trace's first line and runs the reader of the format it shows.
void RunTraceReader(ConversionContext& context);

}  // namespace linkscribe
