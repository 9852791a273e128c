#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace linkscribe {

// True for a file that a conversion may have written: empty, or beginning like a decode
// (a line end and a frame header). Throws IoError when it exists but cannot be read.
bool IsDecodedTextFile(const std::string& path);

// Hands out the bytes of a file, piece by piece, in order.
using WriteBytes = std::function<void(std::string_view bytes)>;
// Writes what produce hands to its writer through a temporary file that replaces path only
// when everything was written, so a failed save leaves the earlier file intact. Throws
// IoError; an exception from produce also leaves the earlier file.
void WriteFileAtomically(const std::string& path,
                         const std::function<void(const WriteBytes&)>& produce);

}  // namespace linkscribe
