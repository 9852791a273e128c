#pragma once

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace linkscribe {

// Where a conversion's bytes go. Write takes all of them or throws IoError, whose message
// names Name(): the file the user knows, not a transient name behind it.
class ByteSink {
  public:
    explicit ByteSink(std::string name) : name_(std::move(name)) {}
    virtual ~ByteSink() = default;
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;

    virtual void Write(std::string_view bytes) = 0;
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
};

// Takes every byte and keeps none: where only what a conversion tells on the way is wanted.
class DiscardSink : public ByteSink {
  public:
    DiscardSink() : ByteSink("no output") {}
    void Write(std::string_view) override {}
};

// How OpenForWriting treats an existing file: Replace empties it, New refuses it (EEXIST).
enum class CreateMode { Replace, New };
// Opens path for writing in binary mode; null on failure, errno set.
std::FILE* OpenForWriting(const std::string& path, CreateMode mode);

// A file opened for writing: by the caller (the sink takes it over) or by Create.
class FileSink : public ByteSink {
  public:
    FileSink(std::FILE* file, std::string name);
    // Creates path; a failure throws IoError naming name (the path when empty).
    static FileSink Create(const std::string& path, CreateMode mode = CreateMode::Replace,
                           std::string name = {});
    FileSink(FileSink&& other) noexcept;
    ~FileSink() override;  // closes without reporting; Close reports

    void Write(std::string_view bytes) override;
    // Closes the file; a failure (data the system could not write) throws IoError.
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    std::FILE* File() const { return file_; }  // null once closed
    // Hands the open file to a writer of its own, which closes it; the sink is closed then.
    std::FILE* Release() { return std::exchange(file_, nullptr); }

  private:
    std::FILE* file_;
};

// Standard output or another stream: each block goes out as it comes, nothing is kept; cut
// into pieces of at most pieceBytes (0: whole), so that each fits into a pipe at once.
class StreamSink : public ByteSink {
  public:
    explicit StreamSink(std::ostream& out, std::string name = "standard output",
                        std::size_t pieceBytes = 0)
        : ByteSink(std::move(name)), out_(out), pieceBytes_(pieceBytes) {}
    void Write(std::string_view bytes) override;
    // Pushes out what the stream still holds; throws IoError like Write.
    void Flush();
    // A write failed because nobody reads any more (a closed pipe): an end, not an error.
    bool ReaderGone() const { return readerGone_; }

  private:
    [[noreturn]] void Fail(int error);
    std::ostream& out_;
    std::size_t pieceBytes_;
    bool readerGone_ = false;
};

// How the platform ends a line of the tool's own texts (frame lists, calls, their CSV).
#ifdef _WIN32
inline constexpr std::string_view kNativeLineEnd = "\r\n";
#else
inline constexpr std::string_view kNativeLineEnd = "\n";
#endif

// A sink in front of another that ends lines as the platform does: CR LF becomes LF, except on
// Windows, where the bytes pass unchanged. For the tool's own lines (--summary, --calls); the
// decode keeps CR LF everywhere.
class NativeLineEndSink : public ByteSink {
  public:
    explicit NativeLineEndSink(ByteSink& out) : ByteSink(out.Name()), out_(out) {}
    void Write(std::string_view bytes) override;
    // Passes on a CR that ended the last bytes.
    void Finish();

  private:
    ByteSink& out_;
    std::string buffer_;
    bool pendingCr_ = false;
};

}  // namespace linkscribe
