#include "conversion/capture_reader.h"

#ifdef LINKSCRIBE_PCAP
#include <pcap/pcap.h>
#endif

#include <array>
#include <cstdio>

#include "common/file_reading.h"
#include "common/io_error.h"
#include "conversion/frame_cells.h"
#include "conversion/frame_writer.h"
#include "conversion/progress.h"

namespace linkscribe {

namespace {
constexpr std::array<std::string_view, 4> kPcapMagics = {
    std::string_view("\xa1\xb2\xc3\xd4", 4),  // microseconds, big-endian
    std::string_view("\xd4\xc3\xb2\xa1", 4),  // little-endian
    std::string_view("\xa1\xb2\x3c\x4d", 4),  // nanoseconds
    std::string_view("\x4d\x3c\xb2\xa1", 4),
};
// A pcapng file starts with a section header block: its type, its length, then the
// byte-order magic in the section's byte order. The type alone (LF CR CR LF) could start a
// text file.
constexpr std::string_view kPcapngBlockType("\x0a\x0d\x0d\x0a", 4);
constexpr std::array<std::string_view, 2> kPcapngByteOrderMagics = {
    std::string_view("\x1a\x2b\x3c\x4d", 4),
    std::string_view("\x4d\x3c\x2b\x1a", 4),
};
#ifdef LINKSCRIBE_PCAP

class Capture {
  public:
    explicit Capture(const std::string& path) : path_(path) {
        char error[PCAP_ERRBUF_SIZE] = "";
        // Opened by the one reader that refuses devices and FIFOs; libpcap closes it.
        std::FILE* file = OpenFileForReading(path).file;
        pcap_ = pcap_fopen_offline_with_tstamp_precision(file, PCAP_TSTAMP_PRECISION_MICRO, error);
        if (pcap_ == nullptr) {
            std::fclose(file);
            ThrowIoError("read file", path, error);
        }
    }
    ~Capture() { pcap_close(pcap_); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    int LinkType() const { return pcap_datalink(pcap_); }
    // False at the end of the capture; a damaged packet gives the reason in error.
    bool Next(pcap_pkthdr*& header, const u_char*& data, std::string& error) {
        const int result = pcap_next_ex(pcap_, &header, &data);
        if (result == -1) error = pcap_geterr(pcap_);
        return result == 1;
    }

  private:
    std::string path_;
    pcap_t* pcap_ = nullptr;
};

void RefuseOtherLinkTypes(int linkType, const std::string& path) {
    if (linkType == kLinkTypeLapd || linkType == kLinkTypeLinuxLapd) return;
    std::string reason = "link type " + std::to_string(linkType);
    if (const char* name = pcap_datalink_val_to_name(linkType)) {
        reason += " (" + std::string(name) + ")";
    }
    ThrowIoError("read file", path, reason + " is not LAPD");
}

// Who sent the frame, from the pseudo-header's packet type and side: network to user is
// "receive", as in the text traces. A packet seen but meant for another host says nothing.
std::string_view LinuxLapdDirection(const u_char* header) {
    const int packetType = header[0] << 8 | header[1];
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

void FillCellsFromOctets(FrameCells& cells, const u_char* octets, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    if (count > static_cast<std::size_t>(kMaxFrameOctets)) count = kMaxFrameOctets;
    for (std::size_t i = 0; i < count; ++i) {
        const char pair[2] = {kDigits[octets[i] >> 4], kDigits[octets[i] & 0x0F]};
        cells.Set(static_cast<int>(i + 1), std::string_view(pair, 2));
    }
}
#endif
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

std::string CaptureTimeText(std::int64_t seconds, std::int64_t microseconds) {
    constexpr std::int64_t kDay = 86400;
    const std::int64_t ofDay = (seconds % kDay + kDay) % kDay;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(ofDay / 3600),
                  static_cast<int>(ofDay / 60 % 60), static_cast<int>(ofDay % 60),
                  static_cast<int>(microseconds / 1000 % 1000));
    return text;
}

#ifdef LINKSCRIBE_PCAP
void CountCapturePackets(ConversionContext& context) {
    std::int64_t packetCount = 0;
    {
        Capture capture(context.tracePath);
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        std::string error;
        while (capture.Next(header, data, error)) ++packetCount;
    }
    context.host.SetProgressRange(0, ClampToProgressRange(packetCount));
    context.host.SetProgressPosition(0);
    context.host.SetProgressStep(1);
}

void ReadCaptureTrace(ConversionContext& context) {
    Capture capture(context.tracePath);
    const int linkType = capture.LinkType();
    RefuseOtherLinkTypes(linkType, context.tracePath);
    FrameCells cells;
    std::string timeText;
    pcap_pkthdr* header = nullptr;
    const u_char* data = nullptr;
    std::string error;
    while (capture.Next(header, data, error)) {
        cells.Clear();
        AdvanceFrameProgress(context);
        const u_char* octets = data;
        std::size_t count = header->caplen;
        std::string_view directionWord;
        if (linkType == kLinkTypeLinuxLapd) {
            // A packet too short for its pseudo-header carries neither direction nor frame.
            if (count >= kLinuxLapdHeaderLength) directionWord = LinuxLapdDirection(data);
            const std::size_t skipped =
                count < kLinuxLapdHeaderLength ? count : kLinuxLapdHeaderLength;
            octets += skipped;
            count -= skipped;
        }
        FillCellsFromOctets(cells, octets, count);
        timeText = CaptureTimeText(header->ts.tv_sec, header->ts.tv_usec);
        // Cut by the snap length, or by the frame size the traces allow.
        const bool cut =
            header->len > header->caplen || count > static_cast<std::size_t>(kMaxFrameOctets);
        FilterAndWriteFrame(cells, directionWord, timeText, 0, 0, TraceFormat::kCapture, context,
                            cut);
    }
    if (!error.empty()) {
        // The frames before the damage stay in the output.
        context.output.Flush();
        ThrowIoError("read file", context.tracePath, error);
    }
}

#else
namespace {
[[noreturn]] void RefuseCapture(const std::string& path) {
    ThrowIoError("read file", path, "it is a capture, and this build reads no captures");
}
}  // namespace

void CountCapturePackets(ConversionContext& context) {
    RefuseCapture(context.tracePath);
}

void ReadCaptureTrace(ConversionContext& context) {
    RefuseCapture(context.tracePath);
}
#endif

}  // namespace linkscribe
