/*
 * Serves a file's bytes by offset, either straight into a caller's buffer (ReadAt) or as views of
 * a small list of cached blocks (BlockAt). The platform's Handle keeps the file open and remembers
 * its identity; its Open, SizeNow and Read report failure through errno, which FileBlocks turns
 * into an IoError. The size noted by the constructor is the measure for everything later: a read
 * that falls short of it, or a smaller size found afterwards, means the file shrank. ReadAt leaves
 * the cache alone, but BlockAt reorders it without a lock, so calls to BlockAt on one object must
 * not overlap.
 */
#include "common/file_blocks.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "common/io_error.h"
#include "common/native_path.h"

namespace linkscribe {

#ifdef _WIN32
// Opened so that others may delete, rename or write the file while it is shown, as on POSIX;
// reads are positioned (an offset with every read), so several threads may read at once.
struct FileBlocks::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
    // Taken once at opening, for SameAsPath to compare with whatever the path names later.
    BY_HANDLE_FILE_INFORMATION identity{};
    ~Handle() {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    static int ErrnoOf(DWORD error) { return ErrnoOfWindowsError(error); }
    bool Open(const std::string& path) {
        file = CreateFileW(WidePath(path).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // When only the second call fails, the handle stays set and the destructor closes it.
        if (file == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file, &identity)) {
            errno = ErrnoOf(GetLastError());
            return false;
        }
        return true;
    }
    std::int64_t SizeNow() const {
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(file, &size)) {
            errno = ErrnoOf(GetLastError());
            return -1;
        }
        return size.QuadPart;
    }
    // Bytes read, or -1 with errno set.
    std::int64_t Read(std::uint64_t offset, std::size_t size, char* out) const {
        std::size_t done = 0;
        while (done < size) {
            OVERLAPPED at{};
            const std::uint64_t position = offset + done;
            // The offset travels as two 32-bit halves: 5 GiB is 0x140000000, so Offset is
            // 0x40000000 and OffsetHigh is 1.
            at.Offset = static_cast<DWORD>(position & 0xffffffffu);
            at.OffsetHigh = static_cast<DWORD>(position >> 32);
            // ReadFile counts in 32 bits, so a larger request is split into pieces of at most 1
            // GiB.
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
            DWORD got = 0;
            if (!ReadFile(file, out + done, chunk, &got, &at)) {
                const DWORD error = GetLastError();
                // A positioned read at the end of the file fails with this code; it is taken as
                // the end, so the caller gets a short count as with pread.
                if (error == ERROR_HANDLE_EOF) break;
                errno = ErrnoOf(error);
                return -1;
            }
            if (got == 0) break;
            done += got;
        }
        return static_cast<std::int64_t>(done);
    }
    bool SameAsPath(const std::string& path) const {
        // Only attributes are requested, as no bytes are read. The index must match together with
        // the volume, because another volume can use the same index.
        const HANDLE other = CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (other == INVALID_HANDLE_VALUE) return false;
        BY_HANDLE_FILE_INFORMATION info{};
        const bool same = GetFileInformationByHandle(other, &info) &&
                          info.dwVolumeSerialNumber == identity.dwVolumeSerialNumber &&
                          info.nFileIndexHigh == identity.nFileIndexHigh &&
                          info.nFileIndexLow == identity.nFileIndexLow;
        CloseHandle(other);
        return same;
    }
};
#else
// The POSIX counterpart: device and inode together identify the open file, and pread leaves the
// shared file position untouched.
struct FileBlocks::Handle {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    ~Handle() {
        if (fd >= 0) ::close(fd);
    }
    bool Open(const std::string& path) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (::fstat(fd, &st) != 0) return false;
        device = st.st_dev;
        inode = st.st_ino;
        return true;
    }
    std::int64_t SizeNow() const {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
    }
    // Returns fewer than size bytes only when the end of the file comes first; an error gives -1
    // even after some bytes have arrived.
    std::int64_t Read(std::uint64_t offset, std::size_t size, char* out) const {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got =
                ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
            if (got < 0) {
                // A signal interrupted the call before any byte was read, so the same range is
                // asked for again.
                if (errno == EINTR) continue;
                return -1;
            }
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        return static_cast<std::int64_t>(done);
    }
    bool SameAsPath(const std::string& path) const {
        struct stat st {};
        // stat follows links, so a path that is a link still matches while it leads to the same
        // file.
        return ::stat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode;
    }
};
#endif

