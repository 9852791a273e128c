#include "conversion/convert_trace.h"

#include <cstdint>
#include <thread>
#include <utility>

#include "common/text_file.h"
#include "conversion/capidog_reader.h"
#include "conversion/capture_reader.h"
#include "conversion/parallel_conversion.h"
#include "conversion/progress.h"
#include "conversion/tevitel_reader.h"
#include "conversion/trace_format.h"
#include "conversion/watchusb_reader.h"

namespace linkscribe {

namespace {
bool IsCapture(const ConversionContext& context) {
    return IsCaptureStart(ReadFileStart(context.tracePath, kCaptureStartLength));
}
}  // namespace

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
    if (IsCapture(context)) {
        ReadCaptureTrace(context);
        return;
    }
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
        case TraceFormat::kCapture:  // never a first line's
            ReadTevitelTrace(context);
            break;
    }
}

int DefaultConversionJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

namespace {
void RunReaderOnThreads(ConversionContext& context, const ConversionOptions& options) {
    ParallelConversion parallel(context.host, context.engine, context.sink, context.decodedFrames,
                                options.jobs, options.largestBatch);
    context.parallel = &parallel;
    try {
        RunTraceReader(context);
    } catch (const ConversionCancelled&) {
        throw;
    } catch (...) {
        // The trace failed to read: the frames before are decoded and written first, as on
        // one thread, and may fail earlier themselves.
        if (!parallel.Failed()) parallel.Finish();
        throw;
    }
    parallel.Finish();
}

ConversionResult RunConversion(ConversionContext& context, const ConversionOptions& options) {
    context.engine.BeginConversion();
    if (IsCapture(context)) {
        CountCapturePackets(context);
    } else {
        CountTraceLines(context);
    }
    if (options.jobs > 1 && context.decode) {
        RunReaderOnThreads(context, options);
    } else {
        RunTraceReader(context);
    }
    context.host.SetProgressPosition(0);
    context.output.Close();
    return {.framesFound = context.framesFound, .notes = std::move(context.notes)};
}

class DiscardSink : public ByteSink {
  public:
    DiscardSink() : ByteSink("no output") {}
    void Write(std::string_view) override {}
};
}  // namespace

std::string NoFramesMessage(std::string_view traceName) {
    return "No frames found in '" + std::string(traceName) +
           "': not a Tevitel, Capidog or W@tchUSB trace";
}

ConversionResult ReadKeptFrames(ConversionHost& host, ScriptEngine& engine,
                                const std::string& tracePath, KeptFrameObserver& keptFrames) {
    DiscardSink nothing;
    ConversionContext context(host, engine, nothing);
    context.tracePath = tracePath;
    context.keptFrames = &keptFrames;
    context.decode = false;
    return RunConversion(context, {});
}

ConversionResult ConvertTrace(ConversionHost& host, ScriptEngine& engine,
                              const std::string& tracePath, ByteSink& output,
                              const ConversionOptions& options) {
    ConversionContext context(host, engine, output);
    context.frameCounter = 0;
    context.tracePath = tracePath;
    context.keptFrames = options.keptFrames;
    context.decodedFrames = options.decodedFrames;
    return RunConversion(context, options);
}

}  // namespace linkscribe
