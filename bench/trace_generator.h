#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace linkscribe::bench {

enum class Format { kTevitel, kCapidog, kWatchUsb };
const char* FormatName(Format format);
bool ParseFormat(const std::string& name, Format& format);

// One layer-2 frame of the mix and the side that sent it.
struct Frame {
    std::vector<std::uint8_t> octets;
    bool fromNetwork = false;  // the trace shows it as received
};

// A day on a primary-rate line, frame by frame: about half I frames carrying Q.931 messages
// with their usual information elements, 45% RR/RNR/REJ, the rest SABME/UA/DISC/DM and UI
// (TEI management), from both sides. The same seed gives the same frames.
class FrameMix {
  public:
    explicit FrameMix(std::uint64_t seed) : state_(seed) {}
    Frame Next();

  private:
    std::uint32_t Random(std::uint32_t below);
    void AppendQ931(std::vector<std::uint8_t>& octets, bool fromNetwork);
    std::uint64_t state_;
    std::uint8_t sendSequence_[2] = {0, 0};
};

struct TraceStats {
    std::uint64_t frames = 0;
    std::uint64_t octets = 0;
};

// Writes the frames in the trace format; the same frames, when hexDump is given, as the
// offset-and-octets dump that text2pcap reads (one packet per frame).
TraceStats WriteTrace(Format format, std::uint64_t frames, std::uint64_t seed, std::ostream& trace,
                      std::ostream* hexDump = nullptr);

}  // namespace linkscribe::bench
