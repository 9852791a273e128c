#pragma once

#include "common/text_file.h"
#include "conversion/frame_feed.h"

namespace linkscribe {

// Reads a Capidog trace and hands every frame to feed.
void ReadCapidogTrace(TextFileReader& trace, FrameFeed& feed);

}  // namespace linkscribe
