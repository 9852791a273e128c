#include "calls/frame_list.h"

namespace linkscribe {

std::string FrameListLine(const FrameRecord& frame) {
    std::string line = std::to_string(frame.number);
    for (const std::string_view part : {frame.timeText, frame.directionWord, frame.Side(),
                                        std::string_view(frame.summary->Text)}) {
        if (part.empty()) continue;
        line.append("  ");
        line.append(part);
    }
    return line;
}

}  // namespace linkscribe
