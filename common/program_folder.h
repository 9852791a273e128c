#pragma once

#include <string>

namespace linkscribe {

// Where a run that names no program folder looks for one.
struct ProgramFolderPlaces {
    std::string currentDirectory;
    std::string userFolder;     // the user's own program folder; empty when none can be named
    std::string installedData;  // the installed data folder; empty when unknown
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

// The current directory when it holds ScriptFiles/, else the user's folder. Decides only;
// throws IoError when the user's folder is missing and cannot be made.
std::string ChooseProgramFolder(const ProgramFolderPlaces& places);
// The chosen folder; a missing user's folder is made first, as a copy of the installed data
// folder (complete or not at all). Throws IoError naming the folder and the reason.
std::string DefaultProgramFolder(const ProgramFolderPlaces& places);

}  // namespace linkscribe
