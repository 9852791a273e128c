/*
 * Bytes meant for a target are gathered in a work file and reach the target only at Commit, while
 * a device or pipe is written directly. The constructor picks the route by setting either direct_
 * or work_, and Sink, ReleaseFile and Commit follow whichever is set. On POSIX an existing regular
 * target is also opened up front, and Commit then either renames the work file over it or copies
 * the bytes through that descriptor. File operations use target_, with links followed; errors
 * carry name_, the path as given.
 */
#include "common/deferred_output_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "common/io_error.h"
#include "common/native_path.h"
#include "common/paths.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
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
    // The hop limit ends a loop of links, such as a -> b -> a, which would otherwise never finish.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(current, error)) break;
        const fs::path target = fs::read_symlink(current, error);
        if (error) break;
        // A relative target counts from the link's own folder: /a/out -> data/x gives /a/data/x.
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return PathText(current);
}

#ifndef _WIN32
// Falls back to the current folder when the system names no temporary one. The separator is added
// once: /tmp becomes /tmp/.
std::string TemporaryFolder() {
    std::error_code error;
    const fs::path folder = fs::temp_directory_path(error);
    std::string text = error ? std::string(".") : folder.string();
    if (!text.empty() && !IsFolderSeparator(text.back())) text.push_back(kNativeSeparator);
    return text;
}
#endif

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

// Commit is shared by both platforms and needs this definition to link; copyInPlace_ stays false
// here, so it is not called.
void DeferredOutputFile::CopyIntoFile() {}

#else

DeferredOutputFile::DeferredOutputFile(const std::string& path) : name_(path) {
    if (path.empty()) ThrowIoError("create file", path, ENOENT);
    target_ = FollowLinks(path);
    struct stat info;
    if (::stat(target_.c_str(), &info) != 0) {
        // Only a missing file may be created; another failure, such as a folder that may not be
        // searched, is reported at once.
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
    // Opened as "> FILE" would open it, so what it refuses is refused here; emptied only at
    // the copy.
    fileHandle_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fileHandle_ < 0) ThrowIoError("create file", name_, errno);
    const std::string folder = FolderPart(target_);
    const bool folderWritable = ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
    // Private until it is known to take FILE's own permissions.
    work_.emplace(folderWritable ? folder : TemporaryFolder(), kWorkPrefix, "", name_, 0600);
    // The order matters: owner and permissions are tried only when a rename is still possible.
    // With a second hard link, a rename would leave the other name on the old bytes, so that case
    // is copied.
    copyInPlace_ = !folderWritable || info.st_nlink > 1 || !work_->TakeOwnerAndPermissions(target_);
}

DeferredOutputFile::~DeferredOutputFile() {
    if (fileHandle_ >= 0) ::close(fileHandle_);
}

void DeferredOutputFile::CopyIntoFile() {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> from(
        std::fopen(work_->Path().c_str(), "rb"), std::fclose);
    if (!from) ThrowIoError("write file", name_, errno);
    // Emptied only once the work file is open for reading, so a failure to open it leaves the
    // target's bytes alone.
    if (::ftruncate(fileHandle_, 0) != 0) ThrowIoError("write file", name_, errno);
    auto buffer = std::make_unique_for_overwrite<char[]>(1 << 20);
    for (;;) {
        const size_t got = std::fread(buffer.get(), 1, 1 << 20, from.get());
        if (got == 0) {
            if (std::ferror(from.get())) ThrowIoError("write file", name_, errno);
            break;
        }
        // A write may accept only part: if 600 of 1000 bytes go out, the next call sends the 400
        // from position 600.
        for (size_t done = 0; done < got;) {
            const ssize_t written = ::write(fileHandle_, buffer.get() + done, got - done);
            if (written < 0 && errno == EINTR) continue;
            // A write of zero bytes sets no errno, so EIO stands in for the reason.
            if (written <= 0) ThrowIoError("write file", name_, written < 0 ? errno : EIO);
            done += static_cast<size_t>(written);
        }
    }
    // The member is reset before closing, so the destructor cannot close the descriptor again when
    // a failed close throws.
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
    // Closed before either route, since the copy reopens the work file by its path and must find
    // all the bytes there.
    work_->Close();
    if (copyInPlace_) {
        CopyIntoFile();
        work_->Discard();
        return;
    }
    if (const int error = work_->MoveTo(target_)) ThrowIoError("create file", name_, error);
}

}  // namespace linkscribe
