#include "common/byte_sink.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "common/text_file.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

using test::ReadFileBytes;
using test::TempDir;

// An exception of another type is not caught here and fails the test by itself.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const IoError& error) {
        return error.what();
    }
    return "no error";
}

TEST(FileSink, CreatesWritesAndClosesUnderItsName) {
    TempDir dir;
    const std::string path = dir.Write("out.txt", "earlier");
    FileSink sink = FileSink::Create(path);
    EXPECT_EQ(sink.Name(), path);
    sink.Write("new ");
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end.
    sink.Write(std::string("\0\xff", 2));
    sink.Close();
    EXPECT_EQ(ReadFileBytes(path), std::string("new \0\xff", 6));  // emptied first
    EXPECT_EQ(ErrorOf([&] { sink.Write("x"); }),
              "Cannot write file '" + path + "': the file is not open");
}

// Small blocks wait in the stream, large ones go straight to the file: the bytes keep their
// order whichever way each went.
TEST(FileSink, SmallAndLargeBlocksKeepTheirOrder) {
    TempDir dir;
    const std::string path = dir.File("out.txt");
    FileSink sink = FileSink::Create(path);
    std::string expected;
    for (const size_t size : {size_t{5}, size_t{1} << 16, size_t{3}, size_t{1} << 14, size_t{7}}) {
        const std::string block(size, static_cast<char>('a' + expected.size() % 26));
        sink.Write(block);
        expected += block;
    }
    sink.Close();
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST(FileSink, ErrorsNameTheGivenName) {
    TempDir dir;
    const std::string taken = dir.Write("taken", "kept");
    const std::string missing = dir.File("no/such/out.txt");
    EXPECT_EQ(ErrorOf([&] { FileSink::Create(missing); }),
              "Cannot create file '" + missing + "': No such file or directory");
    // Mode New refuses a file that exists. The message shows the third argument in place of the
    // real path.
    EXPECT_EQ(ErrorOf([&] { FileSink::Create(taken, CreateMode::New, "/x/FILE"); }),
              "Cannot create file '/x/FILE': File exists");
    EXPECT_EQ(ReadFileBytes(taken), "kept");
#ifdef __linux__  // a full disk on demand
    FileSink full = FileSink::Create("/dev/full", CreateMode::Replace, "/x/FILE");
    // Write and Close are both inside the action, since the error may come up at either of them.
    EXPECT_EQ(ErrorOf([&] {
                  full.Write(std::string(1 << 16, 'x'));
                  full.Close();
              }),
              "Cannot write file '/x/FILE': No space left on device");
#endif
}

// A stream buffer that fails every write, with errno as a closed pipe or a full disk sets it.
class FailingBuffer : public std::streambuf {
  public:
    explicit FailingBuffer(int error) : error_(error) {}

  protected:
    std::streamsize xsputn(const char*, std::streamsize) override {
        errno = error_;
        // Taking 0 characters makes the stream go bad. The errno set just before is all that tells
        // a closed pipe from a full disk.
        return 0;
    }
    int_type overflow(int_type) override {
        errno = error_;
        return traits_type::eof();
    }

  private:
    int error_;
};

TEST(StreamSink, WritesEachBlockAsItComes) {
    std::ostringstream out;
    StreamSink sink(out);
    EXPECT_EQ(sink.Name(), "standard output");
    sink.Write("ab");
    EXPECT_EQ(out.str(), "ab");
    sink.Write("cd");
    sink.Flush();
    EXPECT_EQ(out.str(), "abcd");
}

// Each piece of a block handed on is at most the size given (a pipe's room), in order.
TEST(StreamSink, CutsBlocksIntoPiecesOfTheSizeGiven) {
    class Recorder : public std::stringbuf {
      protected:
        std::streamsize xsputn(const char* bytes, std::streamsize count) override {
            sizes.push_back(count);
            return std::stringbuf::xsputn(bytes, count);
        }

      public:
        std::vector<std::streamsize> sizes;
    };
    struct Case {
        size_t piece;
        std::vector<std::streamsize> sizes;
    };
    const Case cases[] = {{0, {10}}, {4, {4, 4, 2}}, {5, {5, 5}}, {64, {10}}};
    for (const Case& c : cases) {
        Recorder buffer;
        std::ostream out(&buffer);
        StreamSink sink(out, "standard output", c.piece);
        sink.Write("0123456789");
        EXPECT_EQ(buffer.sizes, c.sizes) << c.piece;
        EXPECT_EQ(buffer.str(), "0123456789");
    }
}

// The failure's reason is the system's where the write left one (a file size limit, a full
// disk); a closed pipe is told apart.
TEST(StreamSink, AFailureIsAnErrorWithItsReasonAndAClosedPipeIsTold) {
    struct Case {
        int error;
        std::string message;
    };
    const Case cases[] = {
        {EPIPE, "Cannot write to 'standard output': Broken pipe"},
        {ENOSPC, "Cannot write to 'standard output': No space left on device"},
        {EFBIG, "Cannot write to 'standard output': File too large"},
        {0, "Cannot write to 'standard output': the output stream failed"},
    };
    for (const Case& c : cases) {
        FailingBuffer buffer(c.error);
        std::ostream out(&buffer);
        StreamSink sink(out);
        EXPECT_EQ(ErrorOf([&] { sink.Write("data"); }), c.message);
        EXPECT_EQ(sink.ReaderGone(), c.error == EPIPE) << c.error;
    }
}

// CR LF ends a line as LF on Linux, also when a write ends between the two; a CR alone stays.
TEST(NativeLineEndSink, EndsLinesAsThePlatformDoes) {
    test::StringSink out;
    NativeLineEndSink lines(out);
    for (const char* piece : {"a\r\nb\r", "\nc\rd\r\r\n", "e\r", "\r\n", "f\r\r"})
        lines.Write(piece);
    lines.Finish();
#ifdef _WIN32
    EXPECT_EQ(out.bytes, "a\r\nb\r\nc\rd\r\r\ne\r\r\nf\r\r");
#else
    EXPECT_EQ(out.bytes, "a\nb\nc\rd\r\ne\r\nf\r\r");
#endif
    EXPECT_EQ(lines.Name(), out.Name());
}

// The writer hands its buffer to the sink when it is full, on Flush and on Close, never
// byte by byte; Close leaves a sink it was given open.
TEST(TextFileWriter, FillsItsSinkInWholeBuffers) {
    test::StringSink sink;
    TextFileWriter writer(sink);
    writer.WriteLine("line");
    EXPECT_EQ(sink.bytes, "");
    writer.Flush();
    EXPECT_EQ(sink.bytes, "line\r\n");
    writer.Write(std::string(TextFileWriter::kBufferSize + 10, 'x'));
    // The 6 bytes are "line\r\n" from the flush. About one buffer has followed, and the bounds
    // allow 10 bytes either way, so the last few stay in the writer until Close.
    EXPECT_GE(sink.bytes.size(), 6 + TextFileWriter::kBufferSize - 10);
    EXPECT_LT(sink.bytes.size(), 6 + TextFileWriter::kBufferSize + 10);
    writer.Close();
    EXPECT_EQ(sink.bytes, "line\r\n" + std::string(TextFileWriter::kBufferSize + 10, 'x'));
    EXPECT_FALSE(writer.IsOpen());
    sink.Write("!");  // still the caller's
    EXPECT_EQ(sink.bytes.back(), '!');
}

}  // namespace
}  // namespace linkscribe
