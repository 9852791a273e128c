/*
 * Picks the format from separators in fixed columns; W@tchUSB frame lines carry the two dots as
 * well, so the dash is tested first.
 */
#include "conversion/trace_format.h"

#include "conversion/line_columns.h"

namespace linkscribe {

TraceFormat DetectTraceFormat(std::string_view firstLine) {
    if (Column(firstLine, 9) == '-') return TraceFormat::kWatchUsb;
    if (Column(firstLine, 3) == '.' && Column(firstLine, 6) == '.') return TraceFormat::kCapidog;
    return TraceFormat::kTevitel;
}

}  // namespace linkscribe
