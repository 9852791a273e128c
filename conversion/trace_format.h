#pragma once

#include <string_view>

namespace linkscribe {

// The three trace formats and the captures; each frame is handed on with its format, which
// decides the layout of its header line. A capture's frames have a time stamp and often a
// direction but no card or port, so they take the Capidog and W@tchUSB layout.
enum class TraceFormat { kTevitel, kCapidog, kWatchUsb, kCapture };

// The text format that a trace's first line shows: '-' in column 9 W@tchUSB, else '.' in columns
// 3 and 6 Capidog, else Tevitel.
TraceFormat DetectTraceFormat(std::string_view firstLine);

}  // namespace linkscribe
