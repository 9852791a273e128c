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
        if (digit < 0 || value * base + digit > limit) break;
        value = value * base + digit;
    }
    auto result = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (i == text.size() && negative)
        result = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(result));
    return result;
}

int FrameTei(const FrameCells& cells) {
    return HexToInt(cells[2]) / 2;
}

int FrameCallReference(const FrameCells& cells) {
    const int f = (cells[3] == "03" || cells[3] == "13") ? 1 : 0;
    const int length = HexToInt(cells[6 - f]);
    if (length == 1) return HexToInt(cells[7 - f]) & 0x7F;
    if (length == 2) return (HexToInt(cells[7 - f]) & 0x7F) * 256 + HexToInt(cells[8 - f]);
    return -1;
}

bool FrameFilterKeeps(const FrameCells& cells, int cardNumber, int portNumber,
                      const FilterSettings& settings) {
    // A text is converted only for a filter that is on: the conversion changes nothing, and
    // the reader thread runs this for every frame.
    bool keep = true;
    if (settings.cardNumberOn && ControlTextToInt(settings.cardNumberText) != cardNumber)
        keep = false;
    if (settings.portNumberOn && portNumber != ControlTextToInt(settings.portNumberText))
        keep = false;
    if (settings.noReceiverReady && cells[3] == "01") keep = false;  // RR, Q.921 3.6.6
    if (settings.teiOn && FrameTei(cells) != ControlTextToInt(settings.teiText)) keep = false;
    if (settings.callReferenceOn &&
        FrameCallReference(cells) != ControlTextToInt(settings.callReferenceText))
        keep = false;
    return keep;
}

}  // namespace linkscribe
