/*
 * Makes capture files for tests and reads captures and decodes back. Classic pcap goes through
 * libpcap in both directions, while pcapng is put together octet by octet, either whole by
 * PcapngBytes or block by block by PcapngBuilder. The builder's methods append to one growing byte
 * string and share the byte order that the latest Section call chose, so a section has to come
 * before its interfaces, options and packets.
 */
#include "support/capture_files.h"

// On Windows it brings in windows.h, whose macro "interface" no name here may be.
#include <pcap/pcap.h>

#include <sstream>
#include <stdexcept>

#include "conversion/capture_packets.h"

namespace linkscribe::test {

namespace {
// Shifting puts the lowest octet first whatever the host's byte order: 0x1A2B3C4D gives 4D 3C 2B
// 1A.
void Put32(std::string& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}
void Put16(std::string& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<char>(value));
    bytes.push_back(static_cast<char>(value >> 8));
}
void PutBlock(std::string& bytes, std::uint32_t type, const std::string& body) {
    // The 12 covers the type and the two copies of the length, four octets each; an interface body
    // of 8 octets makes a block of 20. The body must come padded to a multiple of four, as nothing
    // is added here.
    const auto length = static_cast<std::uint32_t>(12 + body.size());
    Put32(bytes, type);
    Put32(bytes, length);
    bytes += body;
    Put32(bytes, length);
}
}  // namespace

void WriteCapture(const std::string& path, int linkType, const std::vector<CapturedPacket>& packets,
                  bool nanosecondStamps) {
    // A dead handle captures nothing. It only supplies the link type, snapshot length and stamp
    // precision for the file header.
    pcap_t* pcap = pcap_open_dead_with_tstamp_precision(
        linkType, 65535,
        nanosecondStamps ? PCAP_TSTAMP_PRECISION_NANO : PCAP_TSTAMP_PRECISION_MICRO);
    pcap_dumper_t* dumper = pcap_dump_open(pcap, path.c_str());
    if (dumper == nullptr) throw std::runtime_error(pcap_geterr(pcap));
    for (const CapturedPacket& packet : packets) {
        pcap_pkthdr header{};
        header.ts.tv_sec = static_cast<decltype(header.ts.tv_sec)>(packet.seconds);
        // Written without scaling: at nanosecond precision libpcap takes this field as
        // nanoseconds.
        header.ts.tv_usec = static_cast<decltype(header.ts.tv_usec)>(packet.microseconds);
        header.caplen = static_cast<bpf_u_int32>(packet.bytes.size());
        header.len = header.caplen;
        // pcap_dump has the signature of a pcap_loop callback, hence the dumper passed as u_char*.
        pcap_dump(reinterpret_cast<u_char*>(dumper), &header,
                  reinterpret_cast<const u_char*>(packet.bytes.data()));
    }
    pcap_dump_close(dumper);
    pcap_close(pcap);
}

std::string PcapngBytes(int linkType, const std::vector<CapturedPacket>& packets) {
    std::string bytes;
    std::string section;
    Put32(section, 0x1A2B3C4D);  // byte-order magic
    Put16(section, 1);
    Put16(section, 0);
    Put32(section, 0xFFFFFFFF);  // section length unknown
    Put32(section, 0xFFFFFFFF);
    PutBlock(bytes, 0x0A0D0D0A, section);
    std::string interfaceBlock;
    Put16(interfaceBlock, static_cast<std::uint16_t>(linkType));
    Put16(interfaceBlock, 0);
    Put32(interfaceBlock, 65535);
    PutBlock(bytes, 1, interfaceBlock);
    for (const CapturedPacket& packet : packets) {
        // One 64-bit count of microseconds, the unit pcapng assumes when the interface has no
        // resolution option. 1 second and 5 microseconds give 1000005, stored below as upper half,
        // then lower half.
        const auto stamp =
            static_cast<std::uint64_t>(packet.seconds * 1000000 + packet.microseconds);
        std::string body;
        Put32(body, 0);
        Put32(body, static_cast<std::uint32_t>(stamp >> 32));
        Put32(body, static_cast<std::uint32_t>(stamp));
        Put32(body, static_cast<std::uint32_t>(packet.bytes.size()));
        Put32(body, static_cast<std::uint32_t>(packet.bytes.size()));
        body += packet.bytes;
        // The outer % 4 keeps an aligned packet unpadded: 5 octets get 3 zeros, 8 get none. Both
        // lengths above leave the padding out.
        body.append((4 - packet.bytes.size() % 4) % 4, '\0');
        PutBlock(bytes, 6, body);
    }
    return bytes;
}

