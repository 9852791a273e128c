#pragma once

#include <string>
#include <string_view>

namespace linkscribe {

// Writes bytes through a temporary file that replaces path only when everything was written,
// so a failed save leaves the earlier file intact. Throws IoError.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace linkscribe
