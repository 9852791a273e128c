#pragma once

#include <string>

#include "conversion/conversion_context.h"

namespace linkscribe {

enum class TraceFormat { kTevitel, kCapidog, kWatchUsb };

// First pass: counts the trace's lines for the progress bar and notes whether its last line
// holds text (then the readers see the CR LF the trace lacks there).
void CountTraceLines(ConversionContext& context);

// The format that a trace's first line shows: '-' in column 9 W@tchUSB, else '.' in columns
// 3 and 6 Capidog, else Tevitel.
TraceFormat DetectTraceFormat(const std::string& firstLine);
// Reads the trace's first line and runs the matching reader.
void DetectTraceFormat(ConversionContext& context);

}  // namespace linkscribe
