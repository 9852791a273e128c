#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

#include "conversion/frame_record.h"

namespace linkscribe {

// Who sent a frame: the user or the network side where the scripts tell it, else the
// trace's direction word (send: the side on which the trace was taken).
enum class Party : std::uint8_t { kUnknown, kUser, kNetwork, kSend, kReceive };

// "user", "network", "send", "receive", or empty.
std::string_view PartyName(Party party);
// The other side of the same pair: user and network, send and receive.
Party OtherParty(Party party);

// The interface a frame was seen on: card and port where the trace names them (Tevitel);
// the other formats have one interface, card and port 0.
struct InterfaceId {
    std::uint8_t card = 0;
    std::uint8_t port = 0;
    friend auto operator<=>(const InterfaceId&, const InterfaceId&) = default;
};

// The layer-2 frames the overview tells apart (Q.921 3.6).
enum class FrameKind : std::uint8_t {
    kNone,
    kI,
    kRR,
    kRNR,
    kREJ,
    kSREJ,
    kSABME,
    kUA,
    kDM,
    kDISC,
    kFRMR,
    kUI,
    kOther
};

// What the overview reads of one frame, taken from its summary fields in one pass. The texts
// are views of the frame record's; numbers are -1 where the scripts gave none.
struct FrameFacts {
    std::int32_t number = 0;
    std::string_view time;
    InterfaceId interface;
    Party side = Party::kUnknown;       // user or network, where the scripts can tell
    Party direction = Party::kUnknown;  // send or receive, where the trace says
    FrameKind kind = FrameKind::kNone;
    int tei = -1;
    int sapi = -1;
    int ns = -1;
    int nr = -1;
    std::string_view teiText;
    // TEI management (Q.921 5.3): the message, its reference number and action indicator.
    std::string_view teiMessage;
    std::string_view ri;
    int ai = -1;
    // Call control (Q.931).
    std::string_view message;
    std::string_view callReference;
    std::string_view flag;
    std::string_view calling;
    std::string_view called;
    std::string_view connected;
    std::string_view cause;
    std::string_view causeLocation;
    std::string_view charging;
    std::string_view chargingKind;
    std::string_view chargingAmount;
    std::string_view chargingCurrency;
    std::string_view chargingUnits;
    std::string_view chargingState;

    // The side where known, else the trace's direction.
    Party Sender() const { return side != Party::kUnknown ? side : direction; }
};

FrameFacts ReadFrameFacts(const FrameRecord& frame);

// A number in plain decimal digits up to 9 of them; -1 for anything else.
int SmallNumber(std::string_view text);

}  // namespace linkscribe
