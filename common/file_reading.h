#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace linkscribe {

// What a file opened for reading may be. Only regular files by default: a device can be
// endless (/dev/zero) and a FIFO blocks until someone writes to it. A caller that copies a
// pipe into a file of its own first asks for any file.
enum class FileKinds : std::uint8_t { RegularOnly, Any };

inline constexpr char kNotRegularFile[] = "not a regular file";

struct OpenedFile {
    std::FILE* file = nullptr;  // binary mode; the caller closes it
    std::uint64_t size = 0;     // at opening (0 for what is no regular file)
};

// Opens path for reading; with RegularOnly it never blocks, whatever path is. Throws IoError
// "Cannot open file '<path>': <reason>", with kNotRegularFile for a refused kind, and for a
// folder "Cannot read file '<path>': Is a directory", as reading it would.
OpenedFile OpenFileForReading(const std::string& path, FileKinds kinds = FileKinds::RegularOnly);

// The first limit bytes of a regular file (all of it by default). Throws IoError.
std::string ReadWholeFile(const std::string& path, std::size_t limit = SIZE_MAX);

}  // namespace linkscribe
