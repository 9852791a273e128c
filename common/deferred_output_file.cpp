#include "common/deferred_output_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "common/io_error.h"
#include "common/native_path.h"
#include "common/paths.h"
#include "common/signal_cleanup.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#endif

namespace linkscribe {

namespace fs = std::filesystem;

namespace {

constexpr char kWorkPrefix[] = ".linkscribe-convert-";

// The file that path names through any links; a link to nothing names the file it would
// create, as "> FILE" does.
std::string FollowLinks(const std::string& path) {
    fs::path current = NativePath(path);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(current, error)) break;
        const fs::path target = fs::read_symlink(current, error);
        if (error) break;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return PathText(current);
}

}  // namespace

#ifdef _WIN32

DeferredOutputFile::DeferredOutputFile(const std::string& path) : name_(path) {
    if (path.empty()) ThrowIoError("create file", path, ENOENT);
    target_ = FollowLinks(path);
    std::error_code error;
    const fs::file_status status = fs::status(NativePath(target_), error);
    if (fs::is_directory(status)) ThrowIoError("create file", name_, EISDIR);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        direct_.emplace(FileSink::Create(target_, CreateMode::Replace, name_));
        return;
    }
    work_.emplace(FolderPart(target_), kWorkPrefix, "", name_);
}

DeferredOutputFile::~DeferredOutputFile() = default;

void DeferredOutputFile::CopyIntoFile() {}

#else

