#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "conversion/frame_feed.h"

namespace linkscribe {

// The link types a capture of D-channel frames comes in (tcpdump.org's link-type list).
inline constexpr int kLinkTypeLinuxLapd = 177;  // 16-byte pseudo-header, then the LAPD frame
inline constexpr int kLinkTypeLapd = 203;       // the LAPD frame alone

// The pseudo-header of LINKTYPE_LINUX_LAPD, laid out like Linux's cooked header: packet type
// (2 octets, big-endian), address type, address length, 8 address octets of which the first
// is 1 when the capturing side is the network, protocol.
inline constexpr std::size_t kLinuxLapdHeaderLength = 16;
inline constexpr int kPacketToUs = 0;
inline constexpr int kPacketOutgoing = 4;
inline constexpr std::size_t kWeNetworkOffset = 6;

// The first octets of a file (kCaptureStartLength of them) are a pcap magic number (either
// byte order, micro- or nanosecond stamps, the modified pcap's) or the start of a pcapng
// section header block. No text trace starts so: its first line would begin with bytes such
// as a1 b2 or d4 c3, or hold the pcapng byte-order magic behind LF CR CR LF.
inline constexpr std::size_t kCaptureStartLength = 12;
bool IsCaptureStart(std::string_view firstBytes);

// Reads the start of path (at most count bytes). Throws IoError as every reader does, also
// for what is no regular file: a FIFO would block here, before the trace's first line.
std::string ReadFileStart(const std::string& path, std::size_t count);

// The first pass over a capture at path: its LAPD packets counted for the progress, a note
// in notes for the packets of other link types, which are skipped. A capture without any
// LAPD interface is refused ("link type 1 (EN10MB) is not LAPD"). A damaged packet ends the
// count; the reader reports it.
std::int64_t CountCapturePackets(const std::string& path, std::vector<std::string>& notes);

// Reads the capture at path and hands every packet of a LAPD interface to feed as a frame:
// its first 264 octets, its direction from the LINUX_LAPD pseudo-header or the pcapng flags,
// its stamp as the time text (CaptureTimeText) and as the frame's own, with the lengths a
// cut frame's note names. A damaged capture throws IoError after the frames before the
// damage.
void ReadCaptureTrace(const std::string& path, FrameFeed& feed);

}  // namespace linkscribe
