#include "common/byte_sink.h"

#include <cerrno>
#include <utility>

#include "common/io_error.h"
#include "common/native_path.h"

namespace linkscribe {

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

FileSink::FileSink(FileSink&& other) noexcept
    : ByteSink(other.Name()), file_(std::exchange(other.file_, nullptr)) {}

FileSink::~FileSink() {
    if (file_ != nullptr) std::fclose(file_);
}

void FileSink::Write(std::string_view bytes) {
    if (file_ == nullptr) ThrowIoError("write file", Name(), "the file is not open");
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        ThrowIoError("write file", Name(), errno != 0 ? errno : EIO);
    }
}

void FileSink::Close() {
    if (file_ == nullptr) return;
    std::FILE* file = std::exchange(file_, nullptr);
    errno = 0;
    if (std::fclose(file) != 0) ThrowIoError("write file", Name(), errno);
}

void StreamSink::Write(std::string_view bytes) {
    errno = 0;
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out_) return;
    Fail();
}

void StreamSink::Flush() {
    errno = 0;
    out_.flush();
    if (!out_) Fail();
}

void StreamSink::Fail() {
    readerGone_ = errno == EPIPE;
    ThrowIoError("write to", Name(), "the output stream failed");
}

}  // namespace linkscribe
