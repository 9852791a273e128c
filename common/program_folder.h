#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace linkscribe {

// Where a run that names no program folder looks for one.
struct ProgramFolderPlaces {
    std::string currentDirectory;
    std::string userFolder;     // the user's own program folder; empty when none can be named
    std::string installedData;  // the installed data folder; empty when unknown
};

// The folders support files come from. Files in folder win, and every write goes there.
// With installed set (the user's own folder over the installed data folder), a file that
// folder lacks is read from installed, so package updates reach the files the user never
// changed. A folder named by path:, --program-folder or the current directory stands alone.
struct ProgramFolders {
    std::string folder;
    std::string installed;  // empty: folder alone

    // The path a support file (a name, or a path below the folder) is read from: folder's
    // own when there is one, else the installed one when there is one, else folder's.
    std::string FileToRead(std::string_view name) const;
    // The folder that path lies in, for readers that take a folder and a name.
    std::string FolderHolding(std::string_view name) const;
};

// This process's places: the current directory; the user's folder (below); the installed
// data folder share/linkscribe beside the executable's bin/ folder.
ProgramFolderPlaces ProgramFolderPlacesOfThisProcess();
// $XDG_DATA_HOME/linkscribe when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/linkscribe; empty when neither is set. Null stands for unset.
std::string UserProgramFolder(const char* xdgDataHome, const char* home);
// The folder of the running executable; empty when the platform does not say.
std::string ExecutableFolder();
// <prefix>/share/linkscribe for an executable in <prefix>/bin.
std::string InstalledDataFolder(const std::string& executableFolder);

// The current directory when it holds ScriptFiles/, else the user's folder over the installed
// data folder (when that holds ScriptFiles/). Decides only; throws IoError when there is
// neither a user's folder nor installed data.
ProgramFolders ChooseProgramFolders(const ProgramFolderPlaces& places);
// The same, with a missing user's folder made (empty: it receives what the user changes)
// and the leftovers of an interrupted copy of earlier versions beside it removed. Throws
// IoError naming the folder and the reason.
ProgramFolders DefaultProgramFolders(const ProgramFolderPlaces& places);

// The StartScript.txt the scripts would start from, when there is none: the path a warning
// names (the installed one when the user's folder lies over it).
std::optional<std::string> MissingStartScript(const ProgramFolders& folders);

}  // namespace linkscribe
