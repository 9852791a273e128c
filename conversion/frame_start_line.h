#pragma once

#include <string>
#include <string_view>

#include "conversion/frame_feed.h"
#include "conversion/line_columns.h"
#include "conversion/trace_frame.h"

namespace linkscribe {

// The start of a Capidog or W@tchUSB frame line: a frame-start line for the feed, the
// direction from column 23 (kept from the frame before for any other mark) and the time text
// from column 10 on.
inline void StartFrameLine(std::string_view line, char receiveMark, char sendMark,
                           size_t timeLength, std::string_view& directionWord,
                           std::string& timeText, FrameFeed& feed) {
    feed.FrameStarted();
    if (Column(line, 23) == receiveMark) directionWord = kReceiveWord;
    if (Column(line, 23) == sendMark) directionWord = kSendWord;
    timeText.assign(Columns(line, 10, timeLength));
}

}  // namespace linkscribe
