/*
 * Reads numbers and substrings out of 1-based bit strings and turns up to eight bits into
 * hexadecimal digits. Positions are checked against the string before the 0-based access, so a
 * range may reach beyond the data.
 */
#include "script/bit_values.h"

namespace linkscribe {

int BitValue(std::string_view bits, long long from, int count) {
    const long long length = static_cast<long long>(bits.size());
    unsigned value = 0;
    for (int i = 0; i < count; ++i) {
        const long long pos = from + i;
        const bool one = pos >= 1 && pos <= length && bits[static_cast<size_t>(pos - 1)] == '1';
        value = value * 2 + (one ? 1 : 0);
    }
    return static_cast<int>(value);
}

std::string_view BitText(std::string_view bits, long long from, long long count) {
    const long long length = static_cast<long long>(bits.size());
    if (count <= 0) return {};
    if (from < 1) from = 1;
    if (from > length) return {};
    // Comparing count with what is left, instead of adding it to from, cannot overflow for a huge
    // count.
    const long long available = length - from + 1;
    return bits.substr(static_cast<size_t>(from - 1),
                       static_cast<size_t>(count < available ? count : available));
}

std::array<char, 2> HexPair(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    constexpr size_t kOctet = 8;
    std::array<char, kOctet> filled;
    filled.fill('0');
    const std::string_view head = text.substr(0, kOctet);
    // Short input is padded on the left: "101" becomes "00000101" and gives "05"; characters after
    // the eighth are dropped.
    for (size_t i = 0; i < head.size(); ++i) filled[kOctet - head.size() + i] = head[i];
    const std::string_view octet(filled.data(), kOctet);
    return {kDigits[static_cast<size_t>(BitValue(octet, 1, 4))],
            kDigits[static_cast<size_t>(BitValue(octet, 5, 4))]};
}

}  // namespace linkscribe
