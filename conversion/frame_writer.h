#pragma once

#include <cstdint>
#include <string_view>

#include "common/text_file.h"
#include "conversion/conversion_context.h"
#include "conversion/frame_cells.h"

namespace linkscribe {

// The format tags the readers hand on; the header layout depends on them.
inline constexpr std::string_view kTevitelTag = "tevitel";
inline constexpr std::string_view kCapidogTag = "Capidoc";
inline constexpr std::string_view kWatchUsbTag = "watchUSB";

inline constexpr std::string_view kReceiveWord = "receive";
inline constexpr std::string_view kSendWord = "send";

// Counts the frame and writes its header line between two empty lines.
void WriteFrameHeader(TextFileWriter& output, std::int32_t& frameCounter,
                      std::string_view formatTag, std::string_view timeText,
                      std::string_view directionWord, int cardNumber, int portNumber);

// The per-frame entry of every reader: filters the frame with the host's current settings;
// a kept frame gets its header, hex dump and bit string decode in the output file.
void FilterAndWriteFrame(const FrameCells& cells, std::string_view directionWord,
                         std::string_view timeText, int cardNumber, int portNumber,
                         std::string_view formatTag, ConversionContext& context);

}  // namespace linkscribe
