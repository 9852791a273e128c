#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace linkscribe {

// The one exception type for failed file operations; caught only at the edge
// (a GUI handler, the command-line tool's main).
class IoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws "Cannot <action> '<path>': <reason of errno>".
[[noreturn]] void ThrowIoError(std::string_view action, const std::string& path, int errorNumber);
[[noreturn]] void ThrowIoError(std::string_view action, const std::string& path,
                               std::string_view reason);

}  // namespace linkscribe
