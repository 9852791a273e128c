/*
 * Finds the folder the program keeps its scripts and data in, and fills the user's own one on
 * first use. ProgramFolderPlacesOfThisProcess gathers the candidates, ChooseProgramFolder picks
 * one by looking at the disk without changing it, and DefaultProgramFolder copies the installed
 * data when the pick does not exist yet. An empty text stands for a place that is unknown.
 */
#include "common/program_folder.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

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
constexpr char kAction[] = "create program folder";

// A failed lookup counts as no folder, since error is dropped and is_directory then returns false.
bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(NativePath(path), error);
}

bool HoldsScripts(const std::string& folder) {
    return IsFolder(SupportFilePath(folder, kScriptFolder));
}

// Copies the installed data into a fresh folder beside target and renames it into place, so
// an interrupted copy never leaves a half-filled program folder behind.
void CopyInstalledData(const std::string& installed, const std::string& target) {
    std::error_code error;
    const fs::path to = NativePath(target);
    fs::create_directories(to.parent_path(), error);
    if (error) ThrowIoError(kAction, target, error.message());
    std::random_device random;
    // The work folder has the same parent as target, so the rename normally stays on one file
    // system, and the random number keeps parallel runs apart.
    const fs::path work =
        to.parent_path() / (to.filename().string() + ".new-" + std::to_string(random()));
    fs::copy(NativePath(installed), work, fs::copy_options::recursive, error);
    if (!error) fs::rename(work, to, error);
    if (error) {
        // A second error_code keeps the first failure in error for the message below.
        std::error_code ignored;
        fs::remove_all(work, ignored);
        // Another run may have made it meanwhile.
        if (IsFolder(target)) return;
        ThrowIoError(kAction, target, error.message());
    }
}
}  // namespace

std::string UserProgramFolder(const char* xdgDataHome, const char* home) {
    return XdgUserFolder(xdgDataHome, home, ".local/share");
}

std::string ExecutableFolder() {
#ifdef _WIN32
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length equal to MAX_PATH means the path was cut off, so it is as good as unknown.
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
    // Worked out on the text alone: "/usr/bin" gives "/usr/share/linkscribe", whether or not that
    // exists.
    return PathText(
        (NativePath(executableFolder) / ".." / "share" / kFolderName).lexically_normal());
}

ProgramFolderPlaces ProgramFolderPlacesOfThisProcess() {
    ProgramFolderPlaces places;
    places.currentDirectory = CurrentDirectory();
    const std::string executableFolder = ExecutableFolder();
#ifdef _WIN32
    // An unpacked Windows program keeps its scripts beside the executable; an installed one
    // (bin\ beside share\linkscribe) copies them into the user's folder, as on Linux.
    places.userFolder = executableFolder;
    const std::string installed = InstalledDataFolder(executableFolder);
    const std::string appData = EnvironmentText("APPDATA");
    // Switches to the user's folder only when there is something to copy and a place for it;
    // otherwise installedData stays empty and userFolder remains the executable's folder.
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

std::string ChooseProgramFolder(const ProgramFolderPlaces& places) {
    if (HoldsScripts(places.currentDirectory)) return places.currentDirectory;
    if (places.userFolder.empty()) {
        ThrowIoError("find a program folder", places.currentDirectory,
                     "it holds no ScriptFiles, and neither XDG_DATA_HOME nor HOME is set");
    }
    // An existing user's folder is taken as it is, even without scripts, so the copy never runs
    // over it.
    if (IsFolder(places.userFolder)) return places.userFolder;
    if (!HoldsScripts(places.installedData)) {
        ThrowIoError(kAction, places.userFolder,
                     places.installedData.empty()
                         ? std::string("no installed data folder to copy")
                         : "no installed data folder '" + places.installedData + "' to copy");
    }
    // May not exist yet, but installedData has been checked, which DefaultProgramFolder relies on.
    return places.userFolder;
}

std::string DefaultProgramFolder(const ProgramFolderPlaces& places) {
    const std::string folder = ChooseProgramFolder(places);
    if (!IsFolder(folder)) CopyInstalledData(places.installedData, folder);
    return folder;
}

}  // namespace linkscribe
