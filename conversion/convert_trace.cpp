#include "conversion/convert_trace.h"

#include <cstdint>

#include "common/text_file.h"
#include "conversion/capidog_reader.h"
#include "conversion/progress.h"
#include "conversion/tevitel_reader.h"
#include "conversion/trace_format.h"
#include "conversion/watchusb_reader.h"

namespace linkscribe {

void CountTraceLines(ConversionContext& context) {
    TextFileReader trace(context.tracePath);
    // In 64 bits: a trace may hold more lines than an int can count.
    std::int64_t lineCount = 0;
    std::string line;
    while (!trace.Eof()) {
        trace.ReadLine(line);
        ++lineCount;
    }
    trace.Close();
    context.traceVirtualLineEnd = !line.empty();
    context.host.SetProgressRange(0, ClampToProgressRange(lineCount));
    context.host.SetProgressPosition(0);
    context.host.SetProgressStep(1);
}

void RunTraceReader(ConversionContext& context) {
    std::string firstLine;
    {
        TextFileReader trace(context.tracePath, context.traceVirtualLineEnd);
        trace.ReadLine(firstLine);
        trace.Close();
    }
    switch (DetectTraceFormat(firstLine)) {
        case TraceFormat::kWatchUsb:
            ReadWatchUSBTrace(context);
            break;
        case TraceFormat::kCapidog:
            ReadCapidogTrace(context);
            break;
        case TraceFormat::kTevitel:
            ReadTevitelTrace(context);
            break;
    }
}

ConversionResult ConvertTrace(ConversionHost& host, ScriptEngine& engine,
                              const std::string& tracePath, ByteSink& output) {
    ConversionContext context(host, engine, output);
    context.frameCounter = 0;
    context.tracePath = tracePath;
    CountTraceLines(context);
    RunTraceReader(context);
    host.SetProgressPosition(0);
    context.output.Close();
    return {.framesFound = context.framesFound};
}

std::string NoFramesMessage(std::string_view traceName) {
    return "No frames found in '" + std::string(traceName) +
           "': not a Tevitel, Capidog or W@tchUSB trace";
}

}  // namespace linkscribe
