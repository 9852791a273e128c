#include "common/transient_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "common/io_error.h"
#include "common/native_path.h"
#include "common/paths.h"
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
        // Registered before it exists, both in one held section: no signal, on whatever
        // thread it is taken, can come in between and leave the file behind.
        FatalSignalsHeld held;
        const int slot = RegisterForRemovalOnSignal(candidate);
        if (std::FILE* file = CreateExclusively(candidate, mode)) {
            path_ = std::move(candidate);
#ifndef _WIN32
            id_ = IdOfDescriptor(::fileno(file));
#endif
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

void TransientFile::EmplaceInTemporaryFolder(std::optional<TransientFile>& file,
                                             std::string_view prefix, std::string name,
                                             unsigned mode) {
    const std::string folder = TemporaryFolder();
    try {
        file.emplace(folder, prefix, "", std::move(name), mode);
    } catch (const IoError& error) {
        std::string shown = folder;
        if (shown.size() > 1 && IsFolderSeparator(shown.back())) shown.pop_back();
        const int reason = error.ErrorNumber() != 0 ? error.ErrorNumber() : EIO;
        ThrowIoError("create file in " + TemporaryFolderLabel(), shown, reason);
    }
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

std::string TransientFile::Keep() {
    FatalSignalsHeld held;
    sink_.reset();
    UnregisterRemovalOnSignal(std::exchange(signalSlot_, -1));
    return std::exchange(path_, std::string());
}

void TransientFile::Discard() noexcept {
    sink_.reset();  // closes
    if (path_.empty()) return;
    FatalSignalsHeld held;
    RemoveFile(path_.c_str());
    UnregisterRemovalOnSignal(std::exchange(signalSlot_, -1));
    path_.clear();
}

std::string TemporaryFolder() {
    std::string folder;
#ifdef _WIN32
    std::error_code error;
    folder = PathText(std::filesystem::temp_directory_path(error));
#else
    const char* tmpdir = std::getenv("TMPDIR");
    folder = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
#endif
    if (!folder.empty() && !IsFolderSeparator(folder.back())) folder.push_back(kNativeSeparator);
    return folder;
}

std::string TemporaryFolderLabel() {
#ifdef _WIN32
    return "the temporary folder";
#else
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir != nullptr && *tmpdir != '\0' ? "TMPDIR" : "the temporary folder";
#endif
}

}  // namespace linkscribe
