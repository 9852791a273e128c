#pragma once

#include <string>

#include "common/text_file.h"
#include "conversion/frame_record.h"
#include "conversion/trace_frame.h"
#include "script/script_engine.h"

namespace linkscribe {

// What the scripts' checkframe( tests learn of a frame: its direction word and whether the
// capture or the frame size limit cut it. Its view lasts as long as the frame's.
inline ScriptFrameFacts ScriptFactsOf(const TraceFrame& frame) {
    return {.Direction = frame.directionWord, .Cut = frame.Cut()};
}

// Where the frames that the filters keep go, numbered, in trace order, on the thread that
// reads the trace: into the output decoded, or only told on (a capture writer).
class FrameSink {
  public:
    virtual ~FrameSink() = default;
    virtual void Take(const TraceFrame& frame) = 0;
    // After the last frame: all that was taken is written. Throws the first error in frame
    // order.
    virtual void Finish() {}
};

// Decodes every frame on the calling thread: its frame block and the lines its scripts
// decode go into output (unless the engine decodes without text); decodedFrames, when given,
// is told of it right after.
class SerialFrameSink : public FrameSink {
  public:
    SerialFrameSink(ScriptEngine& engine, TextFileWriter& output, FrameObserver* decodedFrames)
        : engine_(engine), output_(output), decodedFrames_(decodedFrames) {}
    void Take(const TraceFrame& frame) override;
    void Finish() override { output_.Flush(); }

  private:
    ScriptEngine& engine_;
    TextFileWriter& output_;
    FrameObserver* decodedFrames_;
    std::string bits_;  // reused for every frame
    // Without text: what the lines would still write goes nowhere.
    DiscardSink nowhere_;
    TextFileWriter unread_{nowhere_};
};

}  // namespace linkscribe
