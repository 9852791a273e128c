#include "common/io_error.h"

#include <cstring>

namespace linkscribe {

void ThrowIoError(std::string_view action, const std::string& path, std::string_view reason) {
    std::string message = "Cannot ";
    message.append(action).append(" '").append(path).append("': ").append(reason);
    throw IoError(message);
}

void ThrowIoError(std::string_view action, const std::string& path, int errorNumber) {
    ThrowIoError(action, path, std::strerror(errorNumber));
}

}  // namespace linkscribe
