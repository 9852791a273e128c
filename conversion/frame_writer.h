#pragma once

#include <cstdint>
#include <string_view>

#include "common/text_file.h"
#include "conversion/conversion_context.h"
#include "conversion/frame_cells.h"
#include "conversion/trace_format.h"

namespace linkscribe {

inline constexpr std::string_view kReceiveWord = "receive";
inline constexpr std::string_view kSendWord = "send";

// The per-frame entry of every reader: filters the frame with the host's current settings;
// a kept frame gets its header, hex dump and bit string decode in the output file.
void FilterAndWriteFrame(const FrameCells& cells, std::string_view directionWord,
                         std::string_view timeText, int cardNumber, int portNumber,
                         TraceFormat format, ConversionContext& context);

}  // namespace linkscribe
