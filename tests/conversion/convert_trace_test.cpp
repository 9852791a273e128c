/*
 * Runs whole conversions of small traces and checks behaviour beyond a single reader's line
 * format: progress reports, cancelling, the count of frames found, the choice of format by first
 * line, errors, and odd input such as binary data or one huge line. Converter ties a temporary
 * folder to a host and an engine; a test writes a trace into the folder, converts it by name and
 * then inspects the output and what the host recorded.
 */
#include "conversion/convert_trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "common/io_error.h"
#include "conversion/trace_format.h"
#include "conversion_fixture.h"
#include "support/recording_notifier.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

using test::FakeConversionHost;
using test::ReadFileBytes;
using test::TempDir;

const std::string kFrameLine = "l2 #  1  2   R  :  02 01 7f";
const std::string kContLine = "l2 #  1  2        08 01";

// Converts the traces of a folder into memory.
struct Converter {
    // Members are constructed in the order of their declaration: dir and notifier have to exist
    // before engine is built and set up, so engine stays below them.
    Converter() : engine(notifier) { engine.SetUpScriptEngine(dir.Path(), language{}); }
    std::string Convert(const std::string& name) {
        test::StringSink output;
        ConvertTrace(host, engine, dir.File(name), output);
        return output.bytes;
    }
    TempDir dir;
    FakeConversionHost host;
    test::RecordingNotifier notifier;
    ScriptEngine engine;
};

