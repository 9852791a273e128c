#pragma once

#include "conversion/conversion_context.h"

namespace linkscribe {

// Reads the W@tchUSB trace context.tracePath and hands every frame to FilterAndWriteFrame;
// its cells keep the case the trace wrote.
void ReadWatchUSBTrace(ConversionContext& context);

}  // namespace linkscribe
