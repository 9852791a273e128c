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
// Every line written ends so.
inline constexpr std::string_view kLineEnd = "\r\n";

// Lines kept whole, whatever their length.
inline constexpr std::size_t kWholeLines = SIZE_MAX;

// The most of a line that a language text or a startup setting keeps: no caption, message or
// path is longer, and a file without line ends then costs no more memory than this.
inline constexpr std::size_t kKeptSettingLineBytes = 1024 * 1024;

// How a TextFileReader reads beyond the line rules.
struct TextReading {
    // The text reads as though a line end and an empty line followed it where it does not
    // already end with two line ends: the last line of a trace is read like any other.
    bool closeLastLine = false;
    // The most bytes of a line that are kept; the rest of the line is passed over, so that a
    // file without line ends costs no more memory than this.
    std::size_t keptLineBytes = kWholeLines;
    FileKinds kinds = FileKinds::RegularOnly;
};

// Reads a text file line by line under the system's line rules: a line ends at CR, an LF
// directly after that CR belongs to the same line end, a lone LF is an ordinary character,
// Ctrl-Z ends the file, and reading at the end gives an empty line without an error. A text
// (up to its Ctrl-Z) that holds an LF and no CR at all has LF line ends, as files made on
// Unix do. Lines have no length limit unless the reading sets one; the file is streamed
// through a fixed buffer.
class TextFileReader {
  public:
    // Opens the file; throws IoError when it cannot be opened, or is no regular file unless
    // the reading allows any kind. The file itself is never written.
    explicit TextFileReader(const std::string& path, const TextReading& reading = {});
    ~TextFileReader();
    TextFileReader(const TextFileReader&) = delete;
    TextFileReader& operator=(const TextFileReader&) = delete;

    // True at the end of the text (a Ctrl-Z or the end of the data), behind any line that
    // closeLastLine adds.
    bool Eof();
    // Reads the next line into line (without its line end); empty at end of file.
    void ReadLine(std::string& line);
    // The next line, valid until the next line is read (Eof keeps it) or the reader goes.
    std::string_view NextLine();
    // Goes past the next line without keeping it.
    void SkipLine();
    // Back to the start of the text, for another pass; what the reader found out about the
    // text's line ends stays.
    void Rewind();

    // Lines of the text read so far, those that closeLastLine adds not counted: at the end,
    // the text's line count.
    std::uint64_t LinesRead() const { return linesRead_; }
    // Bytes of the file read so far, line ends included.
    std::uint64_t BytesRead() const { return filePos_ - (end_ - pos_); }

    void Close();
    const std::string& Path() const { return path_; }
    // The file's size when it was opened.
    std::uint64_t SizeAtOpen() const { return sizeAtOpen_; }

  private:
    static constexpr size_t kReadChunk = 1 << 16;
    enum class LineEnds : std::uint8_t { kUndecided, kCr, kLf };
    bool Fill();  // false when the text has ended
    void ReadLineInto(size_t keep);
    // The end of the line that begins at begin, in the buffer up to stop: a line end, a
    // Ctrl-Z, or stop. Decides the text's line ends at its first line end.
    const char* FindLineEnd(const char* begin, const char* stop);
    // An LF at lf came before any CR: LF line ends unless a CR follows before the end.
    LineEnds LineEndsAfterLf(const char* lf);
    bool CrFollowsInFile();  // looks ahead in the file and comes back
    void EndText();
    void KeepLine();  // the line goes into line_ before the buffer is filled again

    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t sizeAtOpen_ = 0;
    bool closeLastLine_;
    size_t keptLineBytes_;
    std::unique_ptr<char[]> buffer_;  // kReadChunk bytes, left unfilled until read into
    size_t pos_ = 0;
    size_t end_ = 0;
    std::uint64_t filePos_ = 0;  // of the byte behind the buffer's end
    LineEnds lineEnds_ = LineEnds::kUndecided;
    bool ended_ = false;        // a Ctrl-Z or the end of the data was reached
    bool addedLine_ = false;    // closeLastLine's empty line is still to be read
    int trailingLineEnds_ = 0;  // line ends at the end of what was read, up to 2
    std::uint64_t linesRead_ = 0;
    // The line read last: in the buffer from lineStart_ while lineInBuffer_, else in line_.
    std::string line_;
    size_t lineStart_ = 0;
    size_t lineLength_ = 0;
    bool lineInBuffer_ = false;
};

// A text whose line breaks are CR, CR LF or LF, with LF for each.
std::string LfLineBreaks(std::string_view text);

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
    void WriteLineEnd() { Write(kLineEnd); }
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
