/*
 * Reads a text file line by line through one buffer and writes one through another. The reader
 * settles the line end once, at the first line: a CR anywhere before a Ctrl-Z makes CR the line
 * end, and an LF right behind it is swallowed. Ctrl-Z ends the text. A line is returned as a view
 * into the buffer until a refill or the buffer's end forces a copy into line_. The writer collects
 * text and hands it to a sink when its buffer is full or it is closed; Close must run for the last
 * part to be written.
 */
#include "common/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/io_error.h"

namespace linkscribe {

namespace {
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr size_t kLookAheadChunk = size_t{1} << 20;

const char* Find(const char* begin, const char* stop, char c) {
    return static_cast<const char*>(std::memchr(begin, c, static_cast<size_t>(stop - begin)));
}

#ifdef _WIN32
std::int64_t Tell(std::FILE* file) {
    return _ftelli64(file);
}
bool SeekTo(std::FILE* file, std::int64_t offset) {
    return _fseeki64(file, offset, SEEK_SET) == 0;
}
#else
std::int64_t Tell(std::FILE* file) {
    return ftello(file);
}
bool SeekTo(std::FILE* file, std::int64_t offset) {
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}
#endif
}  // namespace

TextFileReader::TextFileReader(const std::string& path, const TextReading& reading)
    : path_(path),
      closeLastLine_(reading.closeLastLine),
      keptLineBytes_(reading.keptLineBytes),
      buffer_(std::make_unique_for_overwrite<char[]>(kReadChunk)) {
    const OpenedFile opened = OpenFileForReading(path, reading.kinds);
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

void TextFileReader::KeepLine() {
    if (!lineInBuffer_) return;
    line_.assign(buffer_.get() + lineStart_, lineLength_);
    lineInBuffer_ = false;
}

bool TextFileReader::Fill() {
    KeepLine();
    if (ended_) return false;
    if (file_ == nullptr) ThrowIoError("read file", path_, "the file is closed");
    pos_ = 0;
    errno = 0;
    end_ = std::fread(buffer_.get(), 1, kReadChunk, file_);
    filePos_ += end_;
    if (end_ < kReadChunk && std::ferror(file_)) ThrowIoError("read file", path_, errno);
    if (end_ > 0) return true;
    EndText();
    return false;
}

void TextFileReader::EndText() {
    // With closeLastLine_, one more empty line may now be due: "a" and "a\n" get it, "a\n\n" does
    // not.
    ended_ = true;
    // An empty text stays empty; one that ends with two line ends needs none.
    addedLine_ = closeLastLine_ && BytesRead() > 0 && trailingLineEnds_ < 2;
}

bool TextFileReader::Eof() {
    // Looks one character ahead, so a Ctrl-Z that starts a line ends the text without counting a
    // line.
    if (!ended_ && (pos_ < end_ || Fill()) && buffer_[pos_] == kCtrlZ) EndText();
    return ended_ && !addedLine_;
}

void TextFileReader::Rewind() {
    if (file_ == nullptr) ThrowIoError("read file", path_, "the file is closed");
    if (!SeekTo(file_, 0)) ThrowIoError("read file", path_, errno);
    std::clearerr(file_);
    pos_ = end_ = 0;
    filePos_ = 0;
    ended_ = addedLine_ = false;
    trailingLineEnds_ = 0;
    linesRead_ = 0;
    line_.clear();
    lineLength_ = 0;
    lineInBuffer_ = false;
}

// Tells whether a CR comes before any Ctrl-Z in what the buffer has not read yet, then seeks back
// so that Fill goes on from the same place.
bool TextFileReader::CrFollowsInFile() {
    const std::int64_t here = Tell(file_);
    if (here < 0) return true;  // no look ahead in what cannot seek: the CR rule holds
    const auto chunk = std::make_unique_for_overwrite<char[]>(kLookAheadChunk);
    bool cr = false;
    for (;;) {
        errno = 0;
        const size_t got = std::fread(chunk.get(), 1, kLookAheadChunk, file_);
        const char* stop = chunk.get() + got;
        const char* c = Find(chunk.get(), stop, kCR);
        if (Find(chunk.get(), c != nullptr ? c : stop, kCtrlZ) != nullptr) break;
        if (c != nullptr) {
            cr = true;
            break;
        }
        if (got < kLookAheadChunk) {
            if (std::ferror(file_)) ThrowIoError("read file", path_, errno);
            break;
        }
    }
    std::clearerr(file_);
    if (!SeekTo(file_, here)) ThrowIoError("read file", path_, errno);
    return cr;
}

// An LF came first, but a later CR still wins: in "a\nb\r\n" the LF is then content and the first
// line is "a\nb".
TextFileReader::LineEnds TextFileReader::LineEndsAfterLf(const char* lf) {
    const char* stop = buffer_.get() + end_;
    const char* c = Find(lf + 1, stop, kCR);
    if (Find(lf + 1, c != nullptr ? c : stop, kCtrlZ) != nullptr) return LineEnds::kLf;
    if (c != nullptr) return LineEnds::kCr;
    return CrFollowsInFile() ? LineEnds::kCr : LineEnds::kLf;
}

const char* TextFileReader::FindLineEnd(const char* begin, const char* stop) {
    const char* p;
    if (lineEnds_ == LineEnds::kUndecided) {
        // No line end yet: the first one decides, and a Ctrl-Z in front of it ends the text.
        const char* c = Find(begin, stop, kCR);
        const char* lf = Find(begin, c != nullptr ? c : stop, kLF);
        p = lf != nullptr ? lf : c != nullptr ? c : stop;
        if (const char* z = Find(begin, p, kCtrlZ)) return z;
        if (p == stop) return stop;
        lineEnds_ = lf != nullptr ? LineEndsAfterLf(lf) : LineEnds::kCr;
    }
    // Searched again, since the line end just decided may lie behind the LF found first.
    p = Find(begin, stop, lineEnds_ == LineEnds::kLf ? kLF : kCR);
    if (p == nullptr) p = stop;
    const char* z = Find(begin, p, kCtrlZ);
    return z != nullptr ? z : p;
}

void TextFileReader::ReadLineInto(size_t keep) {
    lineInBuffer_ = false;
    line_.clear();
    lineLength_ = 0;
    // Eof is false while the added line is due, so ended_ is asked as well.
    if (Eof() || ended_) {
        addedLine_ = false;  // the added empty line, or reading at the end
        return;
    }
    ++linesRead_;
    lineStart_ = pos_;
    lineInBuffer_ = true;
    std::uint64_t length = 0;  // of the whole line, kept or not
    for (;;) {
        if (pos_ == end_ && !Fill()) break;  // the text ends without a line end
        const char* begin = buffer_.get() + pos_;
        const char* p = FindLineEnd(begin, buffer_.get() + end_);
        const size_t part = static_cast<size_t>(p - begin);
        // The inner min keeps the subtraction from wrapping below zero: with keep 10, 8 kept and a
        // part of 5, the room is 2 and 2 more are kept.
        const size_t kept = std::min(part, keep - std::min(keep, lineLength_));
        // After a refill the line's start has moved to line_, so later parts are appended there.
        if (lineInBuffer_) {
            lineLength_ += kept;
        } else {
            line_.append(begin, kept);
            lineLength_ = line_.size();
        }
        length += part;
        pos_ += part;
        if (part > 0) trailingLineEnds_ = 0;  // before the text may end in Fill
        if (pos_ == end_) continue;
        if (*p == kCtrlZ) {
            EndText();
            return;
        }
        ++pos_;  // the line end
        // Only an empty line raises the count: "a\n\n" gives 1, then 2, and EndText adds nothing.
        trailingLineEnds_ = length == 0 ? std::min(trailingLineEnds_ + 1, 2) : 1;
        // A CR may be the buffer's last byte, so the check for its LF may need a refill.
        if (*p == kCR && (pos_ < end_ || Fill()) && buffer_[pos_] == kLF) ++pos_;
        // Eof would fill the buffer again, under the line's view.
        if (pos_ == end_) KeepLine();
        return;
    }
}

// The view lasts until the next line is read or Rewind runs; Eof in between leaves it intact.
std::string_view TextFileReader::NextLine() {
    ReadLineInto(keptLineBytes_);
    if (lineInBuffer_) return {buffer_.get() + lineStart_, lineLength_};
    return line_;
}

void TextFileReader::ReadLine(std::string& line) {
    line.assign(NextLine());
}

void TextFileReader::SkipLine() {
    ReadLineInto(0);
}

// CR and CR LF each become one LF: "a\r\nb\rc" gives "a\nb\nc"; a lone LF stays.
std::string LfLineBreaks(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kCR) {
            lines.push_back(text[i]);
            continue;
        }
        lines.push_back(kLF);
        if (i + 1 < text.size() && text[i + 1] == kLF) ++i;
    }
    return lines;
}

