/*
 * Reads and writes text through buffers of 65536 bytes. On the reading side, Eof and ReadLineInto
 * call Fill when pos_ meets end_, and once ended_ is set no further data is loaded. On the writing
 * side, short text is copied inline in the header, and MakeRoom, WriteLarge and Flush handle what
 * does not fit. A writer must be closed or flushed to keep its last bytes, since the destructor
 * writes nothing.
 */
#include "common/text_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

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

// Hands out the file's chunks first, then the virtual line end once if it was asked for, and after
// that returns false.
bool TextFileReader::Fill() {
    if (ended_) return false;
    pos_ = 0;
    end_ = 0;
    if (!physicalEnd_) {
        if (file_ == nullptr) ThrowIoError("read file", path_, "the file is closed");
        errno = 0;
        end_ = std::fread(buffer_.get(), 1, kReadChunk, file_);
        // A short read means the end of the file or an error. Bytes read before the end are still
        // handed out, and physicalEnd_ keeps the next call from reading again.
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
        // Searched only up to the CR, so a Ctrl-Z in a later line does not cut this one off.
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
        // The CR may be the last byte of the chunk, and its LF then has to be looked for in the
        // next one.
        if (pos_ == end_ && !Fill()) return;
        if (buffer_[pos_] == kLF) ++pos_;
        return;
    }
}

TextFileWriter::~TextFileWriter() = default;

void TextFileWriter::Create(const std::string& path) {
    if (sink_ != nullptr) Close();
    size_ = 0;
    file_ = std::make_unique<FileSink>(FileSink::Create(path));
    sink_ = file_.get();
}

void TextFileWriter::MakeRoom(size_t count) {
    if (buffer_ == nullptr) {
        buffer_ = std::make_unique<char[]>(kBufferSize);
        capacity_ = kBufferSize;
    }
    if (count > capacity_ - size_) Flush();
}

void TextFileWriter::WriteLarge(std::string_view text) {
    // With 10 bytes buffered and 70000 to write, this flushes the 10; the loop then sends 65536
    // and 4464 stay buffered. Text below the buffer size always fits after this call and skips the
    // loop.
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
    if (sink_ == nullptr) ThrowIoError("write file", "", "the file is not open");
    const size_t size = size_;
    // Emptied before the write, so that a sink that throws does not get the same bytes again from
    // a later Flush.
    size_ = 0;
    sink_->Write(std::string_view(buffer_.get(), size));
    flushed_ += size;
}

void TextFileWriter::Close() {
    if (sink_ == nullptr) return;
    Flush();
    sink_ = nullptr;
    if (file_ != nullptr) std::exchange(file_, nullptr)->Close();
}

}  // namespace linkscribe
