#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_sink.h"
#include "common/file_reading.h"

namespace linkscribe {

inline constexpr char kCtrlZ = 26;

// Reads a text file line by line under the system's line rules: a line ends at CR, an LF
// directly after that CR belongs to the same line end, a lone LF is an ordinary character,
// Ctrl-Z ends the file, and reading at the end gives an empty line without an error.
// Lines have no length limit; the file is streamed through a fixed buffer.
class TextFileReader {
  public:
    // Opens the file; throws IoError when it cannot be opened, or is no regular file unless
    // kinds allows any. With virtualFinalLineEnd the file reads as though CR LF followed its
    // last byte (the file itself is never touched).
    explicit TextFileReader(const std::string& path, bool virtualFinalLineEnd = false,
                            FileKinds kinds = FileKinds::RegularOnly);
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // True at the end of the data or in front of a Ctrl-Z.
    bool Eof();
    // Reads the next line into line (without its line end); empty at end of file.
    void ReadLine(std::string& line);
    // Goes past the next line without keeping it (counting lines, for one).
    void SkipLine();

    void Close();
    const std::string& Path() const { return path_; }
    // The file's size when it was opened.
    std::uint64_t SizeAtOpen() const { return sizeAtOpen_; }

  private:
    static constexpr size_t kReadChunk = 1 << 16;
    bool Fill();                           // false when no more data can come
    void ReadLineInto(std::string* line);  // null: the line is skipped

    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t sizeAtOpen_ = 0;
    std::unique_ptr<char[]> buffer_;  // kReadChunk bytes, left unfilled until read into
    size_t pos_ = 0;
    size_t end_ = 0;
    bool physicalEnd_ = false;
    bool pendingLineEnd_ = false;
    bool ended_ = false;  // a Ctrl-Z or the end of the data was reached
};

// Writes a text file through a buffer into a sink; every line end written is CR LF. Bytes
// are kept in the buffer (also before there is a sink, for callers that only look at the
// state they change) and go to the sink when it is full, on Flush and on Close.
class TextFileWriter {
  public:
    // The buffer's size; also the most a caller may Claim at once.
    static constexpr size_t kBufferSize = 1 << 16;

    TextFileWriter() = default;
    // Writes into sink, which must outlive the writer; Close flushes but leaves it open.
    explicit TextFileWriter(ByteSink& sink) : sink_(&sink) {}
    ~TextFileWriter();
    TextFileWriter(const TextFileWriter&) = delete;
    TextFileWriter& operator=(const TextFileWriter&) = delete;

    // Creates (or empties) the file and writes into it; Close closes it. Throws IoError.
    void Create(const std::string& path);
    void Write(std::string_view text) {
        if (text.empty()) return;  // may have no data pointer at all
        if (text.size() >= capacity_ - size_) {
            WriteLarge(text);
            return;
        }
        std::memcpy(buffer_.get() + size_, text.data(), text.size());
        size_ += text.size();
    }
    void Write(char c) {
        if (size_ == capacity_) MakeRoom(1);
        buffer_[size_++] = c;
    }
    void WriteLineEnd() { Write(std::string_view("\r\n", 2)); }
    void WriteLine(std::string_view text) {
        Write(text);
        WriteLineEnd();
    }
    // Room for count bytes (at most kBufferSize) to be filled in place; Commit says how many
    // were used.
    char* Claim(size_t count) {
        if (count > capacity_ - size_) MakeRoom(count);
        return buffer_.get() + size_;
    }
    void Commit(size_t count) { size_ += count; }

    // Writes the buffer into the sink; throws IoError on failure.
    void Flush();
    // Forgets what the buffer holds, unwritten.
    void DiscardBuffered() { size_ = 0; }
    // Flushes, and closes a file of Create; throws IoError on failure.
    void Close();
    bool IsOpen() const { return sink_ != nullptr; }
    // Bytes written so far, flushed or not.
    std::uint64_t Position() const { return flushed_ + size_; }

  private:
    void MakeRoom(size_t count);  // flushes a full buffer, allocates the first one
    void WriteLarge(std::string_view text);

    std::unique_ptr<FileSink> file_;  // the file of Create
    ByteSink* sink_ = nullptr;
    std::unique_ptr<char[]> buffer_;
    size_t size_ = 0;
    size_t capacity_ = 0;
    std::uint64_t flushed_ = 0;
};

}  // namespace linkscribe
