/*
 * Opens a file after checking its kind, and reads its contents up to a limit. OpenFileForReading
 * hands back a stream with the size noted at opening; ReadWholeFile owns that stream, plans its
 * first read by the size and then reads on until the end or the limit.
 */
#include "common/file_reading.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "common/io_error.h"
#include "common/native_path.h"

#ifdef _WIN32
#include <filesystem>
#include <system_error>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace linkscribe {

namespace {
// Lets unique_ptr close the stream on every way out of ReadWholeFile, a throw included.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
}  // namespace

#ifdef _WIN32

OpenedFile OpenFileForReading(const std::string& path, FileKinds kinds) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(NativePath(path), error);
    if (fs::is_directory(status)) ThrowIoError("read file", path, EISDIR);
    if (kinds == FileKinds::RegularOnly && fs::exists(status) && !fs::is_regular_file(status))
        ThrowIoError("open file", path, kNotRegularFile);
    errno = 0;
    OpenedFile opened{OpenFile(path, "rb")};
    if (opened.file == nullptr) ThrowIoError("open file", path, errno);
    if (fs::is_regular_file(status)) opened.size = fs::file_size(NativePath(path), error);
    return opened;
}

#else

OpenedFile OpenFileForReading(const std::string& path, FileKinds kinds) {
    // Without O_NONBLOCK the open itself would wait for a FIFO's writer.
    const bool regularOnly = kinds == FileKinds::RegularOnly;
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (regularOnly ? O_NONBLOCK : 0));
    if (fd < 0) ThrowIoError("open file", path, errno);
    // The reason is passed by value, so errno is saved before close can change it.
    auto fail = [&](std::string_view action, auto reason) {
        ::close(fd);
        ThrowIoError(action, path, reason);
    };
    struct stat info;
    // Asks the open descriptor rather than the path, so the kind checked belongs to the very file
    // that will be read.
    if (::fstat(fd, &info) != 0) fail("open file", errno);
    // Opening a folder read-only succeeds on POSIX, so it has to be refused here.
    if (S_ISDIR(info.st_mode)) fail("read file", EISDIR);
    const bool regular = S_ISREG(info.st_mode);
    if (regularOnly && !regular) fail("open file", kNotRegularFile);
    // Only the open needed O_NONBLOCK; it is cleared so that later reads behave as usual.
    if (regularOnly) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) fail("open file", errno);
    }
    OpenedFile opened{::fdopen(fd, "rb")};
    // A failed fdopen does not take over the descriptor, so fail still has to close it.
    if (opened.file == nullptr) fail("open file", errno);
    if (regular) opened.size = static_cast<std::uint64_t>(info.st_size);
    return opened;
}

#endif

std::string ReadWholeFile(const std::string& path, std::size_t limit) {
    const OpenedFile opened = OpenFileForReading(path);
    const std::unique_ptr<std::FILE, FileCloser> file(opened.file);
    std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(opened.size, limit)), '\0');
    errno = 0;
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A short count means the end or an error. A size of 0, which files in /proc report, gives 0 <
    // 0, so the loop below still reads their contents.
    bool ended = got < bytes.size();
    bytes.resize(got);
    // A file that grew since its size was taken is read on to its end.
    char chunk[1 << 14];
    while (!ended && bytes.size() < limit) {
        // The last piece is cut to the limit: with 10000 bytes read and a limit of 20000, 10000
        // are wanted instead of 16384.
        const std::size_t wanted = std::min(sizeof chunk, limit - bytes.size());
        const std::size_t more = std::fread(chunk, 1, wanted, file.get());
        bytes.append(chunk, more);
        ended = more < wanted;
    }
    // Checked after both reads, since an error stops them just as the end does.
    if (std::ferror(file.get())) ThrowIoError("read file", path, errno != 0 ? errno : EIO);
    return bytes;
}

}  // namespace linkscribe