namespace {

constexpr size_t kCopyBlock = 1 << 20;

// Writes all of bytes at offset; false with errno set.
bool WriteAt(int fd, const char* bytes, size_t size, off_t offset) {
    for (size_t done = 0; done < size;) {
        const ssize_t written = ::pwrite(fd, bytes + done, size - done, offset + done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// Copies size bytes from the start of one descriptor over the start of the other and cuts
// the target there; false with errno set.
bool CopyOver(int from, int to, std::uint64_t size) {
    auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBlock);
    for (std::uint64_t offset = 0; offset < size;) {
        const size_t want = static_cast<size_t>(std::min<std::uint64_t>(kCopyBlock, size - offset));
        const ssize_t got = ::pread(from, buffer.get(), want, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;  // the source is shorter than it was
            return false;
        }
        if (!WriteAt(to, buffer.get(), static_cast<size_t>(got), static_cast<off_t>(offset))) {
            return false;
        }
        offset += static_cast<std::uint64_t>(got);
    }
    // Written through to the disk, so that a failure shows while the earlier bytes can still
    // be put back.
    return ::ftruncate(to, static_cast<off_t>(size)) == 0 && ::fdatasync(to) == 0;
}

std::uint64_t SizeOf(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

}  // namespace

DeferredOutputFile::DeferredOutputFile(const std::string& path) : name_(path) {
    if (path.empty()) ThrowIoError("create file", path, ENOENT);
    target_ = FollowLinks(path);
    struct stat info;
    if (::stat(target_.c_str(), &info) != 0) {
        if (errno != ENOENT) ThrowIoError("create file", name_, errno);
        // A new file: the work file's name is all that changes, by a rename into place.
        work_.emplace(FolderPart(target_), kWorkPrefix, "", name_);
        return;
    }
    if (S_ISDIR(info.st_mode)) ThrowIoError("create file", name_, EISDIR);
    if (!S_ISREG(info.st_mode)) {
        // A device or a pipe holds nothing to keep, and cannot be replaced.
        direct_.emplace(FileSink::Create(target_, CreateMode::Replace, name_));
        return;
    }
    // Opened as "> FILE" would open it, so what it refuses is refused here; rewritten only at
    // the copy. Read too where the user may, so the earlier bytes can be kept for a failure.
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY;
    fileHandle_ = ::open(target_.c_str(), O_RDWR | kFlags);
    fileReadable_ = fileHandle_ >= 0;
    if (fileHandle_ < 0) fileHandle_ = ::open(target_.c_str(), O_WRONLY | kFlags);
    if (fileHandle_ < 0) ThrowIoError("create file", name_, errno);
    const std::string folder = FolderPart(target_);
    const bool folderWritable = ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
    // Private until it is known to take FILE's own permissions.
    if (folderWritable) {
        work_.emplace(folder, kWorkPrefix, "", name_, 0600);
    } else {
        TransientFile::EmplaceInTemporaryFolder(work_, kWorkPrefix, name_, 0600);
    }
    copyInPlace_ = !folderWritable || info.st_nlink > 1 || !work_->TakeOwnerAndPermissions(target_);
}

DeferredOutputFile::~DeferredOutputFile() {
    if (fileHandle_ >= 0) ::close(fileHandle_);
}

void DeferredOutputFile::KeepEarlierBytes(std::uint64_t size, std::optional<TransientFile>& kept) {
    if (!fileReadable_ || size == 0) return;
    // Beside the work file, private: FILE may be another user's.
    kept.emplace(FolderPart(work_->Path()), kWorkPrefix, "", name_, 0600);
    auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBlock);
    for (std::uint64_t offset = 0; offset < size;) {
        const size_t want = static_cast<size_t>(std::min<std::uint64_t>(kCopyBlock, size - offset));
        const ssize_t got = ::pread(fileHandle_, buffer.get(), want, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) ThrowIoError("read file", name_, got < 0 ? errno : EIO);
        kept->Sink().Write(std::string_view(buffer.get(), static_cast<size_t>(got)));
        offset += static_cast<std::uint64_t>(got);
    }
    kept->Close();
}

void DeferredOutputFile::ReserveRoom(std::uint64_t oldSize, std::uint64_t newSize) {
    if (newSize <= oldSize) return;  // the blocks FILE has already are enough
#ifdef __linux__
    // Allocated behind the end without moving it: FILE reads as before until it is rewritten.
    if (::fallocate(fileHandle_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(newSize)) == 0) {
        return;
    }
    const int error = errno;
    if (error != EOPNOTSUPP && error != ENOSYS) {
        // What was allocated behind the end before the failure is given back.
        ::fallocate(fileHandle_, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
                    static_cast<off_t>(oldSize), static_cast<off_t>(newSize - oldSize));
        ThrowIoError("write file", name_, error);
    }
#endif
    // No reservation on this file system: the free room must at least hold the growth; a
    // failure after that is met by putting the earlier bytes back.
    struct statvfs room {};
    if (::fstatvfs(fileHandle_, &room) == 0 &&
        static_cast<std::uint64_t>(room.f_bavail) * room.f_frsize < newSize - oldSize) {
        ThrowIoError("write file", name_, ENOSPC);
    }
}

void DeferredOutputFile::CopyIntoFile() {
    const int from = ::open(work_->Path().c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) ThrowIoError("write file", name_, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{from};
    const std::uint64_t oldSize = SizeOf(fileHandle_);
    const std::uint64_t newSize = SizeOf(from);
    // Up to here a failure leaves FILE untouched.
    std::optional<TransientFile> earlier;
    KeepEarlierBytes(oldSize, earlier);
    int kept = -1;
    if (earlier) kept = ::open(earlier->Path().c_str(), O_RDONLY | O_CLOEXEC);
    if (earlier && kept < 0) ThrowIoError("read file", earlier->Path(), errno);
    const Closer keptCloser{kept};
    ReserveRoom(oldSize, newSize);
    {
        // Rewritten whole, or put back whole: a signal meanwhile waits for the end.
        const FatalSignalsHeld held;
        if (!CopyOver(from, fileHandle_, newSize)) {
            const int error = errno;
            const bool putBack = oldSize == 0 ? ::ftruncate(fileHandle_, 0) == 0
                                              : kept >= 0 && CopyOver(kept, fileHandle_, oldSize);
            if (putBack) ThrowIoError("write file", name_, error);
            std::string reason = std::strerror(error);
            if (earlier) {
                reason += "; its earlier content is kept in '" + earlier->Keep() + "'";
            } else {
                reason += "; it could not be read, so its earlier content is lost";
            }
            ThrowIoError("write file", name_, reason);
        }
    }
    const int handle = std::exchange(fileHandle_, -1);
    if (::close(handle) != 0) ThrowIoError("write file", name_, errno);
}

#endif

ByteSink& DeferredOutputFile::Sink() {
    if (direct_) return *direct_;
    return work_->Sink();
}

std::FILE* DeferredOutputFile::ReleaseFile() {
    return direct_ ? direct_->Release() : work_->Sink().Release();
}

void DeferredOutputFile::Commit() {
    if (direct_) {
        direct_->Close();
        return;
    }
    work_->Close();
    if (copyInPlace_) {
        CopyIntoFile();
        work_->Discard();
        return;
    }
    if (const int error = work_->MoveTo(target_)) ThrowIoError("create file", name_, error);
}

}  // namespace linkscribe
