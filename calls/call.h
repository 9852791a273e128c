#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calls/frame_facts.h"

namespace linkscribe {

// What the overview finds wrong in a trace: on layer 2 (Q.921), in TEI management, on layer 3
// (Q.931). The order is the order of the names below.
enum class ProblemKind : std::uint8_t {
    kLinkReset,
    kRetransmission,
    kReject,
    kReceiverNotReady,
    kFrameReject,
    kDisconnectedMode,
    kSequenceError,
    kTeiDenied,
    kTeiRemoved,
    kTeiAssignedTwice,
    kNotEnded,
    kStatusCause,
    kTimerExpiry,
    kAbnormalClearing,
    kAfterReleaseComplete,
};
inline constexpr int kProblemKinds = 15;

// "link reset", "retransmission", "REJ", ..., as JSON and CSV name the kind.
std::string_view ProblemKindName(ProblemKind kind);

// Kinds of problem as bits: 1 << kind.
using ProblemKindSet = std::uint16_t;
static_assert(kProblemKinds <= 16, "every kind has a bit");
constexpr ProblemKindSet KindBit(ProblemKind kind) {
    return static_cast<ProblemKindSet>(1u << static_cast<unsigned>(kind));
}

struct Problem {
    ProblemKind kind = ProblemKind::kNotEnded;
    std::string text;                  // what, from whom, with the frame numbers
    std::vector<std::int32_t> frames;  // ascending
    friend bool operator==(const Problem&, const Problem&) = default;
};

struct CallMessage {
    std::int32_t frame = 0;
    std::string message;
    Party sender = Party::kUnknown;
    bool repeated = false;  // the same frame sent again: no new fact
    friend bool operator==(const CallMessage&, const CallMessage&) = default;
};

// The cause value (Q.850) a cause text begins with, -1 when it begins with none.
int CauseValue(std::string_view cause);

struct CallCause {
    std::string cause;  // number and text, as the scripts give it: "16 normal call clearing"
    std::string location;
    std::string message;  // the message that carried it
    std::int32_t frame = 0;
    Party sender = Party::kUnknown;

    int Value() const { return CauseValue(cause); }
    friend bool operator==(const CallCause&, const CallCause&) = default;
};

// Advice of charge as the network stated it.
struct Charge {
    std::string text;  // as a person reads it: "AOC-D 2.75 EUR"
    std::string kind;  // AOC-S, AOC-D or AOC-E
    std::string amount;
    std::string currency;
    std::string units;
    std::string state;  // "free of charge", "not available"
    std::int32_t frame = 0;
    friend bool operator==(const Charge&, const Charge&) = default;
};

enum class CallOutcome : std::uint8_t {
    kNotEnded,
    kAnswered,
    kBusy,
    kRejected,
    kAbandoned,
    kAnsweredElsewhere,
    kCleared,  // cleared before an answer the trace shows, though its SETUP is not in it
};
// "not ended", "answered", "busy", "rejected", "abandoned before answer", "answered
// elsewhere", "cleared".
std::string_view OutcomeName(CallOutcome outcome);

// Times within the call in microseconds, -1 where a time is missing: from the SETUP to the
// other side's first message, to ALERTING and to CONNECT; the duration from CONNECT to the
// first clearing message.
struct CallTimings {
    std::int64_t response = -1;
    std::int64_t alerting = -1;
    std::int64_t answer = -1;
    std::int64_t duration = -1;
    int digits = 0;  // fraction digits of the call's least precise time text
    friend bool operator==(const CallTimings&, const CallTimings&) = default;
};

// One call: the frames of a call reference on one interface, TEI and side.
struct Call {
    std::int32_t number = 0;  // counted in the order the calls are written
    InterfaceId interface;
    std::string tei;
    std::string callReference;
    Party originator = Party::kUnknown;  // the side that chose the reference
    char flag = '0';                     // of the first frame, where the side is unknown
    std::string firstTime;
    std::string lastTime;
    std::string calling;
    std::string called;
    std::string connected;  // the answering party's number (COLP), when the network gave it
    std::vector<CallMessage> messages;
    std::optional<CallCause> cause;  // why it ended: the first clearing message's
    std::vector<CallCause> otherCauses;
    Charge charge;       // the last AOC-E, else the last AOC-D
    std::string tariff;  // the last AOC-S, its whole tariff list
    CallOutcome outcome = CallOutcome::kNotEnded;
    CallTimings timings;
    std::vector<Problem> problems;
    std::uint32_t problemsLeftOut = 0;
    bool ended = false;  // RELEASE COMPLETE was seen
    friend bool operator==(const Call&, const Call&) = default;
};

// A message on the global call reference (value 0) or the dummy one (length 0): it concerns
// the interface, not a call.
struct InterfaceEvent {
    std::int32_t frame = 0;
    std::string message;
    std::string tei;
    std::string callReference;  // "0", or "dummy"
    Party sender = Party::kUnknown;
    std::string cause;
    friend bool operator==(const InterfaceEvent&, const InterfaceEvent&) = default;
};

// What an interface showed beside its calls. Events and problems beyond kMostNotes are
// counted, not kept.
struct InterfaceReport {
    static constexpr std::size_t kMostNotes = 1000;
    InterfaceId interface;
    std::vector<InterfaceEvent> events;
    std::vector<Problem> problems;
    std::uint64_t eventsLeftOut = 0;
    std::uint64_t problemsLeftOut = 0;
    bool Empty() const { return events.empty() && problems.empty(); }
    friend bool operator==(const InterfaceReport&, const InterfaceReport&) = default;
};

// Where the overview hands what it found: each call once it is over, each interface after
// the last frame.
class CallSink {
  public:
    virtual ~CallSink() = default;
    virtual void CallWritten(const Call& call) = 0;
    virtual void InterfaceWritten(const InterfaceReport& report) = 0;
    // The same for a call the overview has no more use for: a sink that keeps it may take it.
    virtual void CallHandedOver(Call&& call) { CallWritten(call); }
};

// Who sent a message, for the texts: "from the user side", "sent", "received", or empty.
std::string FromSide(Party sender);

// The text of a duration in seconds with digits fraction digits, rounded: "5.46".
std::string SecondsText(std::int64_t microseconds, int digits);
// The fraction digits a time text shows after its seconds (at most 6).
int FractionDigits(std::string_view timeText);

}  // namespace linkscribe
