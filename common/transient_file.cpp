#include "common/transient_file.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include "common/io_error.h"
#include "common/native_path.h"
#include "common/random_name.h"
#include "common/signal_cleanup.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace linkscribe {

namespace {

// A new file at path, or null with errno set (EEXIST for anything already there, a link too).
std::FILE* CreateExclusively(const std::string& path, unsigned mode) {
    errno = 0;
#ifdef _WIN32
    (void)mode;
    return OpenFile(path, "wbx");
#else
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
               static_cast<mode_t>(mode));
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.c_str());
        errno = error;
    }
    return file;
#endif
}

}  // namespace

TransientFile::TransientFile(const std::string& folder, std::string_view prefix,
                             std::string_view suffix, std::string name, unsigned mode) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder;
        candidate.append(prefix).append(RandomNamePart()).append(suffix);
        // Registered before it exists: holding the signals covers this thread only, and a
        // signal taken by another thread (the folder watch, a worker) in between would
        // otherwise leave the file behind.
        FatalSignalsHeld held;
        const int slot = RegisterForRemovalOnSignal(candidate);
        if (std::FILE* file = CreateExclusively(candidate, mode)) {
            path_ = std::move(candidate);
            sink_.emplace(file, name.empty() ? path_ : std::move(name));
            signalSlot_ = slot;
            return;
        }
        const int error = errno;
        UnregisterRemovalOnSignal(slot);
        if (error != EEXIST) ThrowIoError("create file", name.empty() ? candidate : name, error);
    }
    ThrowIoError("create file", name.empty() ? folder : name, "no free name found");
}

bool TransientFile::TakeOwnerAndPermissions(const std::string& model) {
#ifdef _WIN32
    (void)model;
    return true;
#else
    struct stat wanted;
    struct stat own;
    std::FILE* file = sink_ ? sink_->File() : nullptr;
    if (file == nullptr || ::stat(model.c_str(), &wanted) != 0) return false;
    const int fd = ::fileno(file);
    if (::fstat(fd, &own) != 0) return false;
    if ((own.st_uid != wanted.st_uid || own.st_gid != wanted.st_gid) &&
        ::fchown(fd, wanted.st_uid, wanted.st_gid) != 0) {
        return false;
    }
    // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
    return ::fchmod(fd, wanted.st_mode & 07777) == 0;
#endif
}

int TransientFile::MoveTo(const std::string& target) {
    FatalSignalsHeld held;  // renamed and unregistered together
    if (RenameFile(path_, target) != 0) return errno != 0 ? errno : EIO;
    UnregisterRemovalOnSignal(std::exchange(signalSlot_, -1));
    path_.clear();
    sink_.reset();
    return 0;
}

void TransientFile::Discard() noexcept {
    sink_.reset();  // closes
    if (path_.empty()) return;
    FatalSignalsHeld held;
    RemoveFile(path_.c_str());
    UnregisterRemovalOnSignal(std::exchange(signalSlot_, -1));
    path_.clear();
}

}  // namespace linkscribe
