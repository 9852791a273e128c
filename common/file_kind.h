#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace linkscribe {

enum class FileKind { kMissing, kRegular, kFolder, kLink, kOther };  // other: FIFO, device, socket

// What stands at path itself: a link is not followed, and nothing is opened, so a FIFO there
// cannot block.
FileKind KindAt(const std::string& path);
// What path names, links followed; nothing is opened.
FileKind KindOf(const std::string& path);

// Why a file of this kind is no file to read or replace: "it is a symbolic link", "it is a
// folder", "it is not a regular file".
std::string_view NotRegularReason(FileKind kind);

// Which file it is: device and inode. Unknown (all zero) for a missing file, and where the
// platform does not say.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool Known() const { return device != 0 || inode != 0; }
    bool operator==(const FileId&) const = default;
};
// The file at path itself, a link not followed.
FileId IdAt(const std::string& path);
// The file an open descriptor refers to.
FileId IdOfDescriptor(int descriptor);

}  // namespace linkscribe
