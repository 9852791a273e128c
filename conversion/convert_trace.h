#pragma once

#include <string>

#include "conversion/conversion_host.h"
#include "script/script_unit.h"

namespace linkscribe {

// Converts the trace file folder + name into the output file folder + base name + ".##s"
// beside it and returns that path. folder is the trace's folder part as the caller split it
// off, trailing separator included (or empty). Throws IoError; the trace file is only read.
std::string ConvertTrace(ConversionHost& host, ScriptEngine& engine, const std::string& folder,
                         const std::string& name);

}  // namespace linkscribe
