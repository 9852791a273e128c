#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linkscribe::test {

struct CapturedPacket {
    std::string bytes;  // as the capture holds it, pseudo-header included
    std::int64_t seconds = 0;
    std::int64_t microseconds = 0;  // nanoseconds in a capture of nanosecond stamps
};

// Writes a pcap file through libpcap's dump functions.
void WriteCapture(const std::string& path, int linkType, const std::vector<CapturedPacket>& packets,
                  bool nanosecondStamps = false);
// A pcapng file of one section, one interface and enhanced packet blocks (microsecond stamps),
// little-endian; libpcap writes no pcapng, so it is made by bytes.
std::string PcapngBytes(int linkType, const std::vector<CapturedPacket>& packets);
// pcapng made block by block, each section in the byte order it asks for.
class PcapngBuilder {
  public:
    PcapngBuilder& Section(bool bigEndian = false);
    // options: made by the option functions below, in this section's byte order.
    PcapngBuilder& Interface(int linkType, const std::string& options = {});
    // An enhanced packet block; stamp in the interface's units, flags as the epb_flags option.
    PcapngBuilder& Packet(std::uint32_t interfaceId, std::uint64_t stamp, std::string_view data,
                          std::optional<std::uint32_t> flags = {},
                          std::uint32_t originalLength = 0);
    PcapngBuilder& SimplePacket(std::string_view data);
    PcapngBuilder& ObsoletePacket(std::uint16_t interfaceId, std::uint64_t stamp,
                                  std::string_view data, std::optional<std::uint32_t> flags = {});
    // A block of a type that carries no packet (an interface statistics block).
    PcapngBuilder& Statistics();
    std::string TimeResolution(std::uint8_t resolution) const;  // if_tsresol
    std::string TimeOffset(std::int64_t seconds) const;         // if_tsoffset
    const std::string& Bytes() const { return bytes_; }

  private:
    void Put16(std::string& out, std::uint32_t value) const;
    void Put32(std::string& out, std::uint32_t value) const;
    std::string Option(std::uint16_t code, std::string_view value) const;
    // A packet block's stamp, lengths, data and flags option.
    void PacketRest(std::string& body, std::uint64_t stamp, std::string_view data,
                    std::optional<std::uint32_t> flags, std::uint32_t originalLength) const;
    void Block(std::uint32_t type, std::string body);
    bool bigEndian_ = false;
    std::string bytes_;
};

// A pcapng file as read by the product's own reader: every packet with its stamp, direction
// flags (0: none) and lengths.
struct PcapngPacket {
    int linkType = 0;
    std::string data;
    std::int64_t seconds = 0;
    std::int32_t microseconds = 0;
    std::uint32_t originalLength = 0;
    int direction = 0;  // 1 inbound, 2 outbound
    bool operator==(const PcapngPacket&) const = default;
};
std::vector<PcapngPacket> ReadPackets(const std::string& path);

// Reads a capture back through libpcap; linkType gets its link type.
std::vector<CapturedPacket> ReadCapture(const std::string& path, int& linkType);

// A LINKTYPE_LINUX_LAPD packet: pseudo-header of packetType and side, then the frame.
std::string LinuxLapdPacket(int packetType, bool weAreNetwork, std::string_view frame);
// Octets from text such as "02 01 7f".
std::string Octets(std::string_view hexText);

// A decode without its frame blocks: each frame's header, the empty line behind it and its
// dump are left out, so what remains is every line after each frame's dump.
std::string DecodedLines(std::string_view output);

}  // namespace linkscribe::test
