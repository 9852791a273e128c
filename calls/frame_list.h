#pragma once

#include <string>

#include "common/text_file.h"
#include "conversion/frame_record.h"

namespace linkscribe {

// One line a frame: number, time text, direction word, the side where the scripts could
// tell it, and the summary, each part behind two blanks; empty parts are left out.
std::string FrameListLine(const FrameRecord& frame);
// The direction part of that line, the direction word and the side as far as known, into
// text, whose room is reused.
void FrameDirectionText(const FrameRecord& frame, std::string& text);

// Writes the line of every frame it is told of.
class FrameListWriter : public FrameObserver {
  public:
    explicit FrameListWriter(TextFileWriter& output) : output_(output) {}
    void FrameDecoded(const FrameRecord& frame) override {
        output_.WriteLine(FrameListLine(frame));
    }

  private:
    TextFileWriter& output_;
};

}  // namespace linkscribe