TextFileWriter::~TextFileWriter() = default;

void TextFileWriter::Create(const std::string& path) {
    if (sink_ != nullptr) Close();
    size_ = 0;
    file_ = std::make_unique<FileSink>(FileSink::Create(path));
    sink_ = file_.get();
}

// After a flush the whole buffer is free, so a count up to kBufferSize fits on return.
void TextFileWriter::MakeRoom(size_t count) {
    if (buffer_ == nullptr) {
        buffer_ = std::make_unique<char[]>(kBufferSize);
        capacity_ = kBufferSize;
    }
    if (count > capacity_ - size_) Flush();
}

// Text longer than the buffer goes out in full pieces: 2.5 buffers make two full writes, and the
// last half stays buffered.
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
    if (sink_ == nullptr) ThrowIoError("write file", "", "the file is not open");
    const size_t size = size_;
    // Cleared before the write, so a failed part is not sent again by a later Close.
    size_ = 0;
    sink_->Write(std::string_view(buffer_.get(), size));
    flushed_ += size;
}

void TextFileWriter::Close() {
    if (sink_ == nullptr) return;
    Flush();
    sink_ = nullptr;
    // file_ is emptied first, so the writer counts as closed even when closing the file throws.
    if (file_ != nullptr) std::exchange(file_, nullptr)->Close();
}

}  // namespace linkscribe
