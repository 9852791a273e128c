#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calls/call.h"
#include "calls/frame_fields.h"
#include "calls/frame_table.h"

namespace linkscribe {

// The two ends of a call's messages: user and network where the scripts told the frames'
// sides, else the trace's send and receive sides.
enum class FlowSide : std::uint8_t { kUser, kNetwork };

// One message of a call, as an arrow of its flow shows it.
struct CallFlowMessage {
    std::int32_t frame = 0;
    std::string time;
    FlowSide from = FlowSide::kUser;
    std::string name;    // the message
    std::string values;  // numbers, cause and charging, as far as the frame carries them
    // A problem of the call that names the frame (a repeated frame, a timer expiry, an
    // abnormal clearing ...), or that names none of its messages and came after this one (a
    // link reset); the problems' texts, a line each.
    bool problem = false;
    std::string problemText;
};

struct CallFlow {
    std::string title;
    bool sidesKnown = true;  // the lanes are user and network, else the send and receive sides
    std::vector<CallFlowMessage> messages;  // in frame order
};

// The flow of call from the rows of its frames in table and fields; its title names the
// interface when namedInterface.
CallFlow BuildCallFlow(const Call& call, const FrameTable& table, const FrameFieldTable& fields,
                       bool namedInterface = false);

}  // namespace linkscribe
