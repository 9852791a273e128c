#pragma once

#include <string>
#include <string_view>

namespace linkscribe::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path of a file in the folder (no separator at the end of Path()); "/" in name stands for
    // the native separator.
    std::string File(std::string_view name) const;
    // Writes bytes to a file in the folder, creating sub-folders; returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const;
    // A FIFO, or a symbolic link to target, in the folder, creating sub-folders; returns its
    // path.
    std::string MakeFifo(std::string_view name) const;
    std::string MakeLink(std::string_view name, const std::string& target) const;

  private:
    std::string path_;
};

std::string ReadFileBytes(const std::string& path);

}  // namespace linkscribe::test
