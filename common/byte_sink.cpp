#include "common/byte_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/io_error.h"
#include "common/native_path.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace linkscribe {

namespace {
// Blocks this large go to the file in one write of their own: through its stream they would
// first top up its buffer and cost a small write more each.
constexpr std::size_t kDirectWriteBytes = std::size_t{16} << 10;

// Writes all of bytes into the open file; false with errno set on failure.
bool WriteAllTo(std::FILE* file, std::string_view bytes) {
#ifdef _WIN32
    const int fd = _fileno(file);
#else
    const int fd = ::fileno(file);
#endif
    while (!bytes.empty()) {
#ifdef _WIN32
        constexpr std::size_t kLargest = std::size_t{1} << 30;
        const int written =
            _write(fd, bytes.data(), static_cast<unsigned>(std::min(bytes.size(), kLargest)));
#else
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
#endif
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}
}  // namespace

std::FILE* OpenForWriting(const std::string& path, CreateMode mode) {
    return OpenFile(path, mode == CreateMode::New ? "wbx" : "wb");
}

FileSink::FileSink(std::FILE* file, std::string name) : ByteSink(std::move(name)), file_(file) {}

FileSink FileSink::Create(const std::string& path, CreateMode mode, std::string name) {
    if (name.empty()) name = path;
    std::FILE* file = OpenForWriting(path, mode);
    if (file == nullptr) ThrowIoError("create file", name, errno);
    return FileSink(file, std::move(name));
}

// The source keeps a null file_, so the file is closed once; writing to the source throws.
FileSink::FileSink(FileSink&& other) noexcept
    : ByteSink(other.Name()), file_(std::exchange(other.file_, nullptr)) {}

FileSink::~FileSink() {
    if (file_ != nullptr) std::fclose(file_);
}

void FileSink::Write(std::string_view bytes) {
    if (file_ == nullptr) ThrowIoError("write file", Name(), "the file is not open");
    errno = 0;
    if (bytes.size() >= kDirectWriteBytes) {
        // What the stream holds goes first.
        if (std::fflush(file_) != 0 || !WriteAllTo(file_, bytes))
            ThrowIoError("write file", Name(), errno != 0 ? errno : EIO);
        return;
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        ThrowIoError("write file", Name(), errno != 0 ? errno : EIO);
    }
}

void FileSink::Close() {
    if (file_ == nullptr) return;
    // Given up before fclose, which ends the handle even when it fails: the destructor must not
    // close it again.
    std::FILE* file = std::exchange(file_, nullptr);
    errno = 0;
    if (std::fclose(file) != 0) ThrowIoError("write file", Name(), errno);
}

void StreamSink::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t piece =
            pieceBytes_ > 0 && pieceBytes_ < bytes.size() ? pieceBytes_ : bytes.size();
        errno = 0;
        out_.write(bytes.data(), static_cast<std::streamsize>(piece));
        if (!out_) Fail(errno);
        bytes.remove_prefix(piece);
    }
}

void StreamSink::Flush() {
    errno = 0;
    out_.flush();
    if (!out_) Fail(errno);
}

void StreamSink::Fail(int error) {
    readerGone_ = error == EPIPE;
    // The system's reason where the stream's write had one (a file size limit, a full disk).
    if (error != 0) ThrowIoError("write to", Name(), error);
    ThrowIoError("write to", Name(), "the output stream failed");
}

void NativeLineEndSink::Write(std::string_view bytes) {
#ifdef _WIN32
    out_.Write(bytes);
#else
    buffer_.clear();
    if (pendingCr_ && !bytes.empty()) {
        pendingCr_ = false;
        if (bytes.front() != '\n') buffer_.push_back('\r');
    }
    // Run by run between the CRs: CR LF becomes LF, any other CR stays.
    while (!bytes.empty()) {
        const void* found = std::memchr(bytes.data(), '\r', bytes.size());
        if (found == nullptr) {
            buffer_.append(bytes);
            break;
        }
        const auto cr = static_cast<size_t>(static_cast<const char*>(found) - bytes.data());
        buffer_.append(bytes.substr(0, cr));
        if (cr + 1 == bytes.size()) {
            pendingCr_ = true;  // what follows decides
            break;
        }
        const bool lineEnd = bytes[cr + 1] == '\n';
        buffer_.push_back(lineEnd ? '\n' : '\r');
        bytes.remove_prefix(cr + (lineEnd ? 2 : 1));
    }
    if (!buffer_.empty()) out_.Write(buffer_);
#endif
}

void NativeLineEndSink::Finish() {
    if (pendingCr_) out_.Write("\r");
    pendingCr_ = false;
}

}  // namespace linkscribe
