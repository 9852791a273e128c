#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "text/contrast.h"

namespace linkscribe {

// What a row of the frame list stands for, as its colours show it: the frame's direction, or
// its kind where it has one; a problem wins over everything.
enum class FrameRowRole : std::uint8_t {
    kPlain,  // the side is unknown: the palette's own colours
    kUserToNetwork,
    kNetworkToUser,
    kCallSetup,         // a call establishment message (Q.931 3.1)
    kAbnormalClearing,  // a call clearing message with a cause beyond the normal class
    kProblem,           // marked by the detection of call and layer-2 problems
};

// The summary fields of a frame that decide its role.
struct FrameRowFields {
    std::string_view side;     // "user->network", "network->user" or empty
    std::string_view message;  // the Q.931 message name, empty for other frames
    std::string_view cause;    // the cause value and its text, empty without a cause
    bool problem = false;
};

FrameRowRole FrameRowRoleOf(const FrameRowFields& fields);

struct RowColours {
    Rgb background;
    Rgb foreground;
};

// The colours of a row in a light or a dark palette, each pair at least kMinimumTextContrast
// apart; none for a plain row, which keeps the palette's.
std::optional<RowColours> FrameRowColours(FrameRowRole role, bool darkPalette);

}  // namespace linkscribe
