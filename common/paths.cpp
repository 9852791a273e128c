/*
 * Cuts and joins path texts by character work alone, then asks the platform about the files they
 * name. FolderPart and FileNamePart share one split point, so their results joined give the path
 * back. Of the file services at the end, only DeleteFileOrThrow turns a file system error into an
 * exception; the others report it as false or an empty text.
 */
#include "common/paths.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/io_error.h"
#include "common/native_path.h"

namespace linkscribe {

bool IsFolderSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/' || c == ':';
#else
    return c == kNativeSeparator;
#endif
}

namespace {
// Index behind the last separator, or 0 without one: for "a/b.txt" it is 2, which gives "a/" and
// "b.txt".
size_t FileNameStart(std::string_view path) {
    size_t i = path.size();
    while (i > 0 && !IsFolderSeparator(path[i - 1])) --i;
    return i;
}
}  // namespace

std::string FolderPart(std::string_view path) {
    return std::string(path.substr(0, FileNameStart(path)));
}

std::string FileNamePart(std::string_view path) {
    return std::string(path.substr(FileNameStart(path)));
}

std::string TraceBaseName(std::string_view name) {
    constexpr size_t kMaxBaseName = 29;
    // Without a dot find returns npos and substr takes the whole name; a leading dot gives an
    // empty base.
    std::string_view base = name.substr(0, name.find('.'));
    return std::string(base.substr(0, kMaxBaseName));
}

std::string SupportFilePath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path.push_back(kNativeSeparator);
    path.append(name);
    return path;
}

std::string ToNativeSeparators(std::string_view name) {
    std::string result(name);
    for (char& c : result) {
        if (c == '\\') c = kNativeSeparator;
    }
    return result;
}

std::string XdgUserFolder(const char* xdgValue, const char* home, std::string_view homeDefault) {
    constexpr std::string_view kFolderName = "linkscribe";
    // Null and a relative value both fail the test below and fall through to home.
    const std::string_view xdg = xdgValue ? xdgValue : "";
    std::string folder;
    if (xdg.starts_with('/')) {  // absolute only
        folder.append(xdg);
    } else if (home != nullptr && *home != '\0') {
        folder.append(home).append("/").append(homeDefault);
    } else {
        return folder;
    }
    return folder.append("/").append(kFolderName);
}

bool FileExists(const std::string& path) {
    std::error_code error;
    auto status = std::filesystem::status(NativePath(path), error);
    // status follows links, so a link to nothing counts as no file.
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

bool IsRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(NativePath(path), error);
}

void DeleteFileOrThrow(const std::string& path) {
    if (RemoveFile(path.c_str()) != 0) ThrowIoError("delete file", path, errno);
}

std::string CurrentDirectory() {
    std::error_code error;
    auto path = std::filesystem::current_path(error);
    return error ? std::string() : PathText(path);
}

}  // namespace linkscribe
