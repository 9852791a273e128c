#pragma once

#include <cstdint>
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