FileBlocks::FileBlocks(const std::string& path) : FileBlocks(path, Options{}) {}

FileBlocks::FileBlocks(const std::string& path, Options options)
    : path_(path), options_(options), handle_(std::make_unique<Handle>()) {
    // BlockAt divides by the block size, so zero is raised to one.
    if (options_.blockSize == 0) options_.blockSize = 1;
    // With zero here, BlockAt would call pop_back on an empty list.
    if (options_.cachedBlocks == 0) options_.cachedBlocks = 1;
    if (!handle_->Open(path)) ThrowIoError("open file", path, errno);
    const std::int64_t size = handle_->SizeNow();
    if (size < 0) ThrowIoError("open file", path, errno);
    size_ = static_cast<std::uint64_t>(size);
}

// Defined here because unique_ptr needs the complete Handle type to delete it.
FileBlocks::~FileBlocks() = default;

void FileBlocks::ThrowShrunk(std::uint64_t have) const {
    ThrowIoError("read file", path_,
                 "it shrank from " + std::to_string(size_) + " to " + std::to_string(have) +
                     " bytes while shown; another program changed or truncated it");
}

void FileBlocks::ReadAt(std::uint64_t offset, std::size_t size, char* out) const {
    if (size == 0) return;
    const std::int64_t got = handle_->Read(offset, size, out);
    if (got < 0) ThrowIoError("read file", path_, errno);
    if (static_cast<std::size_t>(got) < size) {
        // The size is asked for again to tell the user the present length. If that fails, the end
        // of the bytes just read serves: offset 4096 with 100 bytes got gives 4196.
        const std::int64_t now = handle_->SizeNow();
        ThrowShrunk(now < 0 ? offset + static_cast<std::uint64_t>(got)
                            : static_cast<std::uint64_t>(now));
    }
}

std::string_view FileBlocks::BlockAt(std::uint64_t offset, std::uint64_t* blockStart) const {
    // Rounds down to a block boundary: with blocks of 1048576 bytes, offset 2500000 gives start
    // 2097152.
    const std::uint64_t start = offset - offset % options_.blockSize;
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if (it->start != start) continue;
        // Splicing moves the list node without copying its bytes and keeps the least recently used
        // block at the back.
        if (it != cache_.begin()) cache_.splice(cache_.begin(), cache_, it);
        *blockStart = start;
        return {cache_.front().bytes.data(), cache_.front().bytes.size()};
    }
    // The last block is cut to the file: size 2500000 leaves 402848 bytes from 2097152. At or past
    // the end the length is 0, which also keeps the unsigned subtraction from wrapping.
    const std::uint64_t length =
        start >= size_ ? 0 : std::min<std::uint64_t>(options_.blockSize, size_ - start);
    Block block;
    block.start = start;
    block.bytes.resize(static_cast<std::size_t>(length));
    // Read before anything is evicted, so a read that throws leaves the cache as it was.
    ReadAt(start, block.bytes.size(), block.bytes.data());
    // Dropping the back block ends the life of any view into it.
    if (cache_.size() >= options_.cachedBlocks) cache_.pop_back();
    cache_.push_front(std::move(block));
    *blockStart = start;
    return {cache_.front().bytes.data(), cache_.front().bytes.size()};
}

void FileBlocks::ThrowIfShrunk() const {
    const std::int64_t now = handle_->SizeNow();
    // A size that cannot be determined is not taken as shrinking, and growth is ignored.
    if (now >= 0 && static_cast<std::uint64_t>(now) < size_) {
        ThrowShrunk(static_cast<std::uint64_t>(now));
    }
}

FileBlocks::State FileBlocks::Check() const {
    const std::int64_t now = handle_->SizeNow();
    // Tested first, so a file both shortened and replaced is reported as shrunk.
    if (now >= 0 && static_cast<std::uint64_t>(now) < size_) return State::kShrunk;
    if (!handle_->SameAsPath(path_)) return State::kGoneOrReplaced;
    return State::kIntact;
}

}  // namespace linkscribe
