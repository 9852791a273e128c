#include "common/native_path.h"

#include <fcntl.h>
#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace linkscribe {

#ifdef _WIN32

namespace {
std::wstring WideOf(std::string_view text, UINT codePage, DWORD flags) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
    return wide;
}
}  // namespace

std::wstring WidePath(std::string_view path) {
    std::wstring wide = WideOf(path, CP_UTF8, MB_ERR_INVALID_CHARS);
    // No UTF-8: bytes of the ANSI code page, as older files and programs hand them over.
    if (wide.empty() && !path.empty()) wide = WideOf(path, CP_ACP, 0);
    return wide;
}

std::string Utf8Text(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

int ErrnoOfWindowsError(unsigned long error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}

std::filesystem::path NativePath(const std::string& path) {
    return std::filesystem::path(WidePath(path));
}

std::string PathText(const std::filesystem::path& path) {
    return Utf8Text(path.native());
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    errno = 0;
    std::string plain;
    for (const char* c = mode; *c != '\0'; ++c) {
        if (*c != 'x') plain.push_back(*c);
    }
    if (plain.size() != std::string_view(mode).size()) {
        // The C runtime there knows no "x" mode: an exclusive create through a descriptor.
        const int fd = OpenDescriptor(path, O_WRONLY | O_CREAT | O_EXCL, _S_IREAD | _S_IWRITE);
        if (fd < 0) return nullptr;
        std::FILE* file = _fdopen(fd, plain.c_str());
        if (file == nullptr) _close(fd);
        return file;
    }
    return _wfopen(WidePath(path).c_str(), WidePath(plain).c_str());
}

int OpenDescriptor(const std::string& path, int flags, int permissions) {
    errno = 0;
    return _wopen(WidePath(path).c_str(), flags | _O_BINARY, permissions);
}

int RenameFile(const std::string& from, const std::string& to) {
    if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return 0;
    }
    errno = ErrnoOfWindowsError(GetLastError());
    return -1;
}

int RemoveFile(const char* path) {
    errno = 0;
    return _wremove(WidePath(path).c_str());
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    for (int i = 1; i < count; ++i) arguments.push_back(Utf8Text(wide[i]));
    LocalFree(wide);
    return arguments;
}

std::string EnvironmentText(const char* name) {
    const wchar_t* value = _wgetenv(WidePath(name).c_str());
    return value == nullptr ? std::string() : Utf8Text(value);
}

#else

std::filesystem::path NativePath(const std::string& path) {
    return std::filesystem::path(path);
}

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    errno = 0;
    return std::fopen(path.c_str(), mode);
}

int OpenDescriptor(const std::string& path, int flags, int permissions) {
    errno = 0;
    return ::open(path.c_str(), flags, permissions);
}

int RenameFile(const std::string& from, const std::string& to) {
    errno = 0;
    return std::rename(from.c_str(), to.c_str());
}

int RemoveFile(const char* path) {
    errno = 0;
    return std::remove(path);
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string EnvironmentText(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

#endif

}  // namespace linkscribe
