#include "conversion/convert_trace.h"

#include <cstdint>
#include <thread>

#include "common/text_file.h"
#include "conversion/capidog_reader.h"
#include "conversion/parallel_conversion.h"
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

int DefaultConversionJobs() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

void ConvertTrace(ConversionHost& host, ScriptEngine& engine, const std::string& tracePath,
                  ByteSink& output, const ConversionOptions& options) {
    engine.BeginConversion();
    ConversionContext context(host, engine, output);
    context.frameCounter = 0;
    context.tracePath = tracePath;
    CountTraceLines(context);
    if (options.jobs <= 1) {
        RunTraceReader(context);
    } else {
        ParallelConversion parallel(host, engine, output, options.jobs, options.largestBatch);
        context.parallel = &parallel;
        try {
            RunTraceReader(context);
        } catch (const ConversionCancelled&) {
            throw;
        } catch (...) {
            // The trace failed to read: the frames before are decoded and written first, as
            // on one thread, and may fail earlier themselves.
            if (!parallel.Failed()) parallel.Finish();
            throw;
        }
        parallel.Finish();
    }
    host.SetProgressPosition(0);
    context.output.Close();
}

}  // namespace linkscribe
