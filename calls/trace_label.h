#pragma once

#include <string>

#include "calls/call_overview.h"
#include "calls/record_format.h"
#include "conversion/frame_filter.h"

namespace linkscribe {

// Whether the trace at path names card and port for its frames: a Tevitel trace does, the
// other formats and the captures have one interface. Throws IoError as the readers do.
bool TraceNamesInterfaces(const std::string& path);

// The label of the trace at path, named as given.
TraceLabel LabelTrace(std::string name, const std::string& path);

// The call-reference filter drops the other frames of a link, whose sequence numbers then
// show gaps; the other filters keep or drop whole links.
OverviewOptions OverviewOptionsFor(const FilterSettings& filters);

}  // namespace linkscribe
