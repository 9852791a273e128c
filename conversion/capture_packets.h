#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/trace_frame.h"

namespace linkscribe {

// The direction a pcapng packet's flags give (the EPB flags' lowest two bits).
enum class PacketDirection : std::uint8_t { Unknown, Inbound, Outbound };

// One packet of a capture file, as the file holds it.
struct CapturePacket {
    int linkType = 0;
    bool hasStamp = true;  // a pcapng simple packet block has none
    CaptureStamp stamp;
    std::uint32_t originalLength = 0;  // on the line; the data may hold less of it
    PacketDirection direction = PacketDirection::Unknown;
    std::string_view data;  // valid until the next call of Next
};

// Reads the packets of a pcap file (micro- or nanosecond stamps, either byte order, also the
// modified pcap of editcap -F modpcap) or of a pcapng file (any number of sections of either
// byte order, interfaces of any link types, enhanced, simple and obsolete packet blocks),
// in file order. Stamps are as Wireshark reads them: pcap seconds unsigned, a fraction of a
// second or more carried into the seconds; pcapng stamps in the interface's resolution and
// with its offset. IoError messages name path: "Cannot read file '<path>': <reason>", the
// reasons of damaged files worded as libpcap words them.
class CapturePacketReader {
  public:
    explicit CapturePacketReader(const std::string& path);
    ~CapturePacketReader();
    CapturePacketReader(const CapturePacketReader&) = delete;
    CapturePacketReader& operator=(const CapturePacketReader&) = delete;

    // The next packet; false at the end of the file. Throws IoError for a damaged file.
    bool Next(CapturePacket& packet);
    // The link type of every interface met so far, in file order (a pcap file has one).
    const std::vector<int>& LinkTypes() const { return linkTypes_; }

  private:
    struct Interface {
        int linkType = 0;
        std::uint32_t snapLength = 0;
        std::uint64_t unitsPerSecond = 1000000;
        bool binaryUnits = false;  // 2^-n rather than 10^-n of a second
        int unitExponent = 6;
        std::int64_t offsetSeconds = 0;
    };

    void ReadPcapHeader();
    bool NextPcapPacket(CapturePacket& packet);
    bool NextPcapngPacket(CapturePacket& packet);
    // Reads a block into block_ (its type and length first); false at the end of the file.
    bool ReadBlock(std::uint32_t& type);
    void StartSection();
    void AddInterface();
    void SetPacket(CapturePacket& packet, std::uint32_t interfaceId, std::uint64_t stamp,
                   std::size_t dataAt, std::uint32_t capturedLength, std::uint32_t originalLength,
                   std::size_t optionsAt, int flagsCode);
    // Reads count bytes into buffer; returns how many there were.
    std::size_t Read(char* buffer, std::size_t count);
    std::uint16_t U16(std::string_view bytes, std::size_t at) const;
    std::uint32_t U32(std::string_view bytes, std::size_t at) const;
    [[noreturn]] void Fail(const std::string& reason) const;

    std::string path_;
    std::FILE* file_ = nullptr;
    bool pcapng_ = false;
    bool swapped_ = false;  // the file's (or section's) byte order is big-endian
    // pcap
    int linkType_ = 0;
    bool nanoseconds_ = false;
    std::size_t recordLength_ = 16;
    std::uint32_t snapLength_ = 0;
    // pcapng
    std::vector<Interface> interfaces_;  // of the current section
    std::string block_;
    std::vector<int> linkTypes_;
    std::string data_;
};

}  // namespace linkscribe
