#include "common/folder_watch.h"

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include "common/native_path.h"
#endif

#ifdef __linux__
#include <poll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>
#endif

namespace linkscribe {

#ifdef __linux__

FileIdentity ReadFileIdentity(const std::string& path) {
    FileIdentity identity;
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return identity;
    identity.exists = true;
    identity.size = static_cast<std::uint64_t>(info.st_size);
    identity.modified = info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec;
    identity.changed = info.st_ctim.tv_sec * 1'000'000'000LL + info.st_ctim.tv_nsec;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    return identity;
}

namespace {

using FolderId = std::pair<std::uint64_t, std::uint64_t>;  // device, inode

// Everything that can change what a file in the tree reads as, or whether it is there.
constexpr std::uint32_t kTreeEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE |
                                      IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_MOVED_FROM |
                                      IN_MOVED_TO;
constexpr std::uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

bool StatFolder(const std::string& path, FolderId& id) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    id = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    return true;
}

std::string ParentOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// One inotify instance for the whole process: closing an instance costs the kernel a grace
// period (milliseconds), and a program may set up many engines. Kernel watches are never
// removed (that costs as much); a watch whose folder is deleted goes by itself, and one that
// nobody uses any more is simply not listened to. A thread of its own waits for the events
// and hands them on as they come, so that looking for a change costs a frame no system call.
class Notifications {
  public:
    using Listener = std::function<void(const inotify_event&, const char* name)>;

    // Never destroyed: watches owned by static objects may be forgotten after exit began.
    static Notifications& Instance() {
        static Notifications* const instance = new Notifications;
        return *instance;
    }

    // The watch of a folder, shared by all who watch it; -1 on failure (errno set).
    int Watch(const std::string& folder) {
        if (!Available()) return -1;
        std::call_once(listening_, [this] { std::thread([this] { ListenForEvents(); }).detach(); });
        return ::inotify_add_watch(fd_, folder.c_str(), kTreeEvents | IN_ONLYDIR);
    }
    bool Available() const { return fd_ >= 0 && !brokenDown_; }

    void Listen(int wd, void* owner, Listener listener) {
        std::lock_guard lock(mutex_);
        listeners_[wd].push_back({owner, std::move(listener)});
    }
    void Forget(void* owner) {
        std::lock_guard lock(mutex_);
        for (auto it = listeners_.begin(); it != listeners_.end();) {
            auto& list = it->second;
            std::erase_if(list, [owner](const Entry& entry) { return entry.owner == owner; });
            it = list.empty() ? listeners_.erase(it) : std::next(it);
        }
        std::erase_if(overflowListeners_,
                      [owner](const Entry& entry) { return entry.owner == owner; });
    }
    // Told when events were lost, or when reading them broke down.
    void ListenForOverflow(void* owner, Listener listener) {
        std::lock_guard lock(mutex_);
        overflowListeners_.push_back({owner, std::move(listener)});
    }

    // Reads every pending event (one non-blocking read when there is none) and hands each to
    // the listeners of its watch. False when reading broke down.
    bool Poll() {
        std::lock_guard lock(mutex_);
        return PollLocked();
    }

  private:
    struct Entry {
        void* owner;
        Listener listener;
    };

    Notifications() : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

    bool PollLocked() {
        if (fd_ < 0 || brokenDown_) return false;
        int pending = 0;  // asking costs less than a read that finds nothing
        if (::ioctl(fd_, FIONREAD, &pending) == 0 && pending == 0) return true;
        for (;;) {
            const ssize_t got = ::read(fd_, events_.data(), events_.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0 && errno == EAGAIN) return true;
            if (got <= 0) return BreakDown();
            for (ssize_t offset = 0; offset < got;) {
                inotify_event event;
                std::memcpy(&event, events_.data() + offset, sizeof event);
                const char* name = events_.data() + offset + sizeof(inotify_event);
                Dispatch(event, event.len > 0 ? name : "");
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            }
        }
    }

    // From now on nobody can rely on the events: everyone is told, and watches fail.
    bool BreakDown() {
        brokenDown_ = true;
        inotify_event none{};
        for (const Entry& entry : overflowListeners_) entry.listener(none, "");
        return false;
    }

    void ListenForEvents() {
        for (;;) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, -1) < 0) {
                if (errno == EINTR) continue;
                std::lock_guard lock(mutex_);
                BreakDown();
                return;
            }
            if (!Poll()) return;
        }
    }

    void Dispatch(const inotify_event& event, const char* name) {
        if ((event.mask & IN_Q_OVERFLOW) != 0) {
            for (const Entry& entry : overflowListeners_) entry.listener(event, name);
            return;
        }
        const auto found = listeners_.find(event.wd);
        if (found == listeners_.end()) return;
        for (const Entry& entry : found->second) entry.listener(event, name);
        if ((event.mask & IN_IGNORED) != 0) listeners_.erase(found);  // the kernel dropped it
    }

    const int fd_;
    std::atomic<bool> brokenDown_ = false;
    std::once_flag listening_;
    std::mutex mutex_;
    std::unordered_map<int, std::vector<Entry>> listeners_;
    std::vector<Entry> overflowListeners_;
    alignas(inotify_event) std::array<char, 16384> events_;
};

}  // namespace

struct FolderWatch::Impl {
    std::string root;      // as given, for Covers
    std::string absolute;  // absolute and normalised, for the watches
    std::set<FolderId> treeFolders;
    std::set<int> treeWatches;
    bool active = false;
    std::atomic<bool> changed = false;

    void Forget() {
        Notifications::Instance().Forget(this);
        treeFolders.clear();
        treeWatches.clear();
    }

