#include "conversion/frame_sink.h"

#include "conversion/frame_writer.h"
#include "script/script_constants.h"

namespace linkscribe {

void SerialFrameSink::Take(const TraceFrame& frame) {
    std::uint64_t headerOffset = 0;
    if (engine_.Wants().text) {
        headerOffset = output_.Position() + 2;  // behind the line end before it
        WriteFrameBlock(output_, frame, bits_);
        engine_.RunScripts(bits_, output_, kStartScriptName, ScriptFactsOf(frame));
    } else {
        FrameBits(frame, bits_);
        engine_.RunScripts(bits_, unread_, kStartScriptName, ScriptFactsOf(frame));
        unread_.DiscardBuffered();
    }
    if (decodedFrames_ != nullptr) {
        decodedFrames_->FrameDecoded({frame.number, headerOffset, frame.timeText,
                                      frame.directionWord, frame.cardNumber, frame.portNumber,
                                      &engine_.Summary()});
    }
}

}  // namespace linkscribe
