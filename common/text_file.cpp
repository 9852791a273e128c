#include "common/text_file.h"

#include <cerrno>
#include <cstring>

#include "common/io_error.h"

namespace linkscribe {

namespace {
constexpr char kCR = '\r';
constexpr char kLF = '\n';
}  // namespace

TextFileReader::TextFileReader(const std::string& path, bool virtualFinalLineEnd, FileKinds kinds)
    : path_(path),
      buffer_(std::make_unique_for_overwrite<char[]>(kReadChunk)),
      pendingLineEnd_(virtualFinalLineEnd) {
    const OpenedFile opened = OpenFileForReading(path, kinds);
    file_ = opened.file;
    sizeAtOpen_ = opened.size;
}

TextFileReader::~TextFileReader() {
    if (file_ != nullptr) std::fclose(file_);
}

void TextFileReader::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

bool TextFileReader::Fill() {
    if (ended_) return false;
    pos_ = 0;
    end_ = 0;
    if (!physicalEnd_) {
        if (file_ == nullptr) ThrowIoError("read file", path_, "the file is closed");
        errno = 0;
        end_ = std::fread(buffer_.get(), 1, kReadChunk, file_);
        if (end_ < kReadChunk) {
            if (std::ferror(file_)) ThrowIoError("read file", path_, errno);
            physicalEnd_ = true;
        }
        if (end_ > 0) return true;
    }
    if (pendingLineEnd_) {
        pendingLineEnd_ = false;
        buffer_[0] = kCR;
        buffer_[1] = kLF;
        end_ = 2;
        return true;
    }
    ended_ = true;
    return false;
}

bool TextFileReader::Eof() {
    if (ended_) return true;
    if (pos_ == end_ && !Fill()) return true;
    if (buffer_[pos_] == kCtrlZ) {
        ended_ = true;
        return true;
    }
    return false;
}

void TextFileReader::ReadLine(std::string& line) {
    line.clear();
    ReadLineInto(&line);
}

void TextFileReader::SkipLine() {
    ReadLineInto(nullptr);
}

void TextFileReader::ReadLineInto(std::string* line) {
    for (;;) {
        if (pos_ == end_ && !Fill()) return;
        const char* begin = buffer_.get() + pos_;
        const char* stop = begin + (end_ - pos_);
        // The line goes up to the first CR or Ctrl-Z.
        const char* p =
            static_cast<const char*>(std::memchr(begin, kCR, static_cast<size_t>(stop - begin)));
        if (p == nullptr) p = stop;
        const void* ctrlZ = std::memchr(begin, kCtrlZ, static_cast<size_t>(p - begin));
        if (ctrlZ != nullptr) p = static_cast<const char*>(ctrlZ);
        if (line != nullptr) line->append(begin, p);
        pos_ += static_cast<size_t>(p - begin);
        if (p == stop) continue;
        if (*p == kCtrlZ) {
            ended_ = true;
            return;
        }
        ++pos_;  // the CR
        if (pos_ == end_ && !Fill()) return;
        if (buffer_[pos_] == kLF) ++pos_;
        return;
    }
}

std::string TextFileReader::ReadLine() {
    std::string line;
    ReadLine(line);
    return line;
}

TextFileWriter::~TextFileWriter() {
    if (file_ != nullptr) std::fclose(file_);
}

void TextFileWriter::Create(const std::string& path) {
    if (file_ != nullptr) Close();
    path_ = path;
    size_ = 0;
    errno = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) ThrowIoError("create file", path, errno);
}

void TextFileWriter::MakeRoom(size_t count) {
    if (buffer_ == nullptr) {
        buffer_ = std::make_unique<char[]>(kBufferSize);
        capacity_ = kBufferSize;
    }
    if (count > capacity_ - size_) Flush();
}

void TextFileWriter::WriteLarge(std::string_view text) {
    MakeRoom(text.size() < kBufferSize ? text.size() : kBufferSize);
    while (text.size() > capacity_ - size_) {
        const size_t part = capacity_ - size_;
        std::memcpy(buffer_.get() + size_, text.data(), part);
        size_ += part;
        text.remove_prefix(part);
        Flush();
    }
    if (!text.empty()) std::memcpy(buffer_.get() + size_, text.data(), text.size());
    size_ += text.size();
}

void TextFileWriter::Flush() {
    if (size_ == 0) return;
    if (file_ == nullptr) ThrowIoError("write file", path_, "the file is not open");
    errno = 0;
    const size_t written = std::fwrite(buffer_.get(), 1, size_, file_);
    if (written != size_) {
        const int error = errno;
        size_ = 0;
        ThrowIoError("write file", path_, error != 0 ? error : EIO);
    }
    size_ = 0;
}

void TextFileWriter::Close() {
    if (file_ == nullptr) return;
    Flush();
    std::FILE* file = file_;
    file_ = nullptr;
    errno = 0;
    if (std::fclose(file) != 0) ThrowIoError("write file", path_, errno);
}

}  // namespace linkscribe
