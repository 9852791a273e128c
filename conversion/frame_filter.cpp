/*
 * Decides which frames a conversion keeps. The constructor turns the texts of the switched-on
 * filters into numbers through ControlTextToInt; Keeps then compares them with the frame's card
 * and port number and with the values FrameTei and FrameCallReference decode from its hex octets.
 * A frame has to pass each filter that is on.
 */
#include "conversion/frame_filter.h"

#include <cstdint>

#include "conversion/hex_octets.h"

namespace linkscribe {

namespace {
int DigitValue(char c, bool hex) {
    if (hex) return HexDigitValue(c);
    return c >= '0' && c <= '9' ? c - '0' : -1;
}
}  // namespace

int ControlTextToInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // A digit that would overflow ends the digits like any other character; a minus sign
    // makes room for the lowest 32-bit value.
    const std::int64_t limit = hex ? 0xFFFFFFFFll : (negative ? 0x80000000ll : 0x7FFFFFFFll);
    const int base = hex ? 16 : 10;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        int digit = DigitValue(text[i], hex);
        // Tested in 64 bits before the digit is taken, so the value stays within 32 bits:
        // "2147483648" stops at 214748364.
        if (digit < 0 || value * base + digit > limit) break;
        value = value * base + digit;
    }
    auto result = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    // The sign counts only when the whole text was read: "-12" gives -12, "-12a" gives 12.
    // Negating unsigned also copes with the lowest 32-bit value.
    if (i == text.size() && negative)
        result = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(result));
    return result;
}

int FrameTei(const TraceFrame& frame) {
    // Halving drops the lowest bit: "FF" is 255 and gives 127.
    return HexToInt(frame.Octet(2)) / 2;
}

int FrameCallReference(const TraceFrame& frame) {
    const std::string_view control = frame.Octet(3);
    // With a one-octet control field everything behind it moves up by one: the length octet is
    // octet 5 instead of 6.
    const int f = (control == "03" || control == "13") ? 1 : 0;
    const int length = HexToInt(frame.Octet(6 - f));
    if (length == 1) return HexToInt(frame.Octet(7 - f)) & 0x7F;
    // The mask clears the flag in the first octet only: 81 05 gives 1 * 256 + 5 = 261.
    if (length == 2)
        return (HexToInt(frame.Octet(7 - f)) & 0x7F) * 256 + HexToInt(frame.Octet(8 - f));
    return -1;
}

namespace {
std::optional<int> ValueWhenOn(bool on, const std::string& text) {
    // An empty optional means the filter is off, which keeps it apart from a filter for the value
    // 0.
    return on ? std::optional<int>(ControlTextToInt(text)) : std::nullopt;
}
}  // namespace

FrameFilter::FrameFilter(const FilterSettings& settings)
    : noReceiverReady_(settings.noReceiverReady),
      cardNumber_(ValueWhenOn(settings.cardNumberOn, settings.cardNumberText)),
      portNumber_(ValueWhenOn(settings.portNumberOn, settings.portNumberText)),
      tei_(ValueWhenOn(settings.teiOn, settings.teiText)),
      callReference_(ValueWhenOn(settings.callReferenceOn, settings.callReferenceText)) {}

bool FrameFilter::Keeps(const TraceFrame& frame) const {
    if (noReceiverReady_ && frame.Octet(3) == "01") return false;  // RR, Q.921 3.6.6
    if (cardNumber_ && *cardNumber_ != frame.cardNumber) return false;
    if (portNumber_ && *portNumber_ != frame.portNumber) return false;
    if (tei_ && *tei_ != FrameTei(frame)) return false;
    // A frame without a usable length octet yields -1, so a filter for 5 drops it.
    if (callReference_ && *callReference_ != FrameCallReference(frame)) return false;
    return true;
}

}  // namespace linkscribe
