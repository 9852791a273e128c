#include "conversion/convert_trace.h"

#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "common/text_file.h"
#include "conversion/capidog_reader.h"
#include "conversion/capture_reader.h"
#include "conversion/frame_feed.h"
#include "conversion/frame_sink.h"
#include "conversion/line_columns.h"
#include "conversion/parallel_frame_sink.h"
#include "conversion/tevitel_reader.h"
#include "conversion/trace_format.h"
#include "conversion/watchusb_reader.h"

namespace linkscribe {

namespace {

// The text trace at path, by the reader of the format its first line shows. Its last line
// is read like any other; of a line only what a reader can look at is kept.
void ReadTextTrace(const std::string& path, FrameFeed& feed) {
    TextFileReader trace(path, {.closeLastLine = true, .keptLineBytes = kKeptTraceLineBytes});
    feed.ReadingFrom(trace);
    const TraceFormat format = DetectTraceFormat(trace.NextLine());
    trace.Rewind();
    switch (format) {
        case TraceFormat::kWatchUsb:
            ReadWatchUSBTrace(trace, feed);
            break;
        case TraceFormat::kCapidog:
            ReadCapidogTrace(trace, feed);
            break;
        case TraceFormat::kTevitel:
        case TraceFormat::kCapture:  // never a first line's
            ReadTevitelTrace(trace, feed);
            break;
    }
    // The line count is the whole trace's, also where the reader stopped early.
    while (!trace.Eof()) {
        feed.StopIfRequested();
        trace.SkipLine();
    }
    feed.TraceRead();
}

// Returns the notes of what the reader skipped.
std::vector<std::string> ReadTrace(const std::string& path, FrameFeed& feed) {
    std::vector<std::string> notes;
    if (IsCaptureStart(ReadFileStart(path, kCaptureStartLength))) {
        feed.ReadingPackets(CountCapturePackets(path, notes));
        ReadCaptureTrace(path, feed);
        feed.TraceRead();
    } else {
        ReadTextTrace(path, feed);
    }
    return notes;
}

// Reads the trace into the feed's sink and has it write everything. When the reading fails,
// the frames before are written first, as on one thread, and may fail earlier themselves.
ConversionResult RunConversion(const std::string& tracePath, FrameFeed& feed, FrameSink& sink) {
    std::vector<std::string> notes;
    try {
        notes = ReadTrace(tracePath, feed);
    } catch (const ConversionCancelled&) {
        throw;
    } catch (...) {
        if (!feed.SinkFailed()) sink.Finish();
        throw;
    }
    sink.Finish();
    feed.Finished();
    return {.framesFound = feed.Progress().framesFound, .notes = std::move(notes)};
}

}  // namespace

int DefaultConversionJobs() {
    // The standard library returns 0 when it can't tell the number of cores; one job is then used.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

std::string NoFramesMessage(std::string_view traceName) {
    return "No frames found in '" + std::string(traceName) +
           "': not a Tevitel, Capidog or W@tchUSB trace";
}

ConversionResult ReadKeptFrames(ConversionHost& host, const std::string& tracePath,
                                FrameSink& keptFrames, const ConversionOptions& options) {
    ConversionOptions filterOnly = options;
    filterOnly.keptFrames = nullptr;
    FrameFeed feed(host, filterOnly, keptFrames);
    return RunConversion(tracePath, feed, keptFrames);
}

namespace {
// What the engine decodes frames for while one conversion runs: the decoded lines where they
// are written, the summaries where someone is told of them.
class DecodeWantsOfConversion {
  public:
    DecodeWantsOfConversion(ScriptEngine& engine, const ConversionOptions& options)
        : engine_(engine), before_(engine.Wants()) {
        engine.SetDecodeWants(
            {.text = options.writeDecode, .summary = options.decodedFrames != nullptr});
    }
    ~DecodeWantsOfConversion() { engine_.SetDecodeWants(before_); }
    DecodeWantsOfConversion(const DecodeWantsOfConversion&) = delete;
    DecodeWantsOfConversion& operator=(const DecodeWantsOfConversion&) = delete;

  private:
    ScriptEngine& engine_;
    const DecodeWants before_;
};
}  // namespace

ConversionResult ConvertTrace(ConversionHost& host, ScriptEngine& engine,
                              const std::string& tracePath, ByteSink& output,
                              const ConversionOptions& options) {
    engine.BeginConversion();
    const DecodeWantsOfConversion wants(engine, options);
    if (options.jobs > 1) {
        std::optional<ParallelFrameSink> sink;
        try {
            sink.emplace(host, engine, output, options.decodedFrames, options.jobs,
                         options.largestBatch, options.observeOnWritingThread);
        } catch (const std::system_error&) {
            // No thread to be had (a resource limit): the calling thread decodes alone.
        }
        if (sink) {
            FrameFeed feed(host, options, *sink);
            sink->ShowProgressOf(feed.Progress());
            return RunConversion(tracePath, feed, *sink);
        }
    }
    TextFileWriter writer(output);
    SerialFrameSink sink(engine, writer, options.decodedFrames);
    FrameFeed feed(host, options, sink);
    const ConversionResult result = RunConversion(tracePath, feed, sink);
    writer.Close();
    return result;
}

}  // namespace linkscribe
