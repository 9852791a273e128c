/*
 * Tells from the first 512 bytes of a trace whether its frames name card and port, and derives the
 * call overview's options from the filters.
 */
#include "calls/trace_label.h"

#include "conversion/capture_reader.h"
#include "conversion/trace_format.h"

namespace linkscribe {

namespace {
constexpr std::size_t kFirstLineRead = 512;  // columns 3, 6 and 9 decide the format
}

bool TraceNamesInterfaces(const std::string& path) {
    const std::string start = ReadFileStart(path, kFirstLineRead);
    // Captures are settled first, which leaves the line-based detection below to the text traces.
    if (IsCaptureStart(start.substr(0, kCaptureStartLength))) return false;
    const std::string_view text(start);
    return DetectTraceFormat(text.substr(0, text.find('\r'))) == TraceFormat::kTevitel;
}

TraceLabel LabelTrace(std::string name, const std::string& path) {
    return {std::move(name), TraceNamesInterfaces(path)};
}

OverviewOptions OverviewOptionsFor(const FilterSettings& filters) {
    OverviewOptions options;
    options.allFrames = !filters.callReferenceOn;
    return options;
}

}  // namespace linkscribe
