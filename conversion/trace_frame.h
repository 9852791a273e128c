#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "conversion/trace_format.h"

namespace linkscribe {

inline constexpr std::string_view kReceiveWord = "receive";
inline constexpr std::string_view kSendWord = "send";

// When a capture's packet was taken, as the capture keeps it.
struct CaptureStamp {
    std::int64_t seconds = 0;  // since 1970, UTC
    std::int64_t microseconds = 0;
};

// One frame as a reader found it, and the number it gets once the filters keep it. Its texts
// belong to the reader and last until it reads on.
struct TraceFrame {
    // The octets as the trace shows them, two characters an octet, in trace order; nothing
    // checks that they are hexadecimal digits.
    std::string_view octets;
    std::string_view directionWord;  // kReceiveWord, kSendWord or empty
    std::string_view timeText;
    int cardNumber = 0;
    int portNumber = 0;
    TraceFormat format = TraceFormat::kTevitel;  // decides the header's layout
    std::int32_t number = 0;                     // as its header shows it, once kept
    std::optional<CaptureStamp> captureStamp;    // a capture's own time of the packet

    int OctetCount() const { return static_cast<int>(octets.size() / 2); }
    // Octet i (1-based) as its two characters; empty past the last one.
    std::string_view Octet(int i) const {
        const std::size_t at = 2 * static_cast<std::size_t>(i - 1);
        return i >= 1 && at < octets.size() ? octets.substr(at, 2) : std::string_view();
    }
};

}  // namespace linkscribe
