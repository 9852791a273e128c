#pragma once

#include <string>
#include <string_view>

#include "common/text_file.h"
#include "conversion/frame_feed.h"

namespace linkscribe {

// What Tevitel lines carry beyond their octets; each line changes them as it says.
struct TevitelAttributes {
    std::string_view directionWord;  // changed only by a line with 'R' or 'X' in column 14
    std::string timeText;
    int cardNumber = 0;
    int portNumber = 0;
};

// What kind of line a Tevitel line is.
struct TevitelLineKind {
    bool start = false;  // a frame-start line
    bool cont = false;   // a continuation line
};

// Classifies one Tevitel line, updates the attributes it carries and gives its octet text in
// cut: each octet two characters and one space.
TevitelLineKind ParseTevitelLine(std::string_view line, TevitelAttributes& attributes,
                                 std::string& cut);

// Reads a Tevitel trace and hands every frame to feed.
void ReadTevitelTrace(TextFileReader& trace, FrameFeed& feed);

}  // namespace linkscribe
