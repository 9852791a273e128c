#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace linkscribe {

// Writes bytes through a temporary file that replaces path only when everything was written,
// so a failed save leaves the earlier file intact. Throws IoError.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// Hands out the bytes of a file, piece by piece, in order.
using WriteBytes = std::function<void(std::string_view bytes)>;
// The same for bytes that produce hands to its writer as they come (a long text streamed from
// its pieces); an exception from produce also leaves the earlier file.
void WriteFileAtomically(const std::string& path,
                         const std::function<void(const WriteBytes&)>& produce);

}  // namespace linkscribe
