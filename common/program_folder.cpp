#include "common/program_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/cache_folder.h"
#include "common/io_error.h"
#include "common/native_path.h"
#include "common/paths.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace linkscribe {

namespace fs = std::filesystem;

namespace {
constexpr char kFolderName[] = "linkscribe";
constexpr char kScriptFolder[] = "ScriptFiles";
constexpr char kStartScript[] = "StartScript.txt";
// Earlier versions copied the installed data under this name beside the user's folder.
constexpr std::string_view kCopySuffix = ".new-";

bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(NativePath(path), error);
}

bool HoldsScripts(const std::string& folder) {
    return IsFolder(SupportFilePath(folder, kScriptFolder));
}

#ifndef _WIN32
// "<user>.new-<digits>" beside the user's folder: what an interrupted copy left.
void RemoveInterruptedCopies(const std::string& userFolder) {
    const fs::path user(userFolder);
    const std::string prefix = user.filename().string() + std::string(kCopySuffix);
    std::error_code error;
    for (fs::directory_iterator it(user.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || name.size() == prefix.size()) continue;
        const std::string digits = name.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::remove_all(it->path(), ignored);
    }
}
#endif
}  // namespace

std::string ProgramFolders::FileToRead(std::string_view name) const {
    const std::string own = SupportFilePath(folder, ToNativeSeparators(name));
    if (installed.empty() || FileExists(own)) return own;
    const std::string shared = SupportFilePath(installed, ToNativeSeparators(name));
    return FileExists(shared) ? shared : own;
}

std::string ProgramFolders::FolderHolding(std::string_view name) const {
    if (installed.empty()) return folder;
    const std::string path = FileToRead(name);
    return path == SupportFilePath(folder, ToNativeSeparators(name)) ? folder : installed;
}

std::string UserProgramFolder(const char* xdgDataHome, const char* home) {
    return XdgUserFolder(xdgDataHome, home, ".local/share");
}

std::string ExecutableFolder() {
#ifdef _WIN32
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH) return {};
    return PathText(fs::path(std::wstring(path, length)).parent_path());
#elif defined(__linux__)
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
#else
    return {};
#endif
}

std::string InstalledDataFolder(const std::string& executableFolder) {
    if (executableFolder.empty()) return {};
    return PathText(
        (NativePath(executableFolder) / ".." / "share" / kFolderName).lexically_normal());
}

ProgramFolderPlaces ProgramFolderPlacesOfThisProcess() {
    ProgramFolderPlaces places;
    places.currentDirectory = CurrentDirectory();
    const std::string executableFolder = ExecutableFolder();
#ifdef _WIN32
    // An unpacked Windows program keeps its scripts beside the executable; an installed one
    // (bin\ beside share\linkscribe) has the user's folder over them, as on Linux.
    places.userFolder = executableFolder;
    const std::string installed = InstalledDataFolder(executableFolder);
    const std::string appData = EnvironmentText("APPDATA");
    if (!HoldsScripts(executableFolder) && HoldsScripts(installed) && !appData.empty()) {
        places.installedData = installed;
        places.userFolder = SupportFilePath(appData, kFolderName);
    }
#else
    places.userFolder = UserProgramFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    places.installedData = InstalledDataFolder(executableFolder);
#endif
    return places;
}

ProgramFolders ChooseProgramFolders(const ProgramFolderPlaces& places) {
    if (HoldsScripts(places.currentDirectory)) return {places.currentDirectory, {}};
    if (places.userFolder.empty()) {
        ThrowIoError("find a program folder", places.currentDirectory,
                     "it holds no ScriptFiles, and neither XDG_DATA_HOME nor HOME is set");
    }
    ProgramFolders folders{places.userFolder, {}};
    if (HoldsScripts(places.installedData) && places.installedData != places.userFolder) {
        folders.installed = places.installedData;
    } else if (!IsFolder(places.userFolder)) {
        ThrowIoError("find a program folder", places.userFolder,
                     places.installedData.empty()
                         ? std::string("it does not exist, and no installed data folder is known")
                         : "it does not exist, and there is no installed data folder '" +
                               places.installedData + "'");
    }
    return folders;
}

ProgramFolders DefaultProgramFolders(const ProgramFolderPlaces& places) {
    const ProgramFolders folders = ChooseProgramFolders(places);
    if (folders.folder == places.userFolder) {
        MakeFolders(folders.folder, 0777, "create program folder");
#ifndef _WIN32
        RemoveInterruptedCopies(folders.folder);
#endif
    }
    return folders;
}

std::optional<std::string> MissingStartScript(const ProgramFolders& folders) {
    const std::string name = std::string(kScriptFolder) + kNativeSeparator + kStartScript;
    const std::string path = folders.FileToRead(name);
    if (FileExists(path)) return std::nullopt;
    return folders.installed.empty() ? path : SupportFilePath(folders.installed, name);
}

}  // namespace linkscribe
