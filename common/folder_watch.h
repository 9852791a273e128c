#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace linkscribe {

// What tells one state of a file from another without reading it: existence, size,
// modification and change times, and where available the file's identity on its device.
struct FileIdentity {
    bool exists = false;  // an existing file that is no folder
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds where the platform has them
    std::int64_t changed = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity ReadFileIdentity(const std::string& path);

// Change notification for a folder tree: the folder (which need not exist yet), every
// folder below it (also ones created later), and the folder's own creation, removal or
// replacement. Where the platform gives no notification, or its limits are reached,
// Active() is false and the caller must compare file identities itself. Apart from
// ChangeNoticed, one thread at a time uses a watch.
class FolderWatch {
  public:
    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Starts watching folder (without trailing separator); false when notification is
    // unavailable.
    bool Start(const std::string& folder);
    void Stop();
    bool Active() const;

    // True when the listening thread has been told of a change since the last look: costs no
    // system call, and may be called from any thread. An event reaches it shortly after the
    // change, not at once.
    bool ChangeNoticed() const;
    // A look now, with the events so far: true when anything in the tree may have changed
    // since the last look (or since Start). Folders created meanwhile are watched from now
    // on. Turns inactive when notification breaks down (lost events, limits); then true once.
    bool Changed();

    // True when a change to the file at path, whether it exists or not, shows in Changed():
    // it lies below the folder without ".." steps, is no symbolic link, and the nearest
    // existing folder on its way is watched.
    bool Covers(const std::string& path) const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace linkscribe
