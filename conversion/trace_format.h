#pragma once

#include <string_view>

namespace linkscribe {

// The three trace formats; each frame is handed on with its format, which decides the
// layout of its header line.
enum class TraceFormat { kTevitel, kCapidog, kWatchUsb };

// The format that a trace's first line shows: '-' in column 9 W@tchUSB, else '.' in columns
// 3 and 6 Capidog, else Tevitel.
TraceFormat DetectTraceFormat(std::string_view firstLine);

}  // namespace linkscribe
