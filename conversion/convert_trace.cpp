#include "conversion/convert_trace.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "common/io_error.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "conversion/capidog_reader.h"
#include "conversion/conversion_context.h"
#include "conversion/line_columns.h"
#include "conversion/tevitel_reader.h"
#include "conversion/trace_format.h"
#include "conversion/watchusb_reader.h"

namespace linkscribe {

namespace {
const char kOutputExtension[] = ".##s";

// Also catches a trace reached under another spelling of the output name (a link).
bool IsSameExistingFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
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

TraceFormat DetectTraceFormat(const std::string& firstLine) {
    if (Column(firstLine, 9) == '-') return TraceFormat::kWatchUsb;
    if (Column(firstLine, 3) == '.' && Column(firstLine, 6) == '.') return TraceFormat::kCapidog;
    return TraceFormat::kTevitel;
}

void DetectTraceFormat(ConversionContext& context) {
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

std::string ConvertTrace(ConversionHost& host, ScriptEngine& engine, const std::string& folder,
                         const std::string& name) {
    engine.BeginConversion();
    ConversionContext context(host, engine);
    context.frameCounter = 0;
    context.tracePath = folder + name;
    const std::string outputName = TraceBaseName(name) + kOutputExtension;
    const std::string outputPath = folder + outputName;
    // Creating the output would empty the trace before it is read.
    if (name == outputName || IsSameExistingFile(context.tracePath, outputPath)) {
        ThrowIoError("convert", context.tracePath,
                     "the trace file has the name of its own output file");
    }
    context.output.Create(outputPath);
    CountTraceLines(context);
    DetectTraceFormat(context);
    host.SetProgressPosition(0);
    context.output.Close();
    return outputPath;
}

}  // namespace linkscribe
