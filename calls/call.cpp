/*
 * Turns a call's enum values and times into words for readers, and reads numbers back out of cause
 * and time texts. The functions keep no state between calls.
 */
#include "calls/call.h"

namespace linkscribe {

std::string_view ProblemKindName(ProblemKind kind) {
    // Indexed by the enum's value, so a new kind needs its name at the same position; one missing
    // at the end would read as an empty name.
    static constexpr std::string_view kNames[kProblemKinds] = {
        "link reset",
        "retransmission",
        "REJ",
        "receiver not ready",
        "FRMR",
        "DM",
        "sequence error",
        "TEI denied",
        "TEI removed",
        "TEI assigned twice",
        "not ended",
        "STATUS",
        "timer expiry",
        "abnormal clearing",
        "after RELEASE COMPLETE",
    };
    return kNames[static_cast<int>(kind)];
}

std::string_view OutcomeName(CallOutcome outcome) {
    switch (outcome) {
        case CallOutcome::kAnswered:
            return "answered";
        case CallOutcome::kBusy:
            return "busy";
        case CallOutcome::kRejected:
            return "rejected";
        case CallOutcome::kAbandoned:
            return "abandoned before answer";
        case CallOutcome::kAnsweredElsewhere:
            return "answered elsewhere";
        case CallOutcome::kCleared:
            return "cleared";
        case CallOutcome::kNotEnded:
            break;
    }
    return "not ended";
}

// Reads at most three digits, so value cannot overflow: "16 normal call clearing" gives 16, while
// an empty text or one starting with a space gives -1.
int CauseValue(std::string_view cause) {
    std::size_t digits = 0;
    int value = 0;
    while (digits < cause.size() && digits < 3 && cause[digits] >= '0' && cause[digits] <= '9')
        value = value * 10 + (cause[digits++] - '0');
    return digits == 0 ? -1 : value;
}

std::string FromSide(Party sender) {
    switch (sender) {
        case Party::kUser:
        case Party::kNetwork:
            return "from the " + std::string(PartyName(sender)) + " side";
        case Party::kSend:
            return "sent";
        case Party::kReceive:
            return "received";
        case Party::kUnknown:
            break;
    }
    return {};
}

std::string SecondsText(std::int64_t microseconds, int digits) {
    if (digits < 0) digits = 0;
    if (digits > 6) digits = 6;
    std::int64_t unit = 1000000;
    for (int i = 0; i < digits; ++i) unit /= 10;
    // Adding half a unit rounds to the nearest: 5456789 with 2 digits has unit 10000 and gives
    // 546, later split into 5 and 46.
    const std::int64_t units = (microseconds + unit / 2) / unit;
    std::int64_t scale = 1;
    for (int i = 0; i < digits; ++i) scale *= 10;
    std::string text = std::to_string(units / scale);
    if (digits > 0) {
        std::string fraction = std::to_string(units % scale);
        // Zeros restore the places to_string drops: 504 units at 2 digits leave 4, written as
        // 5.04.
        text +=
            "." + std::string(static_cast<std::size_t>(digits) - fraction.size(), '0') + fraction;
    }
    return text;
}

int FractionDigits(std::string_view timeText) {
    const std::size_t colon = timeText.rfind(':');
    const std::size_t dot = timeText.rfind('.');
    // A dot before the last colon is not part of the seconds, as in "01.02. 12:30:05", so it
    // counts as no fraction.
    if (colon == std::string_view::npos || dot == std::string_view::npos || dot < colon) return 0;
    int digits = 0;
    for (std::size_t i = dot + 1; i < timeText.size() && timeText[i] >= '0' && timeText[i] <= '9';
         ++i) {
        ++digits;
    }
    return digits < 6 ? digits : 6;
}

}  // namespace linkscribe
