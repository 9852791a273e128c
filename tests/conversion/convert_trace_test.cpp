#include "conversion/convert_trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "conversion/frame_sink.h"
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
    Converter() : engine(notifier) { engine.SetUpScriptEngine(dir.Path(), language{}); }
    std::string Convert(const std::string& name, const ConversionOptions& options = {}) {
        test::StringSink output;
        ConvertTrace(host, engine, dir.File(name), output, options);
        return output.bytes;
    }
    TempDir dir;
    FakeConversionHost host;
    test::RecordingNotifier notifier;
    ScriptEngine engine;
};

// Counts the frames a conversion keeps.
struct CountingSink : FrameSink {
    void Take(const TraceFrame&) override { ++frames; }
    int frames = 0;
};

// A report at every frame-start line, before the filters, and a last one when everything is
// written: the trace's lines, its bytes of its size.
TEST(ConvertTrace, ProgressPerFrameStartLineAndAtTheEnd) {
    Converter converter;
    const std::string trace = kFrameLine + "\r\n" + kContLine + "\r\nnoise\r\n" + kFrameLine +
                              "\r\n" + kFrameLine + "\r\n";
    converter.dir.Write("t.trc", trace);
    std::vector<ConversionProgress> reports;
    converter.host.onReport = [&](const ConversionProgress& p) { reports.push_back(p); };
    converter.Convert("t.trc", {.filter = FrameFilter({.noReceiverReady = false})});
    const auto size = static_cast<std::int64_t>(trace.size());
    const auto lineBytes = static_cast<std::int64_t>(kFrameLine.size() + 2);
    ASSERT_EQ(reports.size(), 4u);
    // Each report comes when the frame's start line has been read.
    EXPECT_EQ(reports[0], (ConversionProgress{1, 1, lineBytes, size, false}));
    EXPECT_EQ(reports[1].framesFound, 2);
    EXPECT_EQ(reports[1].linesRead, 4);
    EXPECT_EQ(reports[2].framesFound, 3);
    EXPECT_EQ(reports[2].linesRead, 5);
    EXPECT_EQ(reports[3], (ConversionProgress{3, 5, size, size, true}));
    EXPECT_EQ(converter.host.captions, (std::vector<std::string>{"1", "2", "3"}));
}

// The line count of the last report is the trace's lines as the file has them: the lines
// read behind a last line that lacks its line end do not count, nor does what a Ctrl-Z hides.
TEST(ConvertTrace, LineCountOfTheLastReport) {
    struct Case {
        const char* name;
        std::string trace;
        std::int64_t frames;
        std::int64_t lines;
    };
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"one line end", "\r\n", 0, 1},
        {"frame on the last line, no line end", "noise\r\n" + kFrameLine, 1, 2},
        {"frame on the last line, CR LF", "noise\r\n" + kFrameLine + "\r\n", 1, 2},
        {"two line ends", kFrameLine + "\r\n\r\n", 1, 2},
        {"behind a Ctrl-Z", kFrameLine + "\x1a\r\n" + kFrameLine + "\r\n", 1, 1},
        {"LF line ends", "noise\n" + kFrameLine + "\n" + kFrameLine, 2, 3},
        {"lone LFs in a text with a CR", "noise\n" + kFrameLine + "\r\n", 0, 1},
        {"Capidog stops at a short line, counts on",
         "12.34.56 10:11:12.34  >      02\r\nshort\r\nmore\r\n\r\n", 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Converter converter;
        converter.dir.Write("t.trc", c.trace);
        converter.Convert("t.trc");
        EXPECT_EQ(converter.host.finishedReports, 1);
        EXPECT_TRUE(converter.host.last.finished);
        EXPECT_EQ(converter.host.last.framesFound, c.frames);
        EXPECT_EQ(converter.host.last.linesRead, c.lines);
        EXPECT_EQ(ExpectedLineCount(converter.host.last), c.lines);
    }
}

// Each reader heeds the stop request before every frame and stops at once: the frame is
// neither counted nor kept, and the conversion ends in ConversionCancelled, not as an error.
TEST(ConvertTrace, StopRequestEndsEveryReaderBeforeTheNextFrame) {
    struct Case {
        const char* name;
        std::string head;
        std::string frame;
    };
    const Case cases[] = {
        {"tevitel", "", kFrameLine + "\r\n"},
        {"capidog", "", "12.34.56 10:11:12.34  >~~~~~~02 01 7f\r\n"},
        {"watchusb", "--------- W@tchUSB\r\n", "12.34.56-10:11:12.345~N~~~~~~02 01 7f\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeConversionHost host;
        std::stop_source stop;
        host.onReport = [&](const ConversionProgress& p) {
            if (p.framesFound == 2) stop.request_stop();
        };
        CountingSink kept;
        EXPECT_THROW(test::ConvertBytes(c.head + c.frame + c.frame + c.frame + c.frame, host,
                                        {.stop = stop.get_token(), .keptFrames = &kept}),
                     ConversionCancelled);
        EXPECT_EQ(host.captions, (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(kept.frames, 2);
        EXPECT_EQ(host.finishedReports, 0);
    }
    EXPECT_STREQ(ConversionCancelled().what(), "the conversion was cancelled");
}

// While reading, the line count is told from the bytes read; once finished it is exact.
TEST(ConvertTrace, ExpectedLineCount) {
    struct Case {
        ConversionProgress progress;
        std::int64_t lines;
    };
    const Case cases[] = {
        {{.linesRead = 10, .done = 100, .total = 1000}, 100},
        {{.linesRead = 10, .done = 1000, .total = 1000}, 10},
        {{.linesRead = 10, .done = 100, .total = 1000, .finished = true}, 10},
        {{.linesRead = 0, .done = 0, .total = 1000}, 0},
        {{.linesRead = 3, .done = 5, .total = 0}, 3},  // a file that shrank
        {{.linesRead = std::int64_t{1} << 40, .done = 1, .total = 2}, std::int64_t{1} << 41},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpectedLineCount(c.progress), c.lines);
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
    EXPECT_EQ(converter.host.last, (ConversionProgress{.finished = true}));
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
        std::filesystem::permissions(trace, std::filesystem::perms::owner_read);
        const auto written = std::filesystem::last_write_time(trace);
        const std::string first = converter.Convert("t.trc");
        EXPECT_EQ(converter.Convert("t.trc"), first);
        EXPECT_EQ(ReadFileBytes(trace), bytes);
        EXPECT_EQ(std::filesystem::last_write_time(trace), written);
        // The last frame-start line is read with or without its line end.
        EXPECT_NE(first.find("_____[ 2 ]"), std::string::npos) << ending.size();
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
            ThrowIoError("write file", Name(), "No space left on device");
        }
    };
    Converter converter;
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
    EXPECT_EQ(converter.host.last.linesRead, 2);  // CR ends the first line, Ctrl-Z the second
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
