#pragma once

#include <string>
#include <string_view>

#include "common/text_file.h"
#include "conversion/trace_frame.h"

namespace linkscribe {

// How every frame header line begins.
inline constexpr std::string_view kFrameHeaderStart = "_____[ ";
// How a decode begins: the line end in front of its first frame header, and the header's start.
std::string_view DecodeStart();

// The frame block of a kept frame: its header line between empty lines, the hex dump, a
// "cut:" note for a capture's frame that was cut, and an empty line. bitString receives the
// frame's bits, for the scripts.
void WriteFrameBlock(TextFileWriter& output, const TraceFrame& frame, std::string& bitString);
// Only the frame's bits, where no frame block is written.
void FrameBits(const TraceFrame& frame, std::string& bitString);

}  // namespace linkscribe
