#pragma once

#include <string>
#include <string_view>

#include "conversion/conversion_context.h"

namespace linkscribe {

// Classifies one Tevitel line (frame start, continuation), updates the attributes it carries
// and cuts it down to its octet text: each octet two characters and one space.
void ParseTevitelLine(std::string& line, std::string_view& directionWord, std::string& timeText,
                      int& cardNumber, int& portNumber, bool& start, bool& cont);

// Reads the Tevitel trace context.tracePath and hands every frame to FilterAndWriteFrame.
void ReadTevitelTrace(ConversionContext& context);

}  // namespace linkscribe
