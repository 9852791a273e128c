#pragma once

#include <string>

#include "common/file_reading.h"  // ReadWholeFile, for the view

namespace linkscribe {

// True for a file that a conversion may have written: empty, or beginning like a decode
// (a line end and a frame header). Throws IoError when it exists but cannot be read.
bool IsDecodedTextFile(const std::string& path);

}  // namespace linkscribe
