#pragma once

#include <QString>
#include <algorithm>
#include <cerrno>
#include <string>

#include "common/paths.h"

namespace linkscribe::test {

// Why Qt's file classes cannot create a file in a folder that does not exist, in the
// platform's own words (Windows: its message for ERROR_PATH_NOT_FOUND).
inline std::string NoFolderReason() {
#ifdef _WIN32
    return qt_error_string(3).toStdString();
#else
    return qt_error_string(ENOENT).toStdString();
#endif
}

// A path written with "/" as the programs write it, with the native separator.
inline std::string Native(std::string path) {
    std::replace(path.begin(), path.end(), '/', kNativeSeparator);
    return path;
}

}  // namespace linkscribe::test
