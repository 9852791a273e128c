#pragma once

#include <string>
#include <string_view>

#include "conversion/capture_time.h"
#include "conversion/frame_feed.h"
#include "conversion/line_columns.h"
#include "conversion/trace_frame.h"

namespace linkscribe {

// Where a Capidog or W@tchUSB frame line keeps what its frame header shows.
struct FrameLineLayout {
    char receiveMark;   // in column 23
    char sendMark;      // in column 23
    size_t timeLength;  // of the time text from column 10
    TraceFormat format;
};

// What a Capidog or W@tchUSB frame takes from its frame line.
struct FrameLineAttributes {
    std::string_view directionWord;  // kept from the frame before for any other mark
    std::string timeText;
    LineDate lineDate;  // in front of the time text, for captures
};

// The start of a Capidog or W@tchUSB frame line: a frame-start line for the feed, the
// direction, the time text and the line's date.
inline void StartFrameLine(std::string_view line, const FrameLineLayout& layout,
                           FrameLineAttributes& attributes, FrameFeed& feed) {
    feed.FrameStarted();
    if (Column(line, 23) == layout.receiveMark) attributes.directionWord = kReceiveWord;
    if (Column(line, 23) == layout.sendMark) attributes.directionWord = kSendWord;
    attributes.timeText.assign(Columns(line, 10, layout.timeLength));
    attributes.lineDate = FrameLineDate(line);
}

// The frame that began with the frame line, its octets in cells, to the feed.
inline void EndFrameLine(std::string_view cells, const FrameLineLayout& layout,
                         const FrameLineAttributes& attributes, FrameFeed& feed) {
    TraceFrame frame{.octets = cells,
                     .directionWord = attributes.directionWord,
                     .timeText = attributes.timeText,
                     .format = layout.format,
                     .lineDate = attributes.lineDate};
    feed.Frame(frame);
}

}  // namespace linkscribe
