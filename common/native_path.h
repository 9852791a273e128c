#pragma once

// Paths are UTF-8 inside the program. On Windows they turn into wide characters at each system
// call, so names outside the ANSI code page open; elsewhere they pass through as bytes.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace linkscribe {

// The path as std::filesystem takes it, and a path of std::filesystem as text.
std::filesystem::path NativePath(const std::string& path);
std::string PathText(const std::filesystem::path& path);

// std::fopen; an "x" in the mode creates the file exclusively, also where the C runtime
// knows no "x". Null with errno set on failure.
std::FILE* OpenFile(const std::string& path, const char* mode);

// POSIX open() with the flags of <fcntl.h> (binary on Windows); -1 with errno set on failure.
int OpenDescriptor(const std::string& path, int flags, int permissions = 0);

// std::rename, replacing an existing file as POSIX does, also on Windows; 0, or -1 with errno.
int RenameFile(const std::string& from, const std::string& to);

// std::remove; 0, or -1 with errno. Takes a plain pointer, for the fatal-signal handler.
int RemoveFile(const char* path);

// The command-line arguments after the program name (UTF-8 on Windows, where argv holds them
// in the ANSI code page).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// An environment variable's value (UTF-8 on Windows); empty when it is not set.
std::string EnvironmentText(const char* name);

#ifdef _WIN32
std::wstring WidePath(std::string_view path);
std::string Utf8Text(std::wstring_view text);
// errno for a Windows error code (GetLastError).
int ErrnoOfWindowsError(unsigned long error);
#endif

}  // namespace linkscribe
