#pragma once

#include "common/text_file.h"
#include "conversion/frame_feed.h"

namespace linkscribe {

// Reads a W@tchUSB trace and hands every frame to feed; its octets keep the case the trace
// wrote.
void ReadWatchUSBTrace(TextFileReader& trace, FrameFeed& feed);

}  // namespace linkscribe
