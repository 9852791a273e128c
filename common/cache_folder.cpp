#include "common/cache_folder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "common/file_kind.h"
#include "common/io_error.h"
#include "common/native_path.h"
#include "common/paths.h"
#include "common/random_name.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace linkscribe {

namespace {

constexpr char kFolderName[] = "linkscribe";
constexpr char kAction[] = "create folder";

// No error when the folder was made; file_exists when something is there, else the reason.
std::error_code MakeFolder(const std::string& path) {
#ifdef _WIN32
    std::error_code error;
    if (std::filesystem::create_directory(NativePath(path), error)) return {};
    return error ? error : std::make_error_code(std::errc::file_exists);
#else
    if (::mkdir(path.c_str(), 0700) == 0) return {};
    return {errno, std::generic_category()};
#endif
}

// The folder and the missing ones above it, each for the user only.
void MakeFolders(const std::string& path) {
    if (path.empty() || KindOf(path) == FileKind::kFolder) return;
    const std::filesystem::path parent = NativePath(path).parent_path();
    std::error_code ignored;
    // Something else there makes the folder itself fail, with the reason that names it.
    if (!parent.empty() && parent != NativePath(path) &&
        !std::filesystem::exists(parent, ignored)) {
        MakeFolders(PathText(parent));
    }
    const std::error_code error = MakeFolder(path);
    if (error && !(error == std::errc::file_exists && KindOf(path) == FileKind::kFolder)) {
        ThrowIoError(kAction, path, error.message());
    }
}

}  // namespace

std::string UserCacheFolder(const char* xdgCacheHome, const char* home) {
    return XdgUserFolder(xdgCacheHome, home, ".cache");
}

std::string WindowsCacheFolder(const char* localAppData) {
    if (localAppData == nullptr || *localAppData == '\0') return {};
    return std::string(localAppData) + "\\" + kFolderName;
}

std::string CacheFolderOfThisProcess() {
#ifdef _WIN32
    return WindowsCacheFolder(EnvironmentText("LOCALAPPDATA").c_str());
#else
    return UserCacheFolder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
#endif
}

std::string MakePrivateCacheFolder(const std::string& cacheFolder) {
    MakeFolders(cacheFolder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Made exclusively: two programs at once never share one.
        const std::string candidate = SupportFilePath(cacheFolder, RandomNamePart());
        const std::error_code error = MakeFolder(candidate);
        if (!error) return candidate + kNativeSeparator;
        if (error != std::errc::file_exists) ThrowIoError(kAction, candidate, error.message());
    }
    ThrowIoError(kAction, cacheFolder, "no free name found");
}

}  // namespace linkscribe
