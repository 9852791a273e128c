#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text_file.h"
#include "conversion/conversion_context.h"
#include "conversion/frame_cells.h"
#include "conversion/trace_format.h"

namespace linkscribe {

inline constexpr std::string_view kReceiveWord = "receive";
inline constexpr std::string_view kSendWord = "send";

inline constexpr std::string_view kStartScript = "StartScript.txt";

// The frame block of a kept frame: its header line between empty lines, the hex dump and an
// empty line. bitString receives the frame's bits, for the scripts.
void WriteFrameBlock(TextFileWriter& output, std::int32_t frameNumber, const FrameCells& cells,
                     std::string_view directionWord, std::string_view timeText, int cardNumber,
                     int portNumber, TraceFormat format, std::string& bitString);

// The per-frame entry of every reader: filters the frame with the host's current settings;
// a kept frame gets its header, hex dump and bit string decode in the output file. cut: the
// trace held fewer octets than the frame had (a capture's snap length).
void FilterAndWriteFrame(const FrameCells& cells, std::string_view directionWord,
                         std::string_view timeText, int cardNumber, int portNumber,
                         TraceFormat format, ConversionContext& context, bool cut = false);

}  // namespace linkscribe