void PcapngBuilder::Put16(std::string& out, std::uint32_t value) const {
    const char bytes[2] = {static_cast<char>(value), static_cast<char>(value >> 8)};
    if (bigEndian_) {
        out.push_back(bytes[1]);
        out.push_back(bytes[0]);
    } else {
        out.append(bytes, 2);
    }
}

void PcapngBuilder::Put32(std::string& out, std::uint32_t value) const {
    // Swapping the halves as well as the octets in Put16 reverses the whole value: 0x1A2B3C4D is
    // 1A 2B 3C 4D in a big-endian section and 4D 3C 2B 1A otherwise.
    if (bigEndian_) {
        Put16(out, value >> 16);
        Put16(out, value & 0xFFFF);
    } else {
        Put16(out, value & 0xFFFF);
        Put16(out, value >> 16);
    }
}

std::string PcapngBuilder::Option(std::uint16_t code, std::string_view value) const {
    std::string option;
    Put16(option, code);
    // The length counts the value alone, without padding: a one-octet value says 1 but takes 8
    // octets with code and length.
    Put16(option, static_cast<std::uint32_t>(value.size()));
    option += value;
    option.append((4 - value.size() % 4) % 4, '\0');
    return option;
}

void PcapngBuilder::Block(std::uint32_t type, std::string body) {
    // Pads here, so callers may pass a body of any size; the block length then includes the
    // padding.
    body.append((4 - body.size() % 4) % 4, '\0');
    const auto length = static_cast<std::uint32_t>(12 + body.size());
    Put32(bytes_, type);
    Put32(bytes_, length);
    bytes_ += body;
    Put32(bytes_, length);
}

PcapngBuilder& PcapngBuilder::Section(bool bigEndian) {
    // Set before the first field is written, because the magic number itself must show the
    // section's order. Options made before this call keep the previous order.
    bigEndian_ = bigEndian;
    std::string body;
    Put32(body, 0x1A2B3C4D);
    Put16(body, 1);
    Put16(body, 0);
    Put32(body, 0xFFFFFFFF);
    Put32(body, 0xFFFFFFFF);
    Block(0x0A0D0D0A, body);
    return *this;
}

PcapngBuilder& PcapngBuilder::Interface(int linkType, const std::string& options) {
    std::string body;
    Put16(body, static_cast<std::uint32_t>(linkType));
    Put16(body, 0);
    Put32(body, 65535);
    // Four zero octets are the end-of-options mark, the same in both byte orders. Without options
    // the mark is left out too.
    if (!options.empty()) body += options + std::string(4, '\0');
    Block(1, body);
    return *this;
}

void PcapngBuilder::PacketRest(std::string& body, std::uint64_t stamp, std::string_view data,
                               std::optional<std::uint32_t> flags,
                               std::uint32_t originalLength) const {
    // The upper half comes first even in a little-endian section; only the octets within each half
    // follow the section's order.
    Put32(body, static_cast<std::uint32_t>(stamp >> 32));
    Put32(body, static_cast<std::uint32_t>(stamp));
    Put32(body, static_cast<std::uint32_t>(data.size()));
    // Zero stands for a packet that was not cut short, so its original length is the data's own
    // size.
    Put32(body, originalLength != 0 ? originalLength : static_cast<std::uint32_t>(data.size()));
    body += data;
    body.append((4 - data.size() % 4) % 4, '\0');
    // Flags given as 0 still write the option; only an absent value leaves it out, together with
    // the end mark.
    if (flags) {
        std::string value;
        Put32(value, *flags);
        body += Option(2, value) + std::string(4, '\0');
    }
}

PcapngBuilder& PcapngBuilder::Packet(std::uint32_t interfaceId, std::uint64_t stamp,
                                     std::string_view data, std::optional<std::uint32_t> flags,
                                     std::uint32_t originalLength) {
    std::string body;
    Put32(body, interfaceId);
    PacketRest(body, stamp, data, flags, originalLength);
    Block(6, body);
    return *this;
}

PcapngBuilder& PcapngBuilder::SimplePacket(std::string_view data) {
    std::string body;
    // This block type has no field for an interface or a stamp, only the original length. Block
    // adds the padding.
    Put32(body, static_cast<std::uint32_t>(data.size()));
    body += data;
    Block(3, body);
    return *this;
}

PcapngBuilder& PcapngBuilder::ObsoletePacket(std::uint16_t interfaceId, std::uint64_t stamp,
                                             std::string_view data,
                                             std::optional<std::uint32_t> flags) {
    std::string body;
    // Here the interface number has 16 bits and shares its word with the drop count; from the
    // stamp on, the layout equals that of an enhanced packet block.
    Put16(body, interfaceId);
    Put16(body, 0);  // drops
    PacketRest(body, stamp, data, flags, 0);
    Block(2, body);
    return *this;
}

