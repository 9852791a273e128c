#include "calls/frame_list.h"

namespace linkscribe {

namespace {
void AppendPart(std::string& line, std::string_view part) {
    if (part.empty()) return;
    if (!line.empty()) line.append("  ");
    line.append(part);
}
}  // namespace

void FrameDirectionText(const FrameRecord& frame, std::string& text) {
    text.clear();
    AppendPart(text, frame.directionWord);
    AppendPart(text, frame.Side());
}

std::string FrameDirectionText(const FrameRecord& frame) {
    std::string text;
    FrameDirectionText(frame, text);
    return text;
}

std::string FrameListLine(const FrameRecord& frame) {
    std::string line = std::to_string(frame.number);
    AppendPart(line, frame.timeText);
    AppendPart(line, FrameDirectionText(frame));
    AppendPart(line, frame.summary->Text);
    return line;
}

}  // namespace linkscribe
