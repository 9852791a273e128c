#include "conversion/capture_writer.h"

#ifdef LINKSCRIBE_PCAP
#include <pcap/pcap.h>
#endif

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <vector>

#include "common/byte_sink.h"
#include "common/io_error.h"
#include "common/native_path.h"
#include "conversion/capture_reader.h"
#include "conversion/hex_octets.h"

namespace linkscribe {

namespace {
constexpr std::int64_t kMicrosecondsPerSecond = 1000000;
constexpr std::int64_t kMicrosecondsPerDay = 86400 * kMicrosecondsPerSecond;
constexpr int kSnapshotLength = 65535;
// The pseudo-header's address type and protocol as mISDN gives them (ARPHRD_LAPD, ETH_P_LAPD).
constexpr int kAddressTypeLapd = 1000;
constexpr int kProtocolLapd = 0x0030;
constexpr int kPacketOtherHost = 3;  // seen, but neither to nor from us

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int TwoDigits(std::string_view text, std::size_t at) {
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

#ifdef LINKSCRIBE_PCAP
void PutBigEndian16(std::vector<u_char>& packet, std::size_t at, int value) {
    packet[at] = static_cast<u_char>(value >> 8);
    packet[at + 1] = static_cast<u_char>(value);
}
#endif
}  // namespace

std::optional<std::int64_t> TimeOfDayMicroseconds(std::string_view text) {
    for (std::size_t i = 0; i + 5 <= text.size(); ++i) {
        if (!IsDigit(text[i]) || !IsDigit(text[i + 1]) || text[i + 2] != ':' ||
            !IsDigit(text[i + 3]) || !IsDigit(text[i + 4])) {
            continue;
        }
        std::int64_t seconds = TwoDigits(text, i) * 3600 + TwoDigits(text, i + 3) * 60;
        std::size_t end = i + 5;
        if (end + 3 <= text.size() && text[end] == ':' && IsDigit(text[end + 1]) &&
            IsDigit(text[end + 2])) {
            seconds += TwoDigits(text, end + 1);
            end += 3;
        }
        std::int64_t fraction = 0;
        if (end < text.size() && text[end] == '.') {
            std::int64_t scale = kMicrosecondsPerSecond;
            for (std::size_t j = end + 1; j < text.size() && IsDigit(text[j]) && scale > 1; ++j) {
                scale /= 10;
                fraction += (text[j] - '0') * scale;
            }
        }
        return (seconds * kMicrosecondsPerSecond + fraction) % kMicrosecondsPerDay;
    }
    return std::nullopt;
}

std::int64_t ModificationDayStart(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_time_type modified = fs::last_write_time(NativePath(path), error);
    if (error) return 0;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::file_clock::to_sys(modified).time_since_epoch())
                             .count();
    return seconds - ((seconds % 86400) + 86400) % 86400;
}

#ifdef LINKSCRIBE_PCAP
CaptureWriter::CaptureWriter(const std::string& path, std::int64_t baseDayStart, std::string name)
    : name_(name.empty() ? path : std::move(name)), dayStart_(baseDayStart) {
    std::FILE* file = OpenForWriting(path, CreateMode::Replace);
    if (file == nullptr) ThrowIoError("create file", name_, errno);
    Open(file);
}

CaptureWriter::CaptureWriter(std::FILE* file, std::int64_t baseDayStart, std::string name)
    : name_(std::move(name)), dayStart_(baseDayStart) {
    if (file == nullptr) ThrowIoError("create file", name_, "the file is not open");
    Open(file);
}

void CaptureWriter::Open(std::FILE* file) {
    pcap_ = pcap_open_dead_with_tstamp_precision(DLT_LINUX_LAPD, kSnapshotLength,
                                                 PCAP_TSTAMP_PRECISION_MICRO);
    if (pcap_ != nullptr) dumper_ = pcap_dump_fopen(pcap_, file);
    if (dumper_ == nullptr) {
        const std::string reason = pcap_ != nullptr ? pcap_geterr(pcap_) : kOutOfMemory;
        std::fclose(file);
        if (pcap_ != nullptr) pcap_close(pcap_);
        ThrowIoError("create file", name_, reason);
    }
}

CaptureWriter::~CaptureWriter() {
    if (dumper_ != nullptr) pcap_dump_close(dumper_);
    if (pcap_ != nullptr) pcap_close(pcap_);
}

void CaptureWriter::Take(const TraceFrame& frame) {
    if (const std::optional<std::int64_t> timeOfDay = TimeOfDayMicroseconds(frame.timeText)) {
        if (*timeOfDay < lastTimeOfDay_) dayStart_ += 86400;
        lastTimeOfDay_ = *timeOfDay;
        lastStamp_ = dayStart_ * kMicrosecondsPerSecond + *timeOfDay;
    } else if (lastStamp_ == 0) {
        lastStamp_ = dayStart_ * kMicrosecondsPerSecond;
    }
    // Frames without a time of their own keep the one before.

    const int n = frame.OctetCount();
    std::vector<u_char> packet(kLinuxLapdHeaderLength + static_cast<std::size_t>(n), 0);
    const int packetType = frame.directionWord == kSendWord      ? kPacketOutgoing
                           : frame.directionWord == kReceiveWord ? kPacketToUs
                                                                 : kPacketOtherHost;
    PutBigEndian16(packet, 0, packetType);
    PutBigEndian16(packet, 2, kAddressTypeLapd);
    PutBigEndian16(packet, 4, 1);
    packet[kWeNetworkOffset] = 0;  // the trace's side is the user's: receive is network to user
    PutBigEndian16(packet, 14, kProtocolLapd);
    for (int i = 1; i <= n; ++i) {
        packet[kLinuxLapdHeaderLength + static_cast<std::size_t>(i) - 1] =
            static_cast<u_char>(HexToInt(frame.Octet(i)));
    }

    pcap_pkthdr header{};
    header.ts.tv_sec = static_cast<decltype(header.ts.tv_sec)>(lastStamp_ / kMicrosecondsPerSecond);
    header.ts.tv_usec =
        static_cast<decltype(header.ts.tv_usec)>(lastStamp_ % kMicrosecondsPerSecond);
    header.caplen = static_cast<bpf_u_int32>(packet.size());
    header.len = header.caplen;
    pcap_dump(reinterpret_cast<u_char*>(dumper_), &header, packet.data());
}

void CaptureWriter::Close() {
    if (dumper_ == nullptr) return;
    errno = 0;
    // libpcap does not report failed writes of a packet: the file's error flag keeps them.
    const bool flushed = pcap_dump_flush(dumper_) == 0 && !std::ferror(pcap_dump_file(dumper_));
    const int error = errno;
    pcap_dump_close(dumper_);
    dumper_ = nullptr;
    if (!flushed) ThrowIoError("write file", name_, error != 0 ? error : EIO);
}

#else
CaptureWriter::CaptureWriter(const std::string& path, std::int64_t baseDayStart, std::string name)
    : name_(name.empty() ? path : std::move(name)), dayStart_(baseDayStart) {
    ThrowIoError("create file", name_, "this build writes no captures");
}
CaptureWriter::CaptureWriter(std::FILE* file, std::int64_t baseDayStart, std::string name)
    : name_(std::move(name)), dayStart_(baseDayStart) {
    if (file != nullptr) std::fclose(file);
    ThrowIoError("create file", name_, "this build writes no captures");
}
CaptureWriter::~CaptureWriter() = default;
void CaptureWriter::Take(const TraceFrame&) {}
void CaptureWriter::Close() {}
#endif

}  // namespace linkscribe
