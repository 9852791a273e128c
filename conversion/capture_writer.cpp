/*
 * Encodes frames as little-endian pcapng blocks. The constructor writes the section header and the
 * interface description, which have to stand before the first packet; each Take then appends one
 * enhanced packet block. A block's body is collected in a string first, because PutBlock needs its
 * size before the first octet goes out. Everything passes through the writer's buffer, which Close
 * empties.
 */
#include "conversion/capture_writer.h"

#include <limits>
#include <string_view>

#include "conversion/capture_reader.h"
#include "conversion/hex_octets.h"

namespace linkscribe {

namespace {
// Its octets 0A 0D 0D 0A read the same in both byte orders, so a reader recognises the block
// before the magic behind it tells the order.
constexpr std::uint32_t kSectionHeader = 0x0A0D0D0A;
constexpr std::uint32_t kByteOrderMagic = 0x1A2B3C4D;
constexpr std::uint32_t kInterfaceDescription = 1;
constexpr std::uint32_t kEnhancedPacket = 6;
constexpr std::uint16_t kOptionEnd = 0;
constexpr std::uint16_t kOptionApplication = 4;  // shb_userappl
constexpr std::uint16_t kOptionFlags = 2;        // epb_flags
constexpr std::uint32_t kFlagInbound = 1;
constexpr std::uint32_t kFlagOutbound = 2;
constexpr std::uint32_t kSnapshotLength = 65535;
constexpr std::uint64_t kMicrosecondsPerSecond = 1000000;

// pcapng in the writer's byte order (little-endian); readers take either.
void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value));
    out.push_back(static_cast<char>(value >> 8));
}
void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}
void PadTo4(std::string& out) {
    // The outer remainder keeps an aligned string as it is: size 5 gains 3 zeros, size 8 none. The
    // size counts from the start of the body.
    out.append((4 - out.size() % 4) % 4, '\0');
}
void PutOption(std::string& out, std::uint16_t code, std::string_view value) {
    Put16(out, code);
    // The length leaves out the padding, so a reader can tell the value's end from the fill
    // octets.
    Put16(out, static_cast<std::uint32_t>(value.size()));
    out += value;
    PadTo4(out);
}
void PutEndOfOptions(std::string& out) {
    Put16(out, kOptionEnd);
    Put16(out, 0);
}
// Type, total length, body, total length: body must be padded to four octets.
void PutBlock(TextFileWriter& out, std::uint32_t type, std::string_view body) {
    std::string head;
    // 12 octets for the type and the two lengths: a body of 8 gives 32-bit lengths of 20.
    const auto length = static_cast<std::uint32_t>(12 + body.size());
    Put32(head, type);
    Put32(head, length);
    out.Write(head);
    out.Write(body);
    head.clear();
    Put32(head, length);
    out.Write(head);
}

// pcapng stamps count microseconds from 1970 in 64 unsigned bits: earlier or far later
// moments are written as the nearest that fits.
std::uint64_t MicrosecondsSince1970(const CaptureStamp& stamp) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (stamp.seconds < 0) return 0;
    const auto seconds = static_cast<std::uint64_t>(stamp.seconds);
    // The limit leaves one second of room, so neither the product nor the added microseconds can
    // wrap.
    if (seconds > (kMax - kMicrosecondsPerSecond) / kMicrosecondsPerSecond) return kMax;
    return seconds * kMicrosecondsPerSecond + static_cast<std::uint64_t>(stamp.microseconds);
}
}  // namespace

CaptureWriter::CaptureWriter(ByteSink& sink, std::int64_t traceModified)
    : out_(sink), clock_(traceModified) {
    std::string body;
    Put32(body, kByteOrderMagic);
    Put16(body, 1);  // version 1.0
    Put16(body, 0);
    Put32(body, 0xFFFFFFFF);  // section length: not given
    Put32(body, 0xFFFFFFFF);
    PutOption(body, kOptionApplication, "LinkScribe " LINKSCRIBE_VERSION);
    PutEndOfOptions(body);
    PutBlock(out_, kSectionHeader, body);
    body.clear();
    Put16(body, kLinkTypeLapd);
    Put16(body, 0);
    Put32(body, kSnapshotLength);
    PutBlock(out_, kInterfaceDescription, body);
}

void CaptureWriter::Take(const TraceFrame& frame) {
    const std::uint64_t stamp = MicrosecondsSince1970(clock_.Stamp(frame));
    const int n = frame.OctetCount();
    const auto captured = static_cast<std::uint32_t>(n);
    block_.clear();
    Put32(block_, 0);  // the one interface
    // The upper half goes first although each half is little-endian: 0x0000000500000007 is written
    // as 5, then 7.
    Put32(block_, static_cast<std::uint32_t>(stamp >> 32));
    Put32(block_, static_cast<std::uint32_t>(stamp));
    Put32(block_, captured);
    // The line length is never below the captured one: 300 with 264 captured stays 300, while 0
    // from a text trace becomes the captured count.
    Put32(block_, frame.frameOctets > captured ? frame.frameOctets : captured);
    for (int i = 1; i <= n; ++i) block_.push_back(static_cast<char>(HexToInt(frame.Octet(i))));
    // Options start on a four-octet boundary; the captured length above still tells where the data
    // ends.
    PadTo4(block_);
    const std::uint32_t direction = frame.directionWord == kReceiveWord ? kFlagInbound
                                    : frame.directionWord == kSendWord  ? kFlagOutbound
                                                                        : 0;
    if (direction != 0) {
        std::string flags;
        Put32(flags, direction);
        PutOption(block_, kOptionFlags, flags);
        PutEndOfOptions(block_);
    }
    PutBlock(out_, kEnhancedPacket, block_);
}

void CaptureWriter::Close() {
    out_.Close();
}

}  // namespace linkscribe
