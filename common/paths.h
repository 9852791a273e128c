#pragma once

#include <string>
#include <string_view>

namespace linkscribe {

#ifdef _WIN32
inline constexpr char kNativeSeparator = '\\';
#else
inline constexpr char kNativeSeparator = '/';
#endif

// True for the characters that end a path's folder part: the native separator, and on
// Windows also '\' and ':'.
bool IsFolderSeparator(char c);

// The folder part of a path, up to and including its last separator (empty when none).
std::string FolderPart(std::string_view path);
// The file-name part of a path, behind its last separator (the whole text when none).
std::string FileNamePart(std::string_view path);
// A trace file name's characters in front of its first '.', at most the first 29.
std::string TraceBaseName(std::string_view name);
// A support file in a folder held without trailing separator: folder, separator, name.
std::string SupportFilePath(std::string_view folder, std::string_view name);
// Every '\' turned into the native separator, so names written on Windows work unchanged.
std::string ToNativeSeparators(std::string_view name);
// The program's folder in a user's base folder as the XDG rules name it: "<xdgValue>/linkscribe"
// when the XDG variable's value is an absolute path, else "<home>/<homeDefault>/linkscribe";
// empty when neither is set. Null stands for unset.
std::string XdgUserFolder(const char* xdgValue, const char* home, std::string_view homeDefault);

// File services of the platform.
bool FileExists(const std::string& path);     // an existing file that is no folder
bool IsRegularFile(const std::string& path);  // no folder, device, FIFO or socket
// Throws IoError naming the file and the reason.
void DeleteFileOrThrow(const std::string& path);
std::string CurrentDirectory();

}  // namespace linkscribe
