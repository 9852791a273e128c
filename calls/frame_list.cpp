/*
 * Joins the non-empty texts of a frame into one line; both public functions take the direction
 * part from the same helper, so it reads alike in both.
 */
#include "calls/frame_list.h"

namespace linkscribe {

namespace {
void AppendPart(std::string& line, std::string_view part) {
    if (part.empty()) return;
    // A direction text starts here with an empty line, a list line already holds the number.
    if (!line.empty()) line.append("  ");
    line.append(part);
}

void AppendDirection(std::string& line, const FrameRecord& frame) {
    AppendPart(line, frame.directionWord);
    AppendPart(line, frame.Side());
}
}  // namespace

void FrameDirectionText(const FrameRecord& frame, std::string& text) {
    text.clear();
    AppendDirection(text, frame);
}

std::string FrameListLine(const FrameRecord& frame) {
    std::string line = std::to_string(frame.number);
    AppendPart(line, frame.timeText);
    AppendDirection(line, frame);
    AppendPart(line, frame.summary->Text);
    return line;
}

}  // namespace linkscribe
