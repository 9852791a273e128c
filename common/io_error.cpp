/*
 * Turns a failed file operation into an IoError whose text names the action, the path and the
 * reason; both public overloads end in one shared helper.
 */
#include "common/io_error.h"

#include <cstring>

namespace linkscribe {

namespace {
[[noreturn]] void Throw(std::string_view action, const std::string& path, std::string_view reason,
                        int errorNumber) {
    std::string message = "Cannot ";
    message.append(action).append(" '").append(path).append("': ").append(reason);
    throw IoError(message, errorNumber);
}
}  // namespace

void ThrowIoError(std::string_view action, const std::string& path, std::string_view reason) {
    Throw(action, path, reason, 0);
}

void ThrowIoError(std::string_view action, const std::string& path, int errorNumber) {
    // The number travels along with its text, so a catcher can tell causes apart without parsing
    // the message.
    Throw(action, path, std::strerror(errorNumber), errorNumber);
}

}  // namespace linkscribe
