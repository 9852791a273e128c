#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "conversion/trace_format.h"

namespace linkscribe {

inline constexpr std::string_view kReceiveWord = "receive";
inline constexpr std::string_view kSendWord = "send";

// The text traces' frames have at most 260 octets; a capture's frame may have the 264 of a
// Q.921 I frame (260 octets of information behind address and control).
inline constexpr int kMaxFrameOctets = 260;
inline constexpr int kMaxCapturedFrameOctets = 264;

// When a capture's packet was taken, as the capture keeps it.
struct CaptureStamp {
    std::int64_t seconds = 0;       // since 1970, UTC
    std::int32_t microseconds = 0;  // into that second
    bool operator==(const CaptureStamp&) const = default;
};

// The day and month of a trace line (0: none).
struct LineDate {
    std::uint8_t day = 0;
    std::uint8_t month = 0;
};

// One frame as a reader found it, and the number it gets once the filters keep it. Its texts
// belong to the reader and last until it reads on.
struct TraceFrame {
    // The octets as the trace shows them, two characters an octet, in trace order; nothing
    // checks that they are hexadecimal digits.
    std::string_view octets{};
    std::string_view directionWord{};  // kReceiveWord, kSendWord or empty
    std::string_view timeText{};
    int cardNumber = 0;
    int portNumber = 0;
    TraceFormat format = TraceFormat::kTevitel;  // decides the header's layout
    std::int32_t number = 0;                     // as its header shows it, once kept
    std::optional<CaptureStamp> captureStamp{};  // a capture's own time of the packet
    // A capture's frame: the octets the capture holds of it and its length on the line, each
    // more than the octets here when the frame was cut (0: no capture's frame).
    std::uint32_t capturedOctets = 0;
    std::uint32_t frameOctets = 0;
    LineDate lineDate{};  // of the trace line, where the time text lacks it

    int OctetCount() const { return static_cast<int>(octets.size() / 2); }
    // Fewer octets here than the frame had on the line: the capture's snap length or the
    // frame size limit cut it.
    bool Cut() const { return frameOctets > static_cast<std::uint32_t>(OctetCount()); }
    // Octet i (1-based) as its two characters; empty past the last one.
    std::string_view Octet(int i) const {
        const std::size_t at = 2 * static_cast<std::size_t>(i - 1);
        return i >= 1 && at < octets.size() ? octets.substr(at, 2) : std::string_view();
    }
};

}  // namespace linkscribe
