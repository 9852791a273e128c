// Frames decoded on several threads: the bytes, the messages and the errors of a conversion
// are those of one thread, whatever the number of jobs; a script edit takes effect once.
// These tests also run under ThreadSanitizer (scripts/test, build-tsan).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "bench/trace_generator.h"
#include "common/io_error.h"
#include "conversion/convert_trace.h"
#include "support/fake_conversion_host.h"
#include "support/recording_notifier.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

constexpr int kJobCounts[] = {2, 8};

// A host that can act at a frame-start line: edit a script, or ask to stop.
class ActingHost : public test::FakeConversionHost {
  public:
    ActingHost() {
        keepCaptions = false;
        onReport = [this](const ConversionProgress& progress) {
            if (progress.finished || progress.framesFound <= readerFrames) return;
            readerFrames = progress.framesFound;  // a new frame-start line, not a frame shown again
            if (onFrame) onFrame(readerFrames);
            if (readerFrames >= stopAt) stop.request_stop();
        };
    }
    void Reset() {
        readerFrames = 0;
        stop = std::stop_source();
    }

    std::function<void(std::int64_t frame)> onFrame;
    std::int64_t stopAt = std::numeric_limits<std::int64_t>::max();
    std::int64_t readerFrames = 0;
    std::stop_source stop;
};

// What a conversion gave: the bytes, and each message with the caption shown over it.
struct Converted {
    std::string bytes;
    std::vector<std::string> messages;
    std::string error;
    bool operator==(const Converted&) const = default;
};

void PrintTo(const Converted& c, std::ostream* os) {
    *os << c.bytes.size() << " bytes, " << c.messages.size() << " messages, error '" << c.error
        << "'";
}

// One engine for a program folder; conversions run on it one after the other, so its
// missing-file memory carries over between them as in the program.
struct Program {
    explicit Program(const std::string& folder) : engine(notifier) {
        language texts;
        texts[LanguageText::FirstMissingScript] = "Missing:";
        texts[LanguageText::MissingScriptSecondLine] = "Check the scripts.";
        texts[LanguageText::FurtherMissingScript] = "More are missing.";
        engine.SetUpScriptEngine(folder, texts);
        notifier.onMessage = [this](const std::string&) {
            if (onMessage) onMessage(notifier.messages.size());
        };
    }

    ConversionOptions Options(int jobs, int largestBatch = 5) {
        host.Reset();
        ConversionOptions options;
        options.filter = FrameFilter(filters);
        options.jobs = jobs;
        options.largestBatch = largestBatch;
        options.stop = host.stop.get_token();
        return options;
    }

    Converted Convert(const std::string& trace, int jobs, int largestBatch = 5) {
        notifier.messages.clear();
        captions.clear();
        test::StringSink output;
        const ConversionOptions options = Options(jobs, largestBatch);
        Converted result;
        try {
            ConvertTrace(host, engine, trace, output, options);
        } catch (const IoError& error) {
            result.error = error.what();
        }
        result.bytes = output.bytes;
        result.messages = notifier.messages;
        for (size_t i = 0; i < result.messages.size(); ++i) {
            result.messages[i] += " @" + (i < captions.size() ? captions[i] : std::string("?"));
        }
        return result;
    }

    ActingHost host;
    FilterSettings filters;
    test::RecordingNotifier notifier;
    ScriptEngine engine;
    std::vector<std::string> captions;  // the caption when each message came up
    std::function<void(size_t count)> onMessage;
};

// Records the caption at every message, as the desktop program shows it over the box.
void KeepCaptionsAtMessages(Program& program) {
    program.onMessage = [&program](size_t) { program.captions.push_back(program.host.Caption()); };
}

std::string GeneratedTrace(const TempDir& dir, bench::Format format, std::uint64_t frames) {
    std::ostringstream trace;
    bench::WriteTrace(format, frames, 7, trace);
    return dir.Write(std::string("trace-") + bench::FormatName(format) + ".trc", trace.str());
}

// A Tevitel trace with one frame per octet string.
std::string TraceOf(const TempDir& dir, const std::vector<std::string>& frames) {
    std::string text;
    for (const std::string& octets : frames) text += "l2 #  1  2   R  :  " + octets + "\r\n";
    return dir.Write("t.trc", text);
}

// Frame kinds by their first octet: 01 calls a missing file, 02 nests too deep, 03 calls
// another missing file, 04 a file that cannot be read; every frame then decodes its second
// octet with sub.txt.
void WriteKindScripts(const TempDir& dir) {
    dir.Write("ScriptFiles/StartScript.txt",
              "00000001  script(gone)\r\n"
              "00000010  script(loop)\r\n"
              "00000011  script(other)\r\n"
              "00000100  script(broken)\r\n"
              "xxxxxxxx  kind value(1,8)\r\n"
              "xxxxxxxx  script(sub)\r\n");
    dir.Write("ScriptFiles/loop.txt", "x  script(loop)\r\n");
    dir.Write("ScriptFiles/sub.txt", "xxxxxxxx  old value(1,8)\r\n");
}

