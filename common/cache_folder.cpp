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
std::error_code MakeFolder(const std::string& path, unsigned mode) {
#ifdef _WIN32
    (void)mode;
    std::error_code error;
    if (std::filesystem::create_directory(NativePath(path), error)) return {};
    return error ? error : std::make_error_code(std::errc::file_exists);
#else
    if (::mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0) return {};
    return {errno, std::generic_category()};
#endif
}

// The nearest folder on the way to path that is something else: what stands in the way.
std::string FileInTheWay(const std::string& path) {
    for (std::filesystem::path at(path); !at.empty() && at != at.parent_path();
         at = at.parent_path()) {
        const FileKind kind = KindOf(at.string());
        if (kind == FileKind::kFolder) return {};
        if (kind != FileKind::kMissing) return at.string();
    }
    return {};
}

}  // namespace

void MakeFolders(const std::string& path, unsigned mode, std::string_view action) {
    if (path.empty() || KindOf(path) == FileKind::kFolder) return;
    const std::filesystem::path parent = NativePath(path).parent_path();
    std::error_code ignored;
    // Something else there makes the folder itself fail, with the reason that names it.
    if (!parent.empty() && parent != NativePath(path) &&
        !std::filesystem::exists(parent, ignored)) {
        MakeFolders(PathText(parent), mode, action);
    }
    const std::error_code error = MakeFolder(path, mode);
    if (!error || (error == std::errc::file_exists && KindOf(path) == FileKind::kFolder)) return;
    if (error == std::errc::file_exists || error == std::errc::not_a_directory ||
        error == std::errc::no_such_file_or_directory) {
        const std::string blocker = FileInTheWay(path);
        if (blocker == path) ThrowIoError(action, path, "a file of that name is in the way");
        if (!blocker.empty())
            ThrowIoError(action, path, "the file '" + blocker + "' is in the way");
    }
    ThrowIoError(action, path, error.message());
}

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
    // For the user only: the decodes of traces the user may read.
    MakeFolders(cacheFolder, 0700, kAction);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Made exclusively: two programs at once never share one.
        const std::string candidate = SupportFilePath(cacheFolder, RandomNamePart());
        const std::error_code error = MakeFolder(candidate, 0700);
        if (!error) return candidate + kNativeSeparator;
        if (error != std::errc::file_exists) ThrowIoError(kAction, candidate, error.message());
    }
    ThrowIoError(kAction, cacheFolder, "no free name found");
}

}  // namespace linkscribe
