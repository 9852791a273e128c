#pragma once

#include <exception>
#include <string>

#include "common/byte_sink.h"
#include "conversion/conversion_context.h"
#include "conversion/conversion_host.h"
#include "script/script_engine.h"

namespace linkscribe {

// Thrown by ConvertTrace when the host asked it to stop; what was written up to there is
// incomplete. Not an IoError: nothing failed.
class ConversionCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "the conversion was cancelled"; }
};

// Converts the trace file at tracePath into output: for every frame the filters keep, its
// frame block and the lines the scripts decode from it. The caller creates the output and
// closes it; everything converted has been written into it when this returns. Throws
// IoError, or ConversionCancelled when the host asks to stop; the trace file is only read.
void ConvertTrace(ConversionHost& host, ScriptEngine& engine, const std::string& tracePath,
                  ByteSink& output);

// First pass: counts the trace's lines for the progress bar and notes whether its last line
// holds text (then the readers see the CR LF the trace lacks there).
void CountTraceLines(ConversionContext& context);

// Reads the trace's first line and runs the reader of the format it shows.
void RunTraceReader(ConversionContext& context);

}  // namespace linkscribe
