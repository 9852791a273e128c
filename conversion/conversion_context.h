#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "conversion/conversion_host.h"
#include "conversion/frame_record.h"
#include "conversion/kept_frame.h"
#include "script/script_engine.h"

namespace linkscribe {

class ParallelConversion;

// What one conversion shares between the driver, the reader and the frame writer.
struct ConversionContext {
    // The output goes into sink, through the context's own buffer.
    ConversionContext(ConversionHost& host, ScriptEngine& engine, ByteSink& sink)
        : host(host), engine(engine), sink(sink), output(sink) {}

    ConversionHost& host;
    ScriptEngine& engine;
    ByteSink& sink;
    TextFileWriter output;
    std::string tracePath;
    // The trace's last line holds text: it reads as though CR LF followed it, so the trace
    // file itself is never written.
    bool traceVirtualLineEnd = false;
    std::int32_t frameCounter = 0;            // frames written
    std::int64_t framesFound = 0;             // frame-start lines read, before the filters
    KeptFrameObserver* keptFrames = nullptr;  // told of every kept frame, when set
    bool decode = true;                       // false: the kept frames only reach keptFrames
    FrameObserver* decodedFrames = nullptr;   // told of every frame after its decode, when set
    std::string bitString;                    // reused for every frame
    std::vector<std::string> notes;           // what the reader skipped, for the user
    // Set when the kept frames are decoded on several threads.
    ParallelConversion* parallel = nullptr;
};

}  // namespace linkscribe
