#include "common/native_path.h"

#include <fcntl.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "common/paths.h"
#include "common/random_name.h"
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

namespace {

// Their values in the Windows SDK; mingw-w64's headers leave them out.
constexpr auto kFileDispositionInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(21);
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

// A handle that may rename or delete the file, not its target when it is a link; others may
// read, write and delete it meanwhile.
HANDLE OpenForDeletion(const std::wstring& path) {
    return CreateFileW(
        path.c_str(), DELETE | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::wstring FullPath(const std::wstring& path) {
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) return path;
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) return path;
    full.resize(written);
    return full;
}

// Renamed as POSIX renames (Windows 10 1607 and later, NTFS): an existing target is replaced
// even while a program holds it open with FILE_SHARE_DELETE, and keeps reading it.
bool RenameWithPosixSemantics(const std::wstring& from, const std::wstring& to) {
    const HANDLE file = OpenForDeletion(from);
    if (file == INVALID_HANDLE_VALUE) return false;
    const std::wstring target = FullPath(to);
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes, '\0');
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(target.begin(), target.end(), info->FileName);
    const bool renamed = SetFileInformationByHandle(file, kFileRenameInfoEx, info,
                                                    static_cast<DWORD>(buffer.size())) != 0;
    CloseHandle(file);
    return renamed;
}

// Deleted as POSIX unlinks (Windows 10 1607 and later, NTFS): the name goes at once, even
// while a program holds the file open with FILE_SHARE_DELETE.
bool DeleteWithPosixSemantics(const std::wstring& path) {
    const HANDLE file = OpenForDeletion(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILE_DISPOSITION_INFO_EX info{};
    info.Flags = FILE_DISPOSITION_FLAG_DELETE | FILE_DISPOSITION_FLAG_POSIX_SEMANTICS;
    const bool deleted =
        SetFileInformationByHandle(file, kFileDispositionInfoEx, &info, sizeof info) != 0;
    CloseHandle(file);
    return deleted;
}

// Elsewhere (older Windows, FAT, Wine) a file held open keeps its name until it is closed;
// but it may be renamed. Moved to a fresh name in its folder, the file frees its own name,
// and a delete then takes it away when the last program lets it go. Empty when it cannot be
// moved, GetLastError() saying why.
std::wstring MoveAside(const std::wstring& path) {
    const std::wstring name = WidePath(FileNamePart(Utf8Text(path)));
    const std::wstring folder = path.substr(0, path.size() - name.size());
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::wstring aside = folder + L"~" + name + L"." + WidePath(RandomNamePart()) + L".deleted";
        if (MoveFileExW(path.c_str(), aside.c_str(), 0)) return aside;
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    return {};
}

bool IsHeldOpen(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
}

}  // namespace

int RenameFile(const std::string& from, const std::string& to) {
    errno = 0;
    const std::wstring source = WidePath(from);
    const std::wstring target = WidePath(to);
    if (RenameWithPosixSemantics(source, target)) return 0;
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return 0;
    DWORD error = GetLastError();
    // A target held open: its name freed first, and the file put back when the rename fails.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (IsHeldOpen(error) && attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        const std::wstring aside = MoveAside(target);
        if (!aside.empty()) {
            if (MoveFileExW(source.c_str(), target.c_str(), 0)) {
                DeleteFileW(aside.c_str());
                return 0;
            }
            error = GetLastError();
            MoveFileExW(aside.c_str(), target.c_str(), 0);
        }
    }
    errno = ErrnoOfWindowsError(error);
    return -1;
}

int RemoveFile(const char* path) {
    errno = 0;
    const std::wstring wide = WidePath(path);
    if (DeleteWithPosixSemantics(wide)) return 0;
    // Its name freed at once, also while the file is held open; a folder or a file that
    // cannot be moved gets the C runtime's own answer.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
        const std::wstring aside = MoveAside(wide);
        if (!aside.empty() && DeleteFileW(aside.c_str())) return 0;
        if (!aside.empty()) MoveFileExW(aside.c_str(), wide.c_str(), 0);
    }
    return _wremove(wide.c_str());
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
