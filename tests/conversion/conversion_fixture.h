#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "conversion/convert_trace.h"
#include "support/fake_conversion_host.h"

namespace linkscribe::test {

// The frame header of a Tevitel frame without time stamp.
std::string TevitelHeader(int number, std::string_view direction, int card, int port);
// "_____[ n ]___[ time ]___[ direction ]___..." of the Capidog and W@tchUSB readers.
std::string OtherHeader(int number, std::string_view time, std::string_view direction);
// A whole frame block: empty line, header, empty line, dump of "02 01 7f ...", empty line.
std::string FrameBlock(const std::string& header, std::string_view octets);

// Writes bytes as a trace and converts it with an engine that has no scripts, reporting to
// host; returns the output's bytes.
std::string ConvertBytes(std::string_view bytes, FakeConversionHost& host,
                         const ConversionOptions& options = {});
std::string ConvertBytes(std::string_view bytes, const FilterSettings& filters = {});

}  // namespace linkscribe::test
