#pragma once

#include <string>
#include <string_view>

namespace linkscribe {

// The whole file in one read, for the view. Throws IoError naming the file and the reason.
std::string ReadWholeFile(const std::string& path);
// Writes bytes through a temporary file that replaces path only when everything was written,
// so a failed save leaves the earlier file intact. Throws IoError.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace linkscribe
