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
    std::uint32_t Random(std::uint32_t below);

  private:
    void AppendQ931(std::vector<std::uint8_t>& octets, bool fromNetwork);
    std::uint64_t state_;
    std::uint8_t sendSequence_[2] = {0, 0};
};

// Short calls on a primary-rate line, as a busy exchange sees them: up to 30 at once on TEI 0,
// each a full Q.931 flow (SETUP to RELEASE COMPLETE; one in five busy) in I frames with sound
// sequence numbers, interleaved. The same seed gives the same frames.
class CallFlowMix {
  public:
    explicit CallFlowMix(std::uint64_t seed) : mix_(seed) {}
    Frame Next();

  private:
    struct OpenCall {
        std::uint16_t reference = 0;
        std::uint8_t step = 0;
        bool busy = false;
    };
    FrameMix mix_;  // its random numbers
    std::vector<OpenCall> open_;
    std::uint16_t nextReference_ = 0;
    std::uint8_t sendSequence_[2] = {0, 0};
};

enum class TraceKind { kMix, kCalls };

struct TraceStats {
    std::uint64_t frames = 0;
    std::uint64_t octets = 0;
};

// Writes the frames in the trace format; the same frames, when hexDump is given, as the
// offset-and-octets dump that text2pcap reads (one packet per frame).
TraceStats WriteTrace(Format format, std::uint64_t frames, std::uint64_t seed, std::ostream& trace,
                      std::ostream* hexDump = nullptr, TraceKind kind = TraceKind::kMix);

}  // namespace linkscribe::bench
