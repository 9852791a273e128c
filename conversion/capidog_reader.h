#pragma once

#include "conversion/conversion_context.h"

namespace linkscribe {

// Reads the Capidog trace context.tracePath and hands every frame to FilterAndWriteFrame.
void ReadCapidogTrace(ConversionContext& context);

}  // namespace linkscribe
