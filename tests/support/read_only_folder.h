#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/temp_dir.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace linkscribe::test {

// Root writes into a folder whatever its permission bits say, so tests of read-only folders
// skip there (their ctest entry runs them as an unprivileged user instead).
inline bool WritesIgnorePermissions() {
#ifdef _WIN32
    return true;  // a Windows folder's write protection is no permission bit
#else
    return ::geteuid() == 0;
#endif
}

// A folder without write permission while this lives; given back afterwards, so that the
// TempDir holding it can remove it.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(std::string path) : path_(std::move(path)) {
        std::filesystem::permissions(path_, std::filesystem::perms(0555));
    }
    ~ReadOnlyFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms(0755), ignored);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  private:
    std::string path_;
};

// The names and bytes of a folder's files (sub-folders as names with a trailing "/").
inline std::map<std::string, std::string> FolderContent(const std::string& folder) {
    std::map<std::string, std::string> content;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory()) {
            content[name + "/"] = "";
        } else {
            content[name] = ReadFileBytes(entry.path().string());
        }
    }
    return content;
}

}  // namespace linkscribe::test
