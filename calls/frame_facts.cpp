/*
 * Reads the summary fields of a frame record into a FrameFacts, and names and pairs the parties
 * that send frames. ReadFrameFacts goes over the fields once, turning layer-2 names into kinds and
 * short digit strings into numbers, and works out the sending side after the loop. The texts it
 * returns are views into the record, so the record must outlive the facts and stay unchanged.
 */
#include "calls/frame_facts.h"

namespace linkscribe {

namespace {
// The comparison is exact, so "rr" is kOther. An empty name gives kNone, which keeps a frame
// without a layer-2 type apart from one of an unlisted type.
FrameKind KindOf(std::string_view name) {
    struct Named {
        std::string_view name;
        FrameKind kind;
    };
    static constexpr Named kKinds[] = {
        {"I", FrameKind::kI},       {"RR", FrameKind::kRR},     {"RNR", FrameKind::kRNR},
        {"REJ", FrameKind::kREJ},   {"SREJ", FrameKind::kSREJ}, {"SABME", FrameKind::kSABME},
        {"UA", FrameKind::kUA},     {"DM", FrameKind::kDM},     {"DISC", FrameKind::kDISC},
        {"FRMR", FrameKind::kFRMR}, {"UI", FrameKind::kUI},
    };
    for (const Named& known : kKinds) {
        if (known.name == name) return known.kind;
    }
    return name.empty() ? FrameKind::kNone : FrameKind::kOther;
}

// The sender stands before the arrow: "user->network" gives kUser. Any other wording leaves the
// side unknown.
Party SideOf(std::string_view side) {
    if (side == "user->network") return Party::kUser;
    if (side == "network->user") return Party::kNetwork;
    return Party::kUnknown;
}
}  // namespace

std::string_view PartyName(Party party) {
    switch (party) {
        case Party::kUser:
            return "user";
        case Party::kNetwork:
            return "network";
        case Party::kSend:
            return "send";
        case Party::kReceive:
            return "receive";
        case Party::kUnknown:
            break;
    }
    return {};
}

// Applying it twice gives the party back, and kUnknown stays kUnknown, so a caller need not check
// first.
Party OtherParty(Party party) {
    switch (party) {
        case Party::kUser:
            return Party::kNetwork;
        case Party::kNetwork:
            return Party::kUser;
        case Party::kSend:
            return Party::kReceive;
        case Party::kReceive:
            return Party::kSend;
        case Party::kUnknown:
            break;
    }
    return Party::kUnknown;
}

int SmallNumber(std::string_view text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow. Leading zeros count towards the nine: "007" is 7, but ten digits give -1 whatever
    // their value.
    if (text.empty() || text.size() > 9) return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

FrameFacts ReadFrameFacts(const FrameRecord& frame) {
    FrameFacts facts;
    facts.number = frame.number;
    facts.time = frame.timeText;
    facts.interface = {static_cast<std::uint8_t>(frame.cardNumber),
                       static_cast<std::uint8_t>(frame.portNumber)};
    // Any other word leaves the direction unknown; Sender then has only the side to go by.
    if (frame.directionWord == "send") facts.direction = Party::kSend;
    if (frame.directionWord == "receive") facts.direction = Party::kReceive;
    // Held back until the loop ends, because the field that says which of them counts may come
    // before or after them.
    std::string_view frameField, command, response;
    // One pass over the fields; the names by length first, so most compare once.
    for (const auto& [name, text] : frame.summary->Fields) {
        const std::string_view value = text;
        // Each case is the length of the names inside it, so a new name must go under its own
        // length or it is never found: "call reference" has 14 characters. A field that is missing
        // keeps its default, and of two fields with the same name the later one wins.
        switch (name.size()) {
            case 2:
                if (name == "l2") facts.kind = KindOf(value);
                if (name == "ns") facts.ns = SmallNumber(value);
                if (name == "nr") facts.nr = SmallNumber(value);
                if (name == "ri") facts.ri = value;
                if (name == "ai") facts.ai = SmallNumber(value);
                break;
            case 3:
                if (name == "tei") {
                    // The text is kept beside the number, so a TEI that is not a plain number
                    // still shows in teiText while tei is -1.
                    facts.teiText = value;
                    facts.tei = SmallNumber(value);
                }
                break;
            case 4:
                if (name == "sapi") facts.sapi = SmallNumber(value);
                if (name == "flag") facts.flag = value;
                break;
            case 5:
                if (name == "frame") frameField = value;
                if (name == "cause") facts.cause = value;
                break;
            case 6:
                if (name == "called") facts.called = value;
                break;
            case 7:
                if (name == "command") command = value;
                if (name == "message") facts.message = value;
                if (name == "calling") facts.calling = value;
                break;
            case 8:
                if (name == "response") response = value;
                if (name == "charging") facts.charging = value;
                break;
            case 9:
                if (name == "connected") facts.connected = value;
                break;
            case 11:
                if (name == "tei message") facts.teiMessage = value;
                break;
            case 13:
                if (name == "charging kind") facts.chargingKind = value;
                break;
            case 14:
                if (name == "call reference") facts.callReference = value;
                if (name == "cause location") facts.causeLocation = value;
                if (name == "charging units") facts.chargingUnits = value;
                if (name == "charging state") facts.chargingState = value;
                break;
            case 15:
                if (name == "charging amount") facts.chargingAmount = value;
                break;
            case 17:
                if (name == "charging currency") facts.chargingCurrency = value;
                break;
            default:
                break;
        }
    }
    // The frame field holds the name of another field, and that one tells the side: with frame
    // "command" and command "user->network" the side is kUser. These two names were picked up in
    // the loop.
    if (frameField == "command") {
        facts.side = SideOf(command);
    } else if (frameField == "response") {
        facts.side = SideOf(response);
    } else if (!frameField.empty()) {
        // Any other name needs a lookup of its own in the record.
        facts.side = SideOf(frame.Field(frameField));
    }
    return facts;
}

}  // namespace linkscribe
