#pragma once

#include <string>
#include <string_view>

namespace linkscribe {

// The whole file in one read, for the view. Throws IoError naming the file and the reason.
std::string ReadWholeFile(const std::string& path);
// True for a file that a conversion may have written: empty, or beginning like a decode
// (a line end and a frame header). Throws IoError when it exists but cannot be read.
bool IsDecodedTextFile(const std::string& path);

}  // namespace linkscribe
