#pragma once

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

}  // namespace linkscribe
