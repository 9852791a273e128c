#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace linkscribe {

// The one exception type for failed file operations; caught only at the edge
// (a GUI handler, the command-line tool's main).
class IoError : public std::runtime_error {
  public:
    explicit IoError(const std::string& message, int errorNumber = 0)
        : std::runtime_error(message), errorNumber_(errorNumber) {}
    // The system's reason (an errno value) where the failure had one, else 0.
    int ErrorNumber() const { return errorNumber_; }

  private:
    int errorNumber_;
};

// The reason given when memory ran out.
inline constexpr char kOutOfMemory[] = "out of memory";

// Throws "Cannot <action> '<path>': <reason of errno>".
[[noreturn]] void ThrowIoError(std::string_view action, const std::string& path, int errorNumber);
[[noreturn]] void ThrowIoError(std::string_view action, const std::string& path,
                               std::string_view reason);

}  // namespace linkscribe