PcapngBuilder& PcapngBuilder::Statistics() {
    std::string body;
    // Interface 0 and a zero stamp in two halves, with no counters behind them.
    Put32(body, 0);
    Put32(body, 0);
    Put32(body, 0);
    Block(5, body);
    return *this;
}

std::string PcapngBuilder::TimeResolution(std::uint8_t resolution) const {
    return Option(9, std::string(1, static_cast<char>(resolution)));
}

std::string PcapngBuilder::TimeOffset(std::int64_t seconds) const {
    std::string value;
    const auto bits = static_cast<std::uint64_t>(seconds);
    // Unlike a packet's stamp, the offset is a single 64-bit integer, so the order of its halves
    // follows the section too: 1 ends in 01 when big-endian and starts with it when little-endian.
    // Negative offsets keep their two's complement bits.
    if (bigEndian_) {
        Put32(value, static_cast<std::uint32_t>(bits >> 32));
        Put32(value, static_cast<std::uint32_t>(bits));
    } else {
        Put32(value, static_cast<std::uint32_t>(bits));
        Put32(value, static_cast<std::uint32_t>(bits >> 32));
    }
    return Option(14, value);
}

std::vector<PcapngPacket> ReadPackets(const std::string& path) {
    CapturePacketReader reader(path);
    std::vector<PcapngPacket> packets;
    CapturePacket packet;
    while (reader.Next(packet)) {
        packets.push_back({packet.linkType, std::string(packet.data), packet.stamp.seconds,
                           packet.stamp.microseconds, packet.originalLength,
                           static_cast<int>(packet.direction)});
    }
    return packets;
}

std::vector<CapturedPacket> ReadCapture(const std::string& path, int& linkType) {
    char error[PCAP_ERRBUF_SIZE] = "";
    // Asking for microseconds makes libpcap scale nanosecond captures down, so the stamps returned
    // have one unit whatever the file holds.
    pcap_t* pcap =
        pcap_open_offline_with_tstamp_precision(path.c_str(), PCAP_TSTAMP_PRECISION_MICRO, error);
    if (pcap == nullptr) throw std::runtime_error(error);
    linkType = pcap_datalink(pcap);
    std::vector<CapturedPacket> packets;
    pcap_pkthdr* header = nullptr;
    const u_char* data = nullptr;
    // Header and data belong to libpcap and hold only until the next call, so each packet is
    // copied out at once. The captured length is used, as the original one may exceed the octets
    // present.
    while (pcap_next_ex(pcap, &header, &data) == 1) {
        packets.push_back({std::string(reinterpret_cast<const char*>(data), header->caplen),
                           header->ts.tv_sec, header->ts.tv_usec});
    }
    pcap_close(pcap);
    return packets;
}

std::string LinuxLapdPacket(int packetType, bool weAreNetwork, std::string_view frame) {
    // Octets not set below stay zero, which also supplies the upper halves of the 16-bit fields;
    // these are in network order, so 03 E8 is 1000.
    std::string header(16, '\0');
    header[1] = static_cast<char>(packetType);
    header[2] = 0x03;  // ARPHRD_LAPD 1000
    header[3] = static_cast<char>(0xE8);
    header[5] = 1;
    header[6] = weAreNetwork ? 1 : 0;
    header[15] = 0x30;  // ETH_P_LAPD
    return header + std::string(frame);
}

std::string Octets(std::string_view hexText) {
    // Blanks must separate the octets: "02 01" gives two, whereas "0201" is read as one number, of
    // which only the low octet 01 stays.
    std::istringstream in{std::string(hexText)};
    std::string octets;
    std::string pair;
    while (in >> pair) octets.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
    return octets;
}

std::string DecodedLines(std::string_view output) {
    std::string kept;
    enum { kDecode, kBehindHeader, kDump } state = kDecode;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find("\r\n", start);
        // Each line keeps its CR LF, and a last line without one runs to the end of the output.
        end = end == std::string_view::npos ? output.size() : end + 2;
        const std::string_view line = output.substr(start, end - start);
        start = end;
        // Tested before the state, so a header starts a new block even where the dump before it
        // had no empty line at its end.
        if (line.starts_with("_____[ ")) {
            state = kBehindHeader;
        } else if (state == kBehindHeader) {
            // Skips the one line behind the header unseen. Being empty, it would otherwise be
            // taken for the end of the dump.
            state = kDump;
        } else if (state == kDump) {
            // The empty line that ends the dump is dropped with it, while empty lines later in the
            // decode are kept.
            if (line == "\r\n") state = kDecode;
        } else {
            kept += line;
        }
    }
    return kept;
}

}  // namespace linkscribe::test