TEST(ConvertTrace, ProgressPerFrameStartLine) {
    Converter converter;
    // Five lines: two in the first frame, one of noise and two more frame starts. The range counts
    // lines, and the final CR LF adds none; captions and filter reads count the 3 frame starts.
    converter.dir.Write("t.trc", kFrameLine + "\r\n" + kContLine + "\r\nnoise\r\n" + kFrameLine +
                                     "\r\n" + kFrameLine + "\r\n");
    converter.host.settings.noReceiverReady = false;
    converter.Convert("t.trc");
    EXPECT_EQ(converter.host.log,
              (std::vector<std::string>{"range 0 5", "position 0", "step 1", "position 0"}));
    EXPECT_EQ(converter.host.captions, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(converter.host.filterReads, 3);
}

// Each reader asks before every frame and stops at once: the frame is neither counted nor
// written, and the conversion ends in ConversionCancelled, not as an error.
TEST(ConvertTrace, CancelStopsBeforeTheNextFrameInEveryReader) {
    struct Case {
        const char* name;
        std::string head;
        std::string frame;
    };
    // The ninth character of the W@tchUSB head line is a hyphen, which is what selects that
    // reader.
    const Case cases[] = {
        {"tevitel", "", kFrameLine + "\r\n"},
        {"capidog", "", "12.34.56 10:11:12.34  >~~~~~~02 01 7f\r\n"},
        {"watchusb", "--------- W@tchUSB\r\n", "12.34.56-10:11:12.345~N~~~~~~02 01 7f\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeConversionHost host;
        host.settings.noReceiverReady = false;
        // The third question comes before frame 3, so frames 1 and 2 have their captions and
        // filter reads, and the fourth is not reached. The host lives outside the conversion, so
        // its counts survive the throw.
        host.cancelAtQuestion = 3;
        EXPECT_THROW(test::ConvertBytes(c.head + c.frame + c.frame + c.frame + c.frame, host),
                     ConversionCancelled);
        EXPECT_EQ(host.cancelQuestions, 3);
        EXPECT_EQ(host.captions, (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(host.filterReads, 2);
    }
    EXPECT_STREQ(ConversionCancelled().what(), "the conversion was cancelled");
}

// Line counts beyond the int range (traces of more than 2^31 - 1 lines) reach the bar as its
// largest value, and stepping from there wraps instead of overflowing.
TEST(ConvertTrace, ProgressBeyondTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        std::int64_t count;
        int value;
    };
    const Case cases[] = {
        {0, 0}, {5, 5}, {kMax, kMax}, {std::int64_t{kMax} + 1, kMax}, {std::int64_t{1} << 40, kMax},
    };
    for (const Case& c : cases) EXPECT_EQ(ClampToProgressRange(c.count), c.value) << c.count;

    ProgressModel bar;
    bar.SetRange(0, kMax);
    bar.SetStep(1);
    // Starts one below the end: the first step reaches kMax, the second goes back to the low end
    // of the range, 0.
    bar.SetPosition(kMax - 1);
    bar.Step();
    EXPECT_EQ(bar.Position(), kMax);
    bar.Step();
    EXPECT_EQ(bar.Position(), 0);
}

// Frames found are frame-start lines of any reader, also those the filters drop.
TEST(ConvertTrace, CountsTheFramesFoundBeforeTheFilters) {
    struct Case {
        const char* name;
        std::string trace;
        std::int64_t found;
    };
    // In the first trace the second frame, 02 01 01 03, is dropped by the filter, yet 2 are found.
    // The mail text has neither the dots nor the hyphen of the other formats in place, so it is
    // read as Tevitel, where it has no frame-start line.
    const Case cases[] = {
        {"Tevitel, one receiver-ready frame dropped",
         kFrameLine + "\r\n" + kContLine + "\r\nl2 #  1  2   R  :  02 01 01 03\r\n", 2},
        {"Capidog",
         "22.12.26 14:02:41.50  <      fc ff 03 0f 12 34 01 ff\r\n"
         "22.12.26 14:02:41.53  >      fe ff 03 0f 12 34 02 83\r\n\r\n",
         2},
        {"W@tchUSB",
         "W@tchUSB-D-channel trace\r\n22.12.26-14:02:41.500 T      fc ff 03 0f 12 34 01 ff\r\n"
         "22.12.26-14:02:41.530 N      fe ff 03 0f 12 34 02 83\r\n",
         2},
        {"no trace", "Dear all,\r\nplease find the trace attached.\r\n", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Converter converter;
        converter.dir.Write("t.trc", c.trace);
        test::StringSink output;
        const ConversionResult result =
            ConvertTrace(converter.host, converter.engine, converter.dir.File("t.trc"), output);
        EXPECT_EQ(result.framesFound, c.found);
    }
    EXPECT_EQ(NoFramesMessage("mail.txt"),
              "No frames found in 'mail.txt': not a Tevitel, Capidog or W@tchUSB trace");
}

TEST(ConvertTrace, EmptyTraceGivesEmptyOutput) {
    Converter converter;
    converter.dir.Write("t.trc", "");
    EXPECT_EQ(converter.Convert("t.trc"), "");
    EXPECT_EQ(converter.host.log.front(), "range 0 0");
}

TEST(ConvertTrace, DetectTraceFormatByFirstLine) {
    struct Case {
        std::string firstLine;
        TraceFormat format;
    };
    // The hyphen in column 9 outranks the dots: "12.03.04-10:11:12" has those of a Capidog line
    // too, yet is W@tchUSB. Dots in columns 3 and 6 are enough for Capidog, with nothing behind
    // them, while "12.03" is too short for the second dot. Whatever is left is taken for Tevitel.
    const Case cases[] = {
        {"12.03.04 10:11:12", TraceFormat::kCapidog},
        {"12.03.04-10:11:12", TraceFormat::kWatchUsb},
        {"abcdefgh-", TraceFormat::kWatchUsb},
        {"12.03.04", TraceFormat::kCapidog},
        {"12.03", TraceFormat::kTevitel},
        {"", TraceFormat::kTevitel},
        {kFrameLine, TraceFormat::kTevitel},
    };
    for (const Case& c : cases) EXPECT_EQ(DetectTraceFormat(c.firstLine), c.format) << c.firstLine;
}

TEST(ConvertTrace, TraceIsNeverWrittenAndConvertsTheSameTwice) {
    for (const std::string& ending : {std::string(""), std::string("\r\n")}) {
        Converter converter;
        const std::string bytes = "noise\r\n" + kFrameLine + "\r\n" + kFrameLine + ending;
        const std::string trace = converter.dir.Write("t.trc", bytes);
        // With read permission alone, a conversion that opened the trace for writing would fail
        // too, unless the tests run as root.
        std::filesystem::permissions(trace, std::filesystem::perms::owner_read);
        const auto written = std::filesystem::last_write_time(trace);
        const std::string first = converter.Convert("t.trc");
        EXPECT_EQ(converter.Convert("t.trc"), first);
        EXPECT_EQ(ReadFileBytes(trace), bytes);
        EXPECT_EQ(std::filesystem::last_write_time(trace), written);
        // Without a final line end the last frame-start line closes the file, unconverted.
        EXPECT_EQ(first.find("_____[ 2 ]") != std::string::npos, ending == "\r\n");
    }
}

// Converts and expects IoError with exactly message; the trace keeps its bytes and time.
void ExpectConversionError(Converter& converter, const std::string& name,
                           const std::string& message) {
    const std::string trace = converter.dir.File(name);
    const bool traceIsFile = std::filesystem::is_regular_file(trace);
    const std::string bytes = traceIsFile ? ReadFileBytes(trace) : "";
    // Bytes and time are taken from a regular file; for a missing file or a folder the checks at
    // the end are skipped and just the message counts. An exception other than IoError passes
    // through and fails the test.
    std::filesystem::file_time_type written{};
    if (traceIsFile) written = std::filesystem::last_write_time(trace);
    try {
        converter.Convert(name);
        ADD_FAILURE() << name << ": no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
    if (traceIsFile) {
        EXPECT_EQ(ReadFileBytes(trace), bytes);
        EXPECT_EQ(std::filesystem::last_write_time(trace), written);
    }
}

TEST(ConvertTrace, MissingTrace) {
    Converter converter;
    ExpectConversionError(
        converter, "missing.trc",
        "Cannot open file '" + converter.dir.File("missing.trc") + "': No such file or directory");
}

TEST(ConvertTrace, FolderAsTrace) {
    Converter converter;
    // On Linux a folder can be opened for reading and fails at the first read, hence "Cannot read"
    // where a missing trace gives "Cannot open".
    std::filesystem::create_directory(converter.dir.File("sub.trc"));
    ExpectConversionError(
        converter, "sub.trc",
        "Cannot read file '" + converter.dir.File("sub.trc") + "': Is a directory");
}

// The output's own failures end the conversion with the output's message; the conversion
// names the output as its sink does.
TEST(ConvertTrace, AFailingOutputEndsTheConversion) {
    class FullSink : public ByteSink {
      public:
        FullSink() : ByteSink("/x/out.txt") {}
        void Write(std::string_view) override {
            // The three arguments make up the message expected below: "write file" follows
            // "Cannot", then come the quoted name and the reason.
            ThrowIoError("write file", Name(), "No space left on device");
        }
    };
    Converter converter;
    converter.host.settings.noReceiverReady = false;
    converter.dir.Write("t.trc", kFrameLine + "\r\n" + kFrameLine + "\r\n");
    FullSink output;
    try {
        ConvertTrace(converter.host, converter.engine, converter.dir.File("t.trc"), output);
        ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot write file '/x/out.txt': No space left on device");
    }
}

TEST(ConvertTrace, BinaryFileConvertsToNothing) {
    Converter converter;
    std::string bytes;
    for (int round = 0; round < 4; ++round) {
        for (int value = 0; value < 256; ++value) {
            // 7 and 256 have no common factor, so a round runs through the 256 byte values once,
            // shifted by round. Without 26 that leaves 255 per round, 1020 bytes in total.
            const int byte = (value * 7 + round) % 256;
            if (byte != 26) bytes.push_back(static_cast<char>(byte));  // Ctrl-Z would end it
        }
    }
    const std::string trace = converter.dir.Write("bin.trc", bytes);
    EXPECT_EQ(converter.Convert("bin.trc"), "");
    EXPECT_EQ(ReadFileBytes(trace), bytes);
}

TEST(ConvertTrace, AllByteValuesStopAtCtrlZ) {
    Converter converter;
    std::string bytes;
    for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
    converter.dir.Write("bin.trc", bytes);
    EXPECT_EQ(converter.Convert("bin.trc"), "");
    // The single line feed, value 10, ends the first line; the bytes from 11 up to Ctrl-Z, value
    // 26, make the second. The carriage return, 13, does not end a line by itself.
    EXPECT_EQ(converter.host.log.front(), "range 0 2");
}

TEST(ConvertTrace, FiftyMegabyteLine) {
    Converter converter;
    // This line is the whole file and has no line end, yet it is converted, unlike a last
    // frame-start line that follows other lines.
    std::string line = "l2 #  1  2   R  :  ab ab ab ab  ab ab ab ab  ab ab ab ab  ab ab ab ab";
    // 50u << 20 is 52428800 bytes; reserving them first avoids repeated copying while the line
    // grows.
    line.reserve(50u << 20);
    while (line.size() < (50u << 20)) line += " ab";
    const std::string trace = converter.dir.Write("big.trc", line);
    std::string octets;
    // Of the millions of octets in the line, the first 260 are kept.
    for (int i = 0; i < 260; ++i) octets += "ab ";
    EXPECT_EQ(converter.Convert("big.trc"),
              test::FrameBlock(test::TevitelHeader(1, "receive", 1, 2), octets));
    EXPECT_EQ(std::filesystem::file_size(trace), line.size());
}

}  // namespace
}  // namespace linkscribe
