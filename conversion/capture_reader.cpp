#include "conversion/capture_reader.h"

#ifdef LINKSCRIBE_PCAP
#include <pcap/pcap.h>
#endif

#include <array>
#include <vector>

#include "common/file_reading.h"
#include "common/io_error.h"
#include "conversion/capture_packets.h"
#include "conversion/capture_time.h"

namespace linkscribe {

namespace {
constexpr std::array<std::string_view, 6> kPcapMagics = {
    std::string_view("\xa1\xb2\xc3\xd4", 4),  // microseconds, big-endian
    std::string_view("\xd4\xc3\xb2\xa1", 4),  // little-endian
    std::string_view("\xa1\xb2\x3c\x4d", 4),  // nanoseconds
    std::string_view("\x4d\x3c\xb2\xa1", 4),
    std::string_view("\xa1\xb2\xcd\x34", 4),  // modified pcap
    std::string_view("\x34\xcd\xb2\xa1", 4),
};
// A pcapng file starts with a section header block: its type, its length, then the
// byte-order magic in the section's byte order. The type alone (LF CR CR LF) could start a
// text file.
constexpr std::string_view kPcapngBlockType("\x0a\x0d\x0d\x0a", 4);
constexpr std::array<std::string_view, 2> kPcapngByteOrderMagics = {
    std::string_view("\x1a\x2b\x3c\x4d", 4),
    std::string_view("\x4d\x3c\x2b\x1a", 4),
};

bool IsLapd(int linkType) {
    return linkType == kLinkTypeLapd || linkType == kLinkTypeLinuxLapd;
}

// "link type 1 (EN10MB)", with libpcap's name where the build has libpcap and it has one.
std::string LinkTypeText(int linkType) {
    std::string text = "link type " + std::to_string(linkType);
#ifdef LINKSCRIBE_PCAP
    if (const char* name = pcap_datalink_val_to_name(linkType)) {
        text += " (" + std::string(name) + ")";
    }
#endif
    return text;
}

// Who sent the frame, from the pseudo-header's packet type and side: network to user is
// "receive", as in the text traces. A packet seen but meant for another host says nothing.
std::string_view LinuxLapdDirection(std::string_view header) {
    const int packetType =
        static_cast<unsigned char>(header[0]) << 8 | static_cast<unsigned char>(header[1]);
    const bool weAreNetwork = header[kWeNetworkOffset] != 0;
    bool outgoing;
    if (packetType == kPacketOutgoing) {
        outgoing = true;
    } else if (packetType >= kPacketToUs && packetType <= 2) {  // to us, broadcast, multicast
        outgoing = false;
    } else {
        return {};
    }
    return outgoing != weAreNetwork ? kSendWord : kReceiveWord;
}

// The pcapng flags tell what the capturing side got and sent; that side is the user's, as in
// the text traces (and as Wireshark shows LAPD: inbound is network to user).
std::string_view FlagsDirection(PacketDirection direction) {
    switch (direction) {
        case PacketDirection::Inbound:
            return kReceiveWord;
        case PacketDirection::Outbound:
            return kSendWord;
        case PacketDirection::Unknown:
            break;
    }
    return {};
}

void FillCellsFromOctets(std::string& cells, std::string_view octets) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const std::size_t count = octets.size() < static_cast<std::size_t>(kMaxCapturedFrameOctets)
                                  ? octets.size()
                                  : kMaxCapturedFrameOctets;
    cells.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const auto octet = static_cast<unsigned char>(octets[i]);
        cells.push_back(kDigits[octet >> 4]);
        cells.push_back(kDigits[octet & 0x0F]);
    }
}

std::string PacketCount(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " packet" : " packets");
}
}  // namespace

bool IsCaptureStart(std::string_view firstBytes) {
    const std::string_view start = firstBytes.substr(0, 4);
    for (std::string_view magic : kPcapMagics) {
        if (start == magic) return true;
    }
    if (start != kPcapngBlockType || firstBytes.size() < 12) return false;
    for (std::string_view magic : kPcapngByteOrderMagics) {
        if (firstBytes.substr(8, 4) == magic) return true;
    }
    return false;
}

std::string ReadFileStart(const std::string& path, std::size_t count) {
    return ReadWholeFile(path, count);
}

std::int64_t CountCapturePackets(const std::string& path, std::vector<std::string>& notes) {
    std::int64_t packetCount = 0;
    std::vector<std::pair<int, std::int64_t>> skipped;  // by link type, as they come
    CapturePacketReader capture(path);
    bool damaged = false;
    try {
        CapturePacket packet;
        while (capture.Next(packet)) {
            if (IsLapd(packet.linkType)) {
                ++packetCount;
                continue;
            }
            auto kind = skipped.begin();
            while (kind != skipped.end() && kind->first != packet.linkType) ++kind;
            if (kind == skipped.end()) kind = skipped.insert(kind, {packet.linkType, 0});
            ++kind->second;
        }
    } catch (const IoError&) {
        damaged = true;  // the reader meets it again, after the frames before it
    }
    const std::vector<int>& linkTypes = capture.LinkTypes();
    bool anyLapd = false;
    for (const int linkType : linkTypes) anyLapd = anyLapd || IsLapd(linkType);
    if (!anyLapd && !damaged && !linkTypes.empty()) {
        ThrowIoError("read file", path, LinkTypeText(linkTypes.front()) + " is not LAPD");
    }
    for (const auto& [linkType, count] : skipped) {
        notes.push_back(PacketCount(count) + " of " + LinkTypeText(linkType) +
                        " skipped: not LAPD");
    }
    return packetCount;
}

void ReadCaptureTrace(const std::string& path, FrameFeed& feed) {
    CapturePacketReader capture(path);
    std::string cells;
    std::string timeText;
    CapturePacket packet;
    // A damaged packet throws; the frames before it stay in the output.
    while (capture.Next(packet)) {
        if (!IsLapd(packet.linkType)) continue;
        feed.FrameStarted();
        std::string_view octets = packet.data;
        std::uint32_t frameLength = packet.originalLength;
        std::string_view directionWord = FlagsDirection(packet.direction);
        if (packet.linkType == kLinkTypeLinuxLapd) {
            // A packet too short for its pseudo-header carries neither direction nor frame.
            if (octets.size() >= kLinuxLapdHeaderLength) {
                const std::string_view fromHeader = LinuxLapdDirection(octets);
                if (!fromHeader.empty()) directionWord = fromHeader;
            }
            octets.remove_prefix(octets.size() < kLinuxLapdHeaderLength ? octets.size()
                                                                        : kLinuxLapdHeaderLength);
            frameLength = frameLength < kLinuxLapdHeaderLength
                              ? 0
                              : frameLength - static_cast<std::uint32_t>(kLinuxLapdHeaderLength);
        }
        FillCellsFromOctets(cells, octets);
        timeText = packet.hasStamp ? CaptureTimeText(packet.stamp) : std::string();
        const auto captured = static_cast<std::uint32_t>(octets.size());
        TraceFrame frame{.octets = cells,
                         .directionWord = directionWord,
                         .timeText = timeText,
                         .format = TraceFormat::kCapture,
                         .capturedOctets = captured,
                         .frameOctets = frameLength > captured ? frameLength : captured};
        if (packet.hasStamp) frame.captureStamp = packet.stamp;
        feed.Frame(frame);
    }
}

}  // namespace linkscribe
