#pragma once

#include <functional>
#include <string>

#include "common/byte_sink.h"
#include "common/file_reading.h"  // ReadWholeFile, for the view

namespace linkscribe {

// True for a file that a conversion may have written: empty, or beginning like a decode
// (a line end and a frame header). Throws IoError when it exists but cannot be read.
bool IsDecodedTextFile(const std::string& path);

// Writes path, a name beside the trace where a link or another file may be planted: into a
// work file of its own beside it, which replaces path only while path is still the regular
// file (or the nothing) that was checked, so nothing is written through a link or over a file
// put there meanwhile. An existing file's owner and permissions are kept where they can be.
// Throws IoError ("Cannot replace file '<path>': it is a symbolic link; move or rename it
// first").
void ReplaceCheckedFile(const std::string& path, const std::function<void(ByteSink&)>& write);

}  // namespace linkscribe
