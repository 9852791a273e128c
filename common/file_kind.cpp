/*
 * Sorts what a path names into a FileKind and words why a kind is refused. KindAt looks at a link
 * itself while KindOf follows it, so only KindAt can return kLink.
 */
#include "common/file_kind.h"

#include <filesystem>
#include <system_error>

#include "common/native_path.h"

namespace linkscribe {

namespace fs = std::filesystem;

namespace {
// A failed status query does not throw: it ends as kMissing or kOther, depending on the status
// returned.
FileKind KindOfStatus(const fs::file_status& status) {
    if (!fs::exists(status)) return FileKind::kMissing;
    if (fs::is_symlink(status)) return FileKind::kLink;
    if (fs::is_regular_file(status)) return FileKind::kRegular;
    if (fs::is_directory(status)) return FileKind::kFolder;
    return FileKind::kOther;
}
}  // namespace

FileKind KindAt(const std::string& path) {
    std::error_code error;
    return KindOfStatus(fs::symlink_status(NativePath(path), error));
}

FileKind KindOf(const std::string& path) {
    std::error_code error;
    return KindOfStatus(fs::status(NativePath(path), error));
}

std::string_view NotRegularReason(FileKind kind) {
    switch (kind) {
        case FileKind::kLink:
            return "it is a symbolic link";
        case FileKind::kFolder:
            return "it is a folder";
        default:
            return "it is not a regular file";
    }
}

}  // namespace linkscribe
