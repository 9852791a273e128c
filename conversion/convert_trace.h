#pragma once

#include <cstdint>
#include <exception>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_sink.h"
#include "conversion/conversion_host.h"
#include "conversion/frame_filter.h"
#include "conversion/frame_record.h"
#include "script/script_engine.h"

namespace linkscribe {

class FrameSink;

// ConvertTrace ends with this when a stop was requested; it is no input/output error.
class ConversionCancelled : public std::exception {
  public:
    const char* what() const noexcept override { return "the conversion was cancelled"; }
};

inline constexpr int kLargestFrameBatch = 512;

// What the caller asks of a conversion.
struct ConversionOptions {
    // Which frames are kept, decided from the filter settings before the conversion starts.
    FrameFilter filter{};
    // Threads that decode frames; 1 decodes every frame on the calling thread itself.
    int jobs = 1;
    // The most frames a decoding thread is handed at once.
    int largestBatch = kLargestFrameBatch;
    // A stop request ends the conversion before its next frame, in ConversionCancelled.
    std::stop_token stop{};
    // Told of every kept frame in order, before its decode, when given (a capture writer).
    FrameSink* keptFrames = nullptr;
    // Told of every frame after its decode, in order, with the summary the scripts made of
    // it, when given.
    FrameObserver* decodedFrames = nullptr;
    // On several threads, decodedFrames is told on the thread that writes the output rather
    // than on the calling one, so that the reading never waits for it: for an observer that
    // the calling thread leaves alone until the conversion returns.
    bool observeOnWritingThread = false;
    // false: nothing is written into the output; the frames are decoded only for what
    // decodedFrames is told (their header offsets are then 0).
    bool writeDecode = true;
};

// The number of cores: what a conversion decodes on unless told otherwise.
int DefaultConversionJobs();

// What a finished conversion tells its caller beyond the output.
struct ConversionResult {
    // Frame-start lines the reader found, before any filter: none means the file is no
    // trace of the three formats (frames that the filters drop still count).
    std::int64_t framesFound = 0;
    // What the reader skipped, one sentence each (packets of a capture that are no LAPD).
    std::vector<std::string> notes;
};

// Converts the trace file at tracePath into output: for every frame the filters keep, its
// frame block and the lines the scripts decode from it. The caller creates the output and
// closes it; everything converted has been written into it when this returns. The bytes are
// the same for every number of jobs. Throws IoError, or ConversionCancelled; the trace file
// is only read. A pcap or pcapng capture is read as a trace of its packets. Host, engine
// and observers are only called on the calling thread.
ConversionResult ConvertTrace(ConversionHost& host, ScriptEngine& engine,
                              const std::string& tracePath, ByteSink& output,
                              const ConversionOptions& options = {});

// The frames of the trace at tracePath that the filters keep, handed to keptFrames in order;
// nothing is decoded or written (the options' jobs, keptFrames and decodedFrames play no
// part). Throws IoError or ConversionCancelled as ConvertTrace does.
ConversionResult ReadKeptFrames(ConversionHost& host, const std::string& tracePath,
                                FrameSink& keptFrames, const ConversionOptions& options = {});

// What the desktop program's status bar and the command-line tool say about a trace in which
// no frame was found; traceName as the caller shows the file.
std::string NoFramesMessage(std::string_view traceName);

}  // namespace linkscribe
