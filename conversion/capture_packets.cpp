#include "conversion/capture_packets.h"

#include <array>
#include <cerrno>

#include "common/file_reading.h"
#include "common/io_error.h"

namespace linkscribe {

namespace {
constexpr std::uint32_t kPcapMicro = 0xA1B2C3D4;
constexpr std::uint32_t kPcapNano = 0xA1B23C4D;
constexpr std::uint32_t kPcapModified = 0xA1B2CD34;  // 24-octet records (editcap -F modpcap)
constexpr std::size_t kPcapHeaderLength = 24;
// The largest packet libpcap and Wireshark take from a pcap file.
constexpr std::uint32_t kMaxPcapPacket = 262144;
constexpr std::uint32_t kLinkTypeMask = 0x03FFFFFF;  // the upper bits carry FCS facts

constexpr std::uint32_t kSectionHeader = 0x0A0D0D0A;
constexpr std::uint32_t kByteOrderMagic = 0x1A2B3C4D;
constexpr std::uint32_t kInterfaceDescription = 1;
constexpr std::uint32_t kObsoletePacket = 2;
constexpr std::uint32_t kSimplePacket = 3;
constexpr std::uint32_t kEnhancedPacket = 6;
constexpr std::uint32_t kMaxBlockLength = 16 * 1024 * 1024;
constexpr std::uint16_t kOptionEnd = 0;
constexpr std::uint16_t kOptionTimeResolution = 9;  // if_tsresol
constexpr std::uint16_t kOptionTimeOffset = 14;     // if_tsoffset
constexpr std::uint16_t kOptionFlags = 2;           // epb_flags, pack_flags

std::uint32_t Swap32(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

std::uint32_t LittleEndian32(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::string ToText(std::uint64_t value) {
    return std::to_string(value);
}

// A pcap fraction of a second may be a second or more: Wireshark carries it over.
CaptureStamp PcapStamp(std::uint32_t seconds, std::uint32_t fraction, bool nanoseconds) {
    const std::uint32_t perSecond = nanoseconds ? 1000000000u : 1000000u;
    CaptureStamp stamp;
    stamp.seconds = std::int64_t{seconds} + fraction / perSecond;
    const std::uint32_t rest = fraction % perSecond;
    stamp.microseconds = static_cast<std::int32_t>(nanoseconds ? rest / 1000 : rest);
    return stamp;
}
}  // namespace

CapturePacketReader::CapturePacketReader(const std::string& path) : path_(path) {
    // Opened by the one reader that refuses devices and FIFOs.
    file_ = OpenFileForReading(path).file;
    std::array<char, 4> magic{};
    const std::size_t got = Read(magic.data(), magic.size());
    std::uint32_t value = got == magic.size() ? LittleEndian32(magic.data()) : 0;
    if (value == kSectionHeader) {
        pcapng_ = true;
        std::uint32_t type = 0;
        std::fseek(file_, 0, SEEK_SET);
        if (!ReadBlock(type)) Fail("the file holds no section header");
        StartSection();
        return;
    }
    std::fseek(file_, 0, SEEK_SET);
    ReadPcapHeader();
}

CapturePacketReader::~CapturePacketReader() {
    if (file_ != nullptr) std::fclose(file_);
}

bool CapturePacketReader::Next(CapturePacket& packet) {
    return pcapng_ ? NextPcapngPacket(packet) : NextPcapPacket(packet);
}

std::size_t CapturePacketReader::Read(char* buffer, std::size_t count) {
    const std::size_t got = std::fread(buffer, 1, count, file_);
    if (got < count && std::ferror(file_))
        ThrowIoError("read file", path_, errno != 0 ? errno : EIO);
    return got;
}

std::uint16_t CapturePacketReader::U16(std::string_view bytes, std::size_t at) const {
    const auto b0 = static_cast<unsigned char>(bytes[at]);
    const auto b1 = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<std::uint16_t>(swapped_ ? (b0 << 8 | b1) : (b1 << 8 | b0));
}

std::uint32_t CapturePacketReader::U32(std::string_view bytes, std::size_t at) const {
    const std::uint32_t value = LittleEndian32(bytes.data() + at);
    return swapped_ ? Swap32(value) : value;
}

void CapturePacketReader::Fail(const std::string& reason) const {
    ThrowIoError("read file", path_, reason);
}

// pcap -------------------------------------------------------------------------------------

void CapturePacketReader::ReadPcapHeader() {
    char header[kPcapHeaderLength];
    const std::size_t got = Read(header, sizeof header);
    if (got < sizeof header) {
        Fail("truncated dump file; tried to read " + ToText(sizeof header) +
             " file header bytes, only got " + ToText(got));
    }
    const std::uint32_t magic = LittleEndian32(header);
    std::uint32_t native = magic;
    if (magic != kPcapMicro && magic != kPcapNano && magic != kPcapModified) {
        swapped_ = true;
        native = Swap32(magic);
    }
    nanoseconds_ = native == kPcapNano;
    recordLength_ = native == kPcapModified ? 24 : 16;
    const std::string_view bytes(header, sizeof header);
    snapLength_ = U32(bytes, 16);
    linkType_ = static_cast<int>(U32(bytes, 20) & kLinkTypeMask);
    linkTypes_.push_back(linkType_);
}

bool CapturePacketReader::NextPcapPacket(CapturePacket& packet) {
    char record[24];
    const std::size_t got = Read(record, recordLength_);
    if (got == 0) return false;
    if (got < recordLength_) {
        Fail("truncated dump file; tried to read " + ToText(recordLength_) +
             " header bytes, only got " + ToText(got));
    }
    const std::string_view bytes(record, recordLength_);
    const std::uint32_t capturedLength = U32(bytes, 8);
    if (capturedLength > kMaxPcapPacket) {
        Fail("invalid packet capture length " + ToText(capturedLength) +
             ", bigger than maximum of " + ToText(kMaxPcapPacket));
    }
    data_.resize(capturedLength);
    const std::size_t read = Read(data_.data(), capturedLength);
    if (read < capturedLength) {
        Fail("truncated dump file; tried to read " + ToText(capturedLength) +
             " captured bytes, only got " + ToText(read));
    }
    packet.linkType = linkType_;
    packet.hasStamp = true;
    packet.stamp = PcapStamp(U32(bytes, 0), U32(bytes, 4), nanoseconds_);
    packet.originalLength = U32(bytes, 12);
    packet.direction = PacketDirection::Unknown;
    packet.data = data_;
    return true;
}

// pcapng -----------------------------------------------------------------------------------

bool CapturePacketReader::ReadBlock(std::uint32_t& type) {
    char head[12];
    std::size_t got = Read(head, 8);
    if (got == 0) return false;
    if (got < 8) {
        Fail("truncated pcapng dump file; tried to read 8 bytes, only got " + ToText(got));
    }
    type = LittleEndian32(head);  // a section header's type reads the same in both orders
    std::size_t headLength = 8;
    if (type == kSectionHeader) {
        got = Read(head + 8, 4);
        if (got < 4) {
            Fail("truncated pcapng dump file; tried to read 4 bytes, only got " + ToText(got));
        }
        const std::uint32_t magic = LittleEndian32(head + 8);
        if (magic == kByteOrderMagic) {
            swapped_ = false;
        } else if (magic == Swap32(kByteOrderMagic)) {
            swapped_ = true;
        } else {
            Fail("the file has a section with an unknown byte-order magic");
        }
        headLength = 12;
    } else {
        type = U32(std::string_view(head, 4), 0);
    }
    const std::uint32_t length = U32(std::string_view(head, 8), 4);
    if (length < headLength + 4) {
        Fail("block in pcapng dump file has a length of " + ToText(length) + " < " +
             ToText(headLength + 4));
    }
    if (length % 4 != 0) {
        Fail("block in pcapng dump file has a length of " + ToText(length) +
             " that is not a multiple of 4");
    }
    if (length > kMaxBlockLength) {
        Fail("pcapng block size " + ToText(length) + " > maximum " + ToText(kMaxBlockLength));
    }
    block_.assign(head, headLength);
    block_.resize(length);
    const std::size_t rest = length - headLength;
    got = Read(block_.data() + headLength, rest);
    if (got < rest) {
        Fail("truncated pcapng dump file; tried to read " + ToText(rest) + " bytes, only got " +
             ToText(got));
    }
    return true;
}

void CapturePacketReader::StartSection() {
    if (block_.size() < 28) {
        Fail("block in pcapng dump file has a length of " + ToText(block_.size()) + " < 28");
    }
    const std::uint16_t major = U16(block_, 12);
    const std::uint16_t minor = U16(block_, 14);
    if (major != 1) {
        Fail("unsupported pcapng savefile version " + ToText(major) + "." + ToText(minor));
    }
    interfaces_.clear();  // interface numbers count within their section
}

void CapturePacketReader::AddInterface() {
    if (block_.size() < 20) {
        Fail("block in pcapng dump file has a length of " + ToText(block_.size()) + " < 20");
    }
    Interface idb;
    idb.linkType = U16(block_, 8);
    idb.snapLength = U32(block_, 12);
    // Options: code, length, value padded to four octets, up to the end code.
    for (std::size_t at = 16; at + 4 <= block_.size() - 4;) {
        const std::uint16_t code = U16(block_, at);
        const std::uint16_t length = U16(block_, at + 2);
        const std::size_t value = at + 4;
        if (code == kOptionEnd || value + length > block_.size() - 4) break;
        if (code == kOptionTimeResolution && length >= 1) {
            const auto resolution = static_cast<unsigned char>(block_[value]);
            idb.binaryUnits = (resolution & 0x80) != 0;
            idb.unitExponent = resolution & 0x7F;
            if (idb.unitExponent > (idb.binaryUnits ? 63 : 19)) {
                Fail("an interface's time stamp resolution of " +
                     std::string(idb.binaryUnits ? "2^-" : "10^-") + ToText(idb.unitExponent) +
                     " seconds is finer than 64 bits hold");
            }
            idb.unitsPerSecond = 1;
            for (int i = 0; i < idb.unitExponent; ++i) {
                idb.unitsPerSecond *= idb.binaryUnits ? 2 : 10;
            }
        } else if (code == kOptionTimeOffset && length >= 8) {
            const std::uint64_t low = U32(block_, value);
            const std::uint64_t high = U32(block_, value + 4);
            idb.offsetSeconds =
                static_cast<std::int64_t>(swapped_ ? (low << 32 | high) : (high << 32 | low));
        }
        at = value + (length + 3u) / 4u * 4u;
    }
    interfaces_.push_back(idb);
    linkTypes_.push_back(idb.linkType);
}

void CapturePacketReader::SetPacket(CapturePacket& packet, std::uint32_t interfaceId,
                                    std::uint64_t stamp, std::size_t dataAt,
                                    std::uint32_t capturedLength, std::uint32_t originalLength,
                                    std::size_t optionsAt, int flagsCode) {
    if (interfaceId >= interfaces_.size()) {
        Fail("a packet arrived on interface " + ToText(interfaceId) +
             ", but there's no Interface Description Block for that interface");
    }
    const std::size_t end = block_.size() - 4;
    if (dataAt + capturedLength > end) {
        Fail("a packet's captured length of " + ToText(capturedLength) +
             " runs past its block in the pcapng dump file");
    }
    const Interface& idb = interfaces_[interfaceId];
    // Wireshark's reading: whole seconds as a signed count, the offset added.
    const std::uint64_t wholeSeconds = stamp / idb.unitsPerSecond;
    const std::uint64_t fraction = stamp % idb.unitsPerSecond;
    std::uint64_t microseconds;
    if (idb.binaryUnits) {
        // fraction < 2^n: shifted first where a product with a million would not fit.
        const int shift = idb.unitExponent > 44 ? idb.unitExponent - 44 : 0;
        microseconds = ((fraction >> shift) * 1000000u) >> (idb.unitExponent - shift);
    } else if (idb.unitExponent >= 6) {
        std::uint64_t divisor = 1;
        for (int i = 6; i < idb.unitExponent; ++i) divisor *= 10;
        microseconds = fraction / divisor;
    } else {
        microseconds = fraction;
        for (int i = idb.unitExponent; i < 6; ++i) microseconds *= 10;
    }
    packet.linkType = idb.linkType;
    packet.hasStamp = true;
    packet.stamp.seconds =
        static_cast<std::int64_t>(wholeSeconds + static_cast<std::uint64_t>(idb.offsetSeconds));
    packet.stamp.microseconds = static_cast<std::int32_t>(microseconds);
    packet.originalLength = originalLength;
    packet.direction = PacketDirection::Unknown;
    packet.data = std::string_view(block_).substr(dataAt, capturedLength);
    if (flagsCode < 0) {
        packet.hasStamp = false;
        packet.stamp = {};
        return;
    }
    for (std::size_t at = optionsAt; at + 4 <= end;) {
        const std::uint16_t code = U16(block_, at);
        const std::uint16_t length = U16(block_, at + 2);
        const std::size_t value = at + 4;
        if (code == kOptionEnd || value + length > end) break;
        if (code == flagsCode && length >= 4) {
            switch (U32(block_, value) & 3) {
                case 1:
                    packet.direction = PacketDirection::Inbound;
                    break;
                case 2:
                    packet.direction = PacketDirection::Outbound;
                    break;
                default:
                    break;
            }
        }
        at = value + (length + 3u) / 4u * 4u;
    }
}

bool CapturePacketReader::NextPcapngPacket(CapturePacket& packet) {
    std::uint32_t type = 0;
    while (ReadBlock(type)) {
        const std::size_t size = block_.size();
        switch (type) {
            case kSectionHeader:
                StartSection();
                break;
            case kInterfaceDescription:
                AddInterface();
                break;
            case kEnhancedPacket:
            case kObsoletePacket: {
                if (size < 32) {
                    Fail("block in pcapng dump file has a length of " + ToText(size) + " < 32");
                }
                const bool enhanced = type == kEnhancedPacket;
                const std::uint32_t interfaceId = enhanced ? U32(block_, 8) : U16(block_, 8);
                const std::uint64_t stamp = std::uint64_t{U32(block_, 12)} << 32 | U32(block_, 16);
                const std::uint32_t capturedLength = U32(block_, 20);
                SetPacket(packet, interfaceId, stamp, 28, capturedLength, U32(block_, 24),
                          28 + (std::size_t{capturedLength} + 3) / 4 * 4, kOptionFlags);
                return true;
            }
            case kSimplePacket: {
                if (size < 16) {
                    Fail("block in pcapng dump file has a length of " + ToText(size) + " < 16");
                }
                // No stamp and no captured length: what the block holds, within the snap length.
                const std::uint32_t originalLength = U32(block_, 8);
                std::uint32_t capturedLength = originalLength;
                const auto room = static_cast<std::uint32_t>(size - 16);
                if (capturedLength > room) capturedLength = room;
                if (!interfaces_.empty() && interfaces_[0].snapLength != 0 &&
                    capturedLength > interfaces_[0].snapLength) {
                    capturedLength = interfaces_[0].snapLength;
                }
                SetPacket(packet, 0, 0, 12, capturedLength, originalLength, size, -1);
                return true;
            }
            default:
                break;  // statistics, name resolution and the like carry no packet
        }
    }
    return false;
}

}  // namespace linkscribe