    // Every watch set anew (existing kernel watches are found again); the caller drops what
    // it knew, so nothing that happened meanwhile is lost.
    bool Rebuild() {
        Forget();
        Notifications& notifications = Notifications::Instance();
        if (!notifications.Available()) return false;
        notifications.ListenForOverflow(
            this, [this](const inotify_event&, const char*) { changed = true; });
        std::string child = absolute;
        for (std::string folder = ParentOf(absolute); !folder.empty();
             child = folder, folder = folder == "/" ? std::string() : ParentOf(folder)) {
            const int wd = notifications.Watch(folder);
            if (wd < 0) {
                if (errno == ENOENT || errno == ENOTDIR || errno == EACCES) continue;
                return false;
            }
            // Above the tree only the entry on the way down counts, and the folder itself.
            notifications.Listen(wd, this,
                                 [this, name = child.substr(child.find_last_of('/') + 1)](
                                     const inotify_event& event, const char* entry) {
                                     if ((event.mask & kSelfEvents) != 0 || name == entry)
                                         changed = true;
                                 });
        }
        return AddTree(absolute);
    }

    bool AddTree(const std::string& folder) {
        Notifications& notifications = Notifications::Instance();
        const int wd = notifications.Watch(folder);
        if (wd < 0)
            return errno == ENOENT || errno == ENOTDIR;   // gone or no folder: the parent tells
        if (!treeWatches.insert(wd).second) return true;  // reached again through a symbolic link
        notifications.Listen(wd, this,
                             [this](const inotify_event&, const char*) { changed = true; });
        FolderId id;
        if (StatFolder(folder, id)) treeFolders.insert(id);
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            std::error_code kindError;
            if (it->is_directory(kindError) && !AddTree(it->path().string())) return false;
        }
        return true;
    }
};

FolderWatch::FolderWatch() : impl_(std::make_unique<Impl>()) {}
FolderWatch::~FolderWatch() {
    impl_->Forget();
}

bool FolderWatch::Start(const std::string& folder) {
    Stop();
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) return false;
    impl_->root = folder;
    impl_->absolute = absolute.lexically_normal().string();
    while (impl_->absolute.size() > 1 && impl_->absolute.back() == '/') impl_->absolute.pop_back();
    impl_->changed = false;
    impl_->active = impl_->Rebuild();
    if (!impl_->active) impl_->Forget();
    return impl_->active;
}

void FolderWatch::Stop() {
    impl_->Forget();
    impl_->active = false;
}

bool FolderWatch::Active() const {
    return impl_->active;
}

bool FolderWatch::ChangeNoticed() const {
    return impl_->active && impl_->changed.load(std::memory_order_acquire);
}

bool FolderWatch::Changed() {
    Impl& impl = *impl_;
    if (!impl.active) return false;
    if (!Notifications::Instance().Poll()) impl.changed = true;
    if (!impl.changed) return false;
    // New folders, removed ones and lost events are all covered by watching anew.
    impl.changed = false;
    impl.active = impl.Rebuild();
    if (!impl.active) impl.Forget();
    return true;
}

bool FolderWatch::Covers(const std::string& path) const {
    const Impl& impl = *impl_;
    if (!impl.active) return false;
    const std::string& root = impl.root;
    if (path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
        path[root.size()] != '/')
        return false;
    // Below the tree without ".." steps, which could lead out of it through a link.
    for (size_t begin = root.size() + 1; begin <= path.size();) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) end = path.size();
        if (std::string_view(path).substr(begin, end - begin) == "..") return false;
        begin = end + 1;
    }
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) return false;
    // The nearest existing folder on the way down must be watched; above the tree, the
    // watches of the folders above it report the tree's creation.
    for (std::string folder = ParentOf(path); folder.size() >= root.size();
         folder = ParentOf(folder)) {
        FolderId id;
        if (StatFolder(folder, id)) return impl.treeFolders.count(id) > 0;
        if (folder.size() == root.size()) break;
    }
    FolderId rootId;
    return !StatFolder(root, rootId);
}

#else  // no change notification: callers compare file identities

#ifdef _WIN32
// The file's index on its volume and its change time (which setting the modification time
// back also moves) tell a rewrite or a replacement by rename that keeps size and time.
FileIdentity ReadFileIdentity(const std::string& path) {
    FileIdentity identity;
    const HANDLE file = CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return identity;
    BY_HANDLE_FILE_INFORMATION info;
    FILE_BASIC_INFO basic;
    if (GetFileInformationByHandle(file, &info) &&
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        identity.exists = true;
        identity.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
        identity.modified = (std::int64_t(info.ftLastWriteTime.dwHighDateTime) << 32) |
                            info.ftLastWriteTime.dwLowDateTime;
        if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
            identity.changed = basic.ChangeTime.QuadPart;
        }
        identity.device = info.dwVolumeSerialNumber;
        identity.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    CloseHandle(file);
    return identity;
}
#else
FileIdentity ReadFileIdentity(const std::string& path) {
    FileIdentity identity;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return identity;
    identity.exists = true;
    identity.size = std::filesystem::file_size(path, error);
    identity.modified = std::filesystem::last_write_time(path, error).time_since_epoch().count();
    return identity;
}
#endif

struct FolderWatch::Impl {};
FolderWatch::FolderWatch() : impl_(std::make_unique<Impl>()) {}
FolderWatch::~FolderWatch() = default;
bool FolderWatch::Start(const std::string&) {
    return false;
}
void FolderWatch::Stop() {}
bool FolderWatch::Active() const {
    return false;
}
bool FolderWatch::ChangeNoticed() const {
    return false;
}
bool FolderWatch::Changed() {
    return false;
}
bool FolderWatch::Covers(const std::string&) const {
    return false;
}

#endif

}  // namespace linkscribe
