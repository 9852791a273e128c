#pragma once

#include <string>
#include <string_view>

namespace linkscribe {

// $XDG_CACHE_HOME/linkscribe when XDG_CACHE_HOME is an absolute path, else
// $HOME/.cache/linkscribe; empty when neither is set. Null stands for unset.
std::string UserCacheFolder(const char* xdgCacheHome, const char* home);
// %LOCALAPPDATA%\linkscribe when LOCALAPPDATA is set (null: unset); empty otherwise.
std::string WindowsCacheFolder(const char* localAppData);
// This process's cache folder by the rules above for its platform; empty when none is named.
std::string CacheFolderOfThisProcess();

// The folder and the missing ones above it, each with mode (narrowed by the umask). Throws
// IoError "Cannot <action> '<path>': <reason>"; a file where a folder should be is named
// ("a file of that name is in the way", "the file '<parent>' is in the way").
void MakeFolders(const std::string& path, unsigned mode, std::string_view action);

// A new folder of this process's own inside cacheFolder, readable by the user only, with a
// fresh name; cacheFolder and its parents are made first when missing (also for the user
// only). Returns the new folder's path with its separator at the end. Throws IoError naming
// the folder that could not be made and the reason.
std::string MakePrivateCacheFolder(const std::string& cacheFolder);

}  // namespace linkscribe