std::vector<std::string> KindFrames(int count, const std::string& kinds) {
    std::vector<std::string> frames;
    for (int i = 0; i < count; ++i) {
        const char kind = kinds[static_cast<size_t>(i) % kinds.size()];
        frames.push_back("0" + std::string(1, kind) + " " + (i % 2 ? "aa" : "55") + " 08");
    }
    return frames;
}

TEST(ParallelConversion, GeneratedTracesGiveTheBytesOfOneThread) {
    TempDir dir;
    Program program(LINKSCRIBE_SOURCE_DIR);
    for (const bench::Format format :
         {bench::Format::kTevitel, bench::Format::kCapidog, bench::Format::kWatchUsb}) {
        const std::string trace = GeneratedTrace(dir, format, 1500);
        program.filters.noReceiverReady = format != bench::Format::kCapidog;
        const Converted one = program.Convert(trace, 1);
        ASSERT_GT(one.bytes.size(), 100000u);
        EXPECT_TRUE(one.messages.empty());
        for (const int jobs : kJobCounts) {
            EXPECT_EQ(program.Convert(trace, jobs), one) << bench::FormatName(format) << jobs;
            EXPECT_EQ(program.Convert(trace, jobs, kLargestFrameBatch), one);
        }
    }
}

// What an observer was told of each frame, and on which threads.
struct RecordedFrames : FrameObserver {
    void FrameDecoded(const FrameRecord& frame) override {
        std::string line = std::to_string(frame.number) + " @" +
                           std::to_string(frame.headerOffset) + " " + std::string(frame.timeText) +
                           " " + std::string(frame.directionWord) + " " +
                           std::to_string(frame.cardNumber) + "/" +
                           std::to_string(frame.portNumber) + " " + frame.summary->Text;
        for (const auto& [name, text] : frame.summary->Fields) line += " " + name + "=" + text;
        lines.push_back(std::move(line));
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
};

// An observer that has its lines made beside the decoding (all but the header offset).
struct PreparedFrames : FrameObserver {
    void FrameDecoded(const FrameRecord& frame) override {
        std::string line;
        Prepare(frame, line);
        FramePrepared(line);
    }
    bool Prepares() const override { return true; }
    void Prepare(const FrameRecord& frame, std::string& text) const override {
        text += std::to_string(frame.number) + " " + std::string(frame.timeText) + " " +
                std::string(frame.directionWord) + " " + std::to_string(frame.cardNumber) + "/" +
                std::to_string(frame.portNumber) + " " + frame.summary->Text;
        for (const auto& [name, field] : frame.summary->Fields) text += " " + name + "=" + field;
    }
    void FramePrepared(std::string_view text) override {
        lines.emplace_back(text);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> lines;
    std::vector<std::thread::id> threads;
};

// Told on the writing thread, an observer hears what the calling thread hears, frame for
// frame, with and without the text, also of the frames decoded in order for their messages;
// one that prepares its lines gets them made by the decoding threads, in frame order.
TEST(ParallelConversion, AnObserverOnTheWritingThreadIsToldWhatTheCallerIsTold) {
    TempDir shipped;
    TempDir kinds;
    WriteKindScripts(kinds);
    const struct {
        std::string folder;
        std::string trace;
        bool messages;
    } cases[] = {
        {LINKSCRIBE_SOURCE_DIR, GeneratedTrace(shipped, bench::Format::kTevitel, 1500), false},
        {kinds.Path(), TraceOf(kinds, KindFrames(60, "5555555525555155555553555552")), true},
    };
    for (const auto& c : cases) {
        Program program(c.folder);
        for (const bool writeDecode : {true, false}) {
            RecordedFrames serial;
            ConversionOptions options = program.Options(1);
            options.decodedFrames = &serial;
            options.writeDecode = writeDecode;
            test::StringSink output;
            ConvertTrace(program.host, program.engine, c.trace, output, options);
            ASSERT_GE(serial.lines.size(), 60u);
            for (const int jobs : kJobCounts) {
                for (const bool onWriter : {false, true}) {
                    RecordedFrames parallel;
                    options = program.Options(jobs);
                    options.decodedFrames = &parallel;
                    options.writeDecode = writeDecode;
                    options.observeOnWritingThread = onWriter;
                    test::StringSink parallelOutput;
                    ConvertTrace(program.host, program.engine, c.trace, parallelOutput, options);
                    EXPECT_EQ(parallelOutput.bytes, output.bytes);
                    EXPECT_EQ(parallel.lines, serial.lines) << jobs << onWriter << writeDecode;
                    const bool onCaller = std::all_of(
                        parallel.threads.begin(), parallel.threads.end(),
                        [](std::thread::id id) { return id == std::this_thread::get_id(); });
                    EXPECT_EQ(onCaller, !onWriter);
                }
            }
            PreparedFrames serialPrepared;
            options = program.Options(1);
            options.decodedFrames = &serialPrepared;
            options.writeDecode = writeDecode;
            test::StringSink serialPreparedOutput;
            ConvertTrace(program.host, program.engine, c.trace, serialPreparedOutput, options);
            ASSERT_EQ(serialPrepared.lines.size(), serial.lines.size());
            for (const int jobs : kJobCounts) {
                PreparedFrames prepared;
                options = program.Options(jobs);
                options.decodedFrames = &prepared;
                options.writeDecode = writeDecode;
                options.observeOnWritingThread = true;
                test::StringSink preparedOutput;
                ConvertTrace(program.host, program.engine, c.trace, preparedOutput, options);
                EXPECT_EQ(preparedOutput.bytes, output.bytes);
                EXPECT_EQ(prepared.lines, serialPrepared.lines) << jobs << writeDecode;
                EXPECT_TRUE(std::none_of(
                    prepared.threads.begin(), prepared.threads.end(),
                    [](std::thread::id id) { return id == std::this_thread::get_id(); }));
            }
        }
        EXPECT_EQ(!program.notifier.messages.empty(), c.messages);
    }
}

// Every message in frame order, as many and the same text, each over the count of its
// own frame; and none in a later conversion, as the missing-file memory says.
TEST(ParallelConversion, MessagesAsOneThreadShowsThem) {
    TempDir dir;
    WriteKindScripts(dir);
    const std::string trace = TraceOf(dir, KindFrames(60, "5555555525555155555553555552"));
    std::vector<Converted> first;
    std::vector<Converted> again;
    for (const int jobs : {1, 2, 8}) {
        Program program(dir.Path());
        KeepCaptionsAtMessages(program);
        first.push_back(program.Convert(trace, jobs));
        again.push_back(program.Convert(trace, jobs));
    }
    EXPECT_EQ(first[0].messages, (std::vector<std::string>{
                                     "Can not open more scriptfiles! @9",
                                     "Missing: 'gone.txt'\rCheck the scripts. @14",
                                     "More are missing.\rCheck the scripts. @22",
                                     "Can not open more scriptfiles! @28",
                                     "Can not open more scriptfiles! @37",
                                     "Can not open more scriptfiles! @56",
                                 }));
    EXPECT_EQ(again[0].messages, (std::vector<std::string>{
                                     "Can not open more scriptfiles! @9",
                                     "Can not open more scriptfiles! @28",
                                     "Can not open more scriptfiles! @37",
                                     "Can not open more scriptfiles! @56",
                                 }));
    EXPECT_EQ(first[1], first[0]);
    EXPECT_EQ(first[2], first[0]);
    EXPECT_EQ(again[1], again[0]);
    EXPECT_EQ(again[2], again[0]);
}

// While a message is shown the user edits a script: one thread decodes everything after it
// with the edit (the rest of that frame too), and so must several.
TEST(ParallelConversion, EditWhileAMessageIsShown) {
    TempDir dir;
    WriteKindScripts(dir);
    const std::string trace = TraceOf(dir, KindFrames(80, "555555555555555555555551555555"));
    std::vector<Converted> results;
    for (const int jobs : {1, 2, 8}) {
        dir.Write("ScriptFiles/sub.txt", "xxxxxxxx  old value(1,8)\r\n");
        Program program(dir.Path());
        program.onMessage = [&](size_t count) {
            if (count == 1) dir.Write("ScriptFiles/sub.txt", "xxxxxxxx  new value(1,8)\r\n");
        };
        results.push_back(program.Convert(trace, jobs));
    }
    const std::string& bytes = results[0].bytes;
    ASSERT_NE(bytes.find("old"), std::string::npos);
    EXPECT_LT(bytes.rfind("old"), bytes.find("new"));
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
}

// Which frames decode with the edited script differs with the threads' timing; that the
// edit takes effect at one frame, and from there on for good, does not.
TEST(ParallelConversion, EditBetweenFramesTakesEffectOnceForGood) {
    TempDir dir;
    WriteKindScripts(dir);
    const std::string trace = TraceOf(dir, KindFrames(600, "5"));
    constexpr int kEditFrame = 200;
    for (const int jobs : {1, 2, 8}) {
        dir.Write("ScriptFiles/sub.txt", "xxxxxxxx  old value(1,8)\r\n");
        Program program(dir.Path());
        program.host.onFrame = [&](std::int64_t frame) {
            if (frame != kEditFrame) return;
            dir.Write("ScriptFiles/sub.txt", "xxxxxxxx  new value(1,8)\r\n");
            // Until the watch's thread tells of it, as it would a moment later anyway.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!program.engine.ScriptChangeNoticed() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        };
        const Converted result = program.Convert(trace, jobs);
        ASSERT_EQ(result.error, "");
        std::string kinds;  // o or n for every frame, in order
        std::istringstream lines(result.bytes);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("  old ") != std::string::npos) kinds.push_back('o');
            if (line.find("  new ") != std::string::npos) kinds.push_back('n');
        }
        ASSERT_EQ(kinds.size(), 600u) << jobs;
        const size_t switchAt = kinds.find('n');
        EXPECT_EQ(kinds.find('o', switchAt), std::string::npos) << "jobs " << jobs;
        // One thread: from the frame whose start line brought the edit. Several: from the
        // batch (of at most 5 frames here) handed out after it.
        if (jobs == 1) {
            EXPECT_EQ(switchAt, static_cast<size_t>(kEditFrame - 1));
        }
        EXPECT_LE(switchAt, static_cast<size_t>(kEditFrame - 1)) << "jobs " << jobs;
        EXPECT_GE(switchAt, static_cast<size_t>(kEditFrame - 5)) << "jobs " << jobs;
    }
}

#ifdef __linux__
// A script file that cannot be read ends the conversion where one thread meets it, after
// the messages of the frames before it.
TEST(ParallelConversion, FirstErrorInFrameOrder) {
    TempDir dir;
    WriteKindScripts(dir);
    fs::create_symlink("/proc/self/mem", dir.File("ScriptFiles/broken.txt"));
    const std::string trace = TraceOf(dir, KindFrames(90, "555555555555515555555555545555555554"));
    std::vector<Converted> results;
    for (const int jobs : {1, 2, 8}) {
        Program program(dir.Path());
        KeepCaptionsAtMessages(program);
        Converted result = program.Convert(trace, jobs);
        result.bytes.clear();  // written up to a buffer's edge, which differs
        results.push_back(result);
    }
    EXPECT_EQ(results[0].error,
              "Cannot read file '" + dir.File("ScriptFiles/broken.txt") + "': Input/output error");
    EXPECT_EQ(results[0].messages,
              std::vector<std::string>{"Missing: 'gone.txt'\rCheck the scripts. @14"});
    EXPECT_EQ(results[1], results[0]);
    EXPECT_EQ(results[2], results[0]);
}
#endif

// An output that fails: its error, with every thread joined.
TEST(ParallelConversion, OutputErrorEndsTheConversion) {
    struct FailingSink : ByteSink {
        FailingSink() : ByteSink("out.txt") {}
        void Write(std::string_view bytes) override {
            written += bytes.size();
            if (written > 3000) ThrowIoError("write file", Name(), "No space left on device");
        }
        size_t written = 0;
    };
    TempDir dir;
    WriteKindScripts(dir);
    const std::string trace = TraceOf(dir, KindFrames(400, "5"));
    Program program(dir.Path());
    for (const int jobs : {1, 8}) {
        FailingSink sink;
        const ConversionOptions options = program.Options(jobs, kLargestFrameBatch);
        try {
            ConvertTrace(program.host, program.engine, trace, sink, options);
            ADD_FAILURE() << "no error";
        } catch (const IoError& error) {
            EXPECT_STREQ(error.what(), "Cannot write file 'out.txt': No space left on device");
        }
    }
}

TEST(ParallelConversion, CancelEndsTheConversionAndTheEngineGoesOn) {
    TempDir dir;
    WriteKindScripts(dir);
    const std::string trace = TraceOf(dir, KindFrames(300, "5"));
    for (const int jobs : {1, 8}) {
        Program program(dir.Path());
        program.host.stopAt = 100;
        test::StringSink output;
        const ConversionOptions options = program.Options(jobs, kLargestFrameBatch);
        EXPECT_THROW(ConvertTrace(program.host, program.engine, trace, output, options),
                     ConversionCancelled);
        EXPECT_EQ(program.host.readerFrames, 100);
        program.host.stopAt = std::numeric_limits<std::int64_t>::max();
        EXPECT_EQ(program.Convert(trace, jobs).bytes.size(),
                  program.Convert(trace, 1).bytes.size());
    }
}

}  // namespace
}  // namespace linkscribe
