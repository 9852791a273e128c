#include "bench/trace_generator.h"

#include <array>
#include <cstdio>

namespace linkscribe::bench {

namespace {

// Q.921 3.4 control field values (P/F bit clear).
constexpr std::uint8_t kRR = 0x01, kRNR = 0x05, kREJ = 0x09;
constexpr std::uint8_t kSABME = 0x6f, kUA = 0x63, kDISC = 0x43, kDM = 0x0f, kUI = 0x03;
constexpr std::uint8_t kPollFinal = 0x10;  // in a U control field
constexpr char kHex[] = "0123456789abcdef";

void Append(std::vector<std::uint8_t>& octets, std::initializer_list<std::uint8_t> more) {
    octets.insert(octets.end(), more.begin(), more.end());
}

// Q.931 4.5.10 and 4.5.8: a number element, type national, plan ISDN, digits in IA5.
void AppendNumber(std::vector<std::uint8_t>& octets, std::uint8_t identifier, bool calling,
                  std::uint32_t seed) {
    octets.push_back(identifier);
    const int digits = 10;
    octets.push_back(static_cast<std::uint8_t>(digits + (calling ? 2 : 1)));
    if (calling) {
        Append(octets,
               {0x21, 0x83});  // national, ISDN plan; presentation allowed, network screened
    } else {
        octets.push_back(0xa1);
    }
    for (int i = 0; i < digits; ++i) {
        octets.push_back(static_cast<std::uint8_t>('0' + seed % 10));
        seed = seed / 10 + 7 * static_cast<std::uint32_t>(i + 1);
    }
}

}  // namespace

const char* FormatName(Format format) {
    switch (format) {
        case Format::kTevitel:
            return "tevitel";
        case Format::kCapidog:
            return "capidog";
        case Format::kWatchUsb:
            return "watchusb";
    }
    return "?";
}

bool ParseFormat(const std::string& name, Format& format) {
    for (Format f : {Format::kTevitel, Format::kCapidog, Format::kWatchUsb}) {
        if (name == FormatName(f)) {
            format = f;
            return true;
        }
    }
    return false;
}

std::uint32_t FrameMix::Random(std::uint32_t below) {
    // splitmix64: fast, and the same sequence on every platform.
    state_ += 0x9e3779b97f4a7c15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z % below);
}

void FrameMix::AppendQ931(std::vector<std::uint8_t>& octets, bool fromNetwork) {
    // Q.931 4.3: two-octet call reference on a primary-rate line; the flag marks the side
    // that did not allocate it.
    const std::uint32_t callReference = 1 + Random(2000);
    const std::uint8_t flag = (fromNetwork == (callReference % 2 == 0)) ? 0x80 : 0x00;
    Append(octets, {0x08, 0x02, static_cast<std::uint8_t>(flag | (callReference >> 8)),
                    static_cast<std::uint8_t>(callReference & 0xff)});
    const std::uint8_t channel = static_cast<std::uint8_t>(0x81 + Random(30));
    const std::uint32_t pick = Random(100);
    if (pick < 12) {  // SETUP
        Append(octets, {0x05, 0x04, 0x03, 0x80, 0x90, 0xa3, 0x18, 0x03, 0xa1, 0x83, channel});
        AppendNumber(octets, 0x6c, true, Random(1000000000));
        AppendNumber(octets, 0x70, false, Random(1000000000));
        Append(octets, {0xa1, 0x7d, 0x02, 0x91, 0x81});
    } else if (pick < 22) {  // CALL PROCEEDING
        Append(octets, {0x02, 0x18, 0x03, 0xa9, 0x83, channel});
    } else if (pick < 32) {  // ALERTING
        Append(octets, {0x01, 0x1e, 0x02, 0x81, 0x88});
    } else if (pick < 42) {  // CONNECT, with date/time (Q.931 4.5.13)
        Append(octets, {0x07, 0x29, 0x05, 0x1a, 0x0c, 0x16, 0x0a, 0x1e});
    } else if (pick < 52) {  // CONNECT ACKNOWLEDGE
        octets.push_back(0x0f);
    } else if (pick < 62) {  // DISCONNECT, cause normal call clearing (Q.850)
        Append(octets, {0x45, 0x08, 0x02, 0x80, 0x90});
    } else if (pick < 72) {  // RELEASE
        Append(octets, {0x4d, 0x08, 0x02, 0x81, 0x90});
    } else if (pick < 82) {  // RELEASE COMPLETE
        Append(octets, {0x5a, 0x08, 0x02, 0x80, 0x90});
    } else if (pick < 92) {  // INFORMATION, one overlap digit
        Append(octets, {0x7b, 0x70, 0x02, 0x80, static_cast<std::uint8_t>('0' + Random(10))});
    } else if (pick < 96) {  // FACILITY, advice of charge
        Append(octets, {0x62, 0x1c, 0x0b, 0x91, 0xa1, 0x08, 0x02, 0x01, 0x01, 0x02, 0x01, 0x22,
                        0x30, 0x00});
    } else if (pick < 98) {  // STATUS: cause, call state
        Append(octets, {0x7d, 0x08, 0x02, 0x80, 0x9e, 0x14, 0x01, 0x0a});
    } else {  // STATUS ENQUIRY
        octets.push_back(0x75);
    }
}

Frame FrameMix::Next() {
    Frame frame;
    frame.fromNetwork = Random(2) == 0;
    const int side = frame.fromNetwork ? 1 : 0;
    // Q.921 3.3.2: C/R is 1 in commands from the network and in responses from the user.
    auto address = [&](bool command, std::uint8_t sapi, std::uint8_t tei) {
        const bool cr = command == frame.fromNetwork;
        frame.octets.push_back(static_cast<std::uint8_t>((sapi << 2) | (cr ? 2 : 0)));
        frame.octets.push_back(static_cast<std::uint8_t>((tei << 1) | 1));
    };
    const std::uint8_t tei = static_cast<std::uint8_t>(Random(4) == 0 ? 64 + Random(8) : 0);
    const std::uint32_t kind = Random(100);
    if (kind < 50) {  // I frame
        address(true, 0, tei);
        const std::uint8_t ns = sendSequence_[side];
        // N(R) 85 would put aa in the fourth octet, which Tevitel traces use for their own
        // records (the reader drops such frames); skipping it keeps every frame.
        sendSequence_[side] = static_cast<std::uint8_t>(ns == 84 ? 86 : (ns + 1) % 128);
        frame.octets.push_back(static_cast<std::uint8_t>(ns << 1));
        frame.octets.push_back(static_cast<std::uint8_t>(sendSequence_[1 - side] << 1));
        AppendQ931(frame.octets, frame.fromNetwork);
    } else if (kind < 95) {  // RR, RNR, REJ
        address(Random(2) == 0, 0, tei);
        const std::uint32_t pick = Random(10);
        frame.octets.push_back(pick < 8 ? kRR : pick < 9 ? kRNR : kREJ);
        frame.octets.push_back(
            static_cast<std::uint8_t>((sendSequence_[1 - side] << 1) | Random(2)));
    } else {
        const std::uint32_t pick = Random(5);
        const std::uint8_t poll = Random(2) == 0 ? kPollFinal : 0;
        if (pick == 4) {  // UI with TEI management (Q.921 5.3): identity request or assigned
            address(true, 63, 127);
            const std::uint16_t ri = static_cast<std::uint16_t>(Random(65536));
            Append(frame.octets, {kUI, 0x0f, static_cast<std::uint8_t>(ri >> 8),
                                  static_cast<std::uint8_t>(ri & 0xff),
                                  static_cast<std::uint8_t>(frame.fromNetwork ? 0x02 : 0x01),
                                  static_cast<std::uint8_t>(frame.fromNetwork ? 0x81 : 0xff)});
        } else {
            static constexpr std::array<std::uint8_t, 4> kControls = {kSABME, kUA, kDISC, kDM};
            const std::uint8_t control = kControls[pick];
            address(control == kSABME || control == kDISC, 0, tei);
            frame.octets.push_back(static_cast<std::uint8_t>(control | poll));
        }
    }
    return frame;
}

Frame CallFlowMix::Next() {
    constexpr std::size_t kMostOpen = 30;  // B channels of a primary-rate line
    if (open_.empty() || (open_.size() < kMostOpen && mix_.Random(4) == 0)) {
        nextReference_ = static_cast<std::uint16_t>(nextReference_ % 32767 + 1);
        open_.push_back({nextReference_, 0, mix_.Random(5) == 0});
    }
    const std::size_t at = mix_.Random(static_cast<std::uint32_t>(open_.size()));
    OpenCall& call = open_[at];
    // Q.931 messages of the flow and the side that sends them; the user chose the reference.
    struct Step {
        bool fromNetwork;
        std::initializer_list<std::uint8_t> body;
    };
    static const Step kAnswered[] = {
        {false,
         {0x05, 0x04, 0x03, 0x80, 0x90, 0xa3, 0x18, 0x03, 0xa1, 0x83, 0x81, 0x70, 0x05, 0x80, '0',
          '3', '0', '1', 0xa1}},
        {true, {0x02, 0x18, 0x03, 0xa9, 0x83, 0x81}},
        {true, {0x01}},
        {true, {0x07}},
        {false, {0x0f}},
        {false, {0x45, 0x08, 0x02, 0x80, 0x90}},
        {true, {0x4d}},
        {false, {0x5a}},
    };
    static const Step kBusy[] = {
        kAnswered[0],    kAnswered[1],   {true, {0x45, 0x08, 0x02, 0x82, 0x91}},
        {false, {0x4d}}, {true, {0x5a}},
    };
    const Step& step = call.busy ? kBusy[call.step] : kAnswered[call.step];
    Frame frame;
    frame.fromNetwork = step.fromNetwork;
    const int side = frame.fromNetwork ? 1 : 0;
    // Q.921 3.3.2: an I frame is a command, C/R 1 from the network.
    frame.octets = {static_cast<std::uint8_t>(frame.fromNetwork ? 0x02 : 0x00), 0x01};
    const std::uint8_t ns = sendSequence_[side];
    // N(R) 85 would put aa in the fourth octet, which Tevitel readers drop (see FrameMix).
    sendSequence_[side] = static_cast<std::uint8_t>(ns == 84 ? 86 : (ns + 1) % 128);
    frame.octets.push_back(static_cast<std::uint8_t>(ns << 1));
    frame.octets.push_back(static_cast<std::uint8_t>(sendSequence_[1 - side] << 1));
    // Q.931 4.3: two octets of call reference, the flag set by the side that did not choose it.
    frame.octets.insert(
        frame.octets.end(),
        {0x08, 0x02,
         static_cast<std::uint8_t>((frame.fromNetwork ? 0x80 : 0) | call.reference >> 8),
         static_cast<std::uint8_t>(call.reference & 0xff)});
    frame.octets.insert(frame.octets.end(), step.body.begin(), step.body.end());
    const std::size_t steps = call.busy ? std::size(kBusy) : std::size(kAnswered);
    if (++call.step == steps) {
        open_[at] = open_.back();
        open_.pop_back();
    }
    return frame;
}

namespace {

void AppendOctet(std::string& line, std::uint8_t octet) {
    line.push_back(kHex[octet >> 4]);
    line.push_back(kHex[octet & 15]);
}

void AppendTime(std::string& line, std::uint64_t milliseconds, int fractionDigits) {
    char text[32];
    const std::uint64_t seconds = milliseconds / 1000;
    int written;
    if (fractionDigits == 3) {
        written = std::snprintf(
            text, sizeof text, "%02u:%02u:%02u.%03u", static_cast<unsigned>(seconds / 3600 % 24),
            static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60),
            static_cast<unsigned>(milliseconds % 1000));
    } else {
        written = std::snprintf(
            text, sizeof text, "%02u:%02u:%02u.%02u", static_cast<unsigned>(seconds / 3600 % 24),
            static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60),
            static_cast<unsigned>(milliseconds % 1000 / 10));
    }
    line.append(text, static_cast<size_t>(written));
}

// Tevitel: "l2 #" lines of at most 16 octets in groups of four; card 1, port 1.
void TevitelFrame(std::string& out, const Frame& frame) {
    const size_t count = frame.octets.size();
    for (size_t first = 0; first < count; first += 16) {
        out += first == 0 ? (frame.fromNetwork ? "l2 #  1  1   R  :  " : "l2 #  1  1   X  :  ")
                          : "l2 #  1  1         ";
        for (size_t i = first; i < count && i < first + 16; ++i) {
            AppendOctet(out, frame.octets[i]);
            out.push_back(' ');
            if ((i - first) % 4 == 3 && i - first < 15 && i + 1 < count) out.push_back(' ');
        }
        out += "\r\n";
    }
}

// Capidog: date, time and direction in columns 1 to 29, 16 octets a line, continuation lines
// indented by 29 blanks.
// No line is left with a single octet: earlier versions took such a last line for the end of
// the frame, and the traces stay the same for comparisons with them.
void CapidogFrame(std::string& out, const Frame& frame, std::uint64_t milliseconds) {
    const size_t count = frame.octets.size();
    for (size_t first = 0, take = 0; first < count; first += take) {
        take = count - first < 16 ? count - first : 16;
        if (count - first - take == 1) take = 15;
        if (first == 0) {
            out += "21.12.26 ";
            AppendTime(out, milliseconds, 2);
            out += frame.fromNetwork ? "  >      " : "  <      ";
        } else {
            out.append(29, ' ');
        }
        for (size_t i = first; i < first + take; ++i) {
            if (i > first) out.push_back(' ');
            AppendOctet(out, frame.octets[i]);
        }
        out += "\r\n";
    }
}

// W@tchUSB: one line per frame, 'N' received (from the network), 'T' sent.
void WatchUsbFrame(std::string& out, const Frame& frame, std::uint64_t milliseconds) {
    out += "21.12.26 ";
    AppendTime(out, milliseconds, 3);
    out += frame.fromNetwork ? " N      " : " T      ";
    for (size_t i = 0; i < frame.octets.size(); ++i) {
        if (i > 0) out.push_back(' ');
        AppendOctet(out, frame.octets[i]);
    }
    out += "\r\n";
}

}  // namespace

TraceStats WriteTrace(Format format, std::uint64_t frames, std::uint64_t seed, std::ostream& trace,
                      std::ostream* hexDump, TraceKind kind) {
    FrameMix mix(seed);
    CallFlowMix calls(seed);
    TraceStats stats;
    std::string out;
    std::string dump;
    if (format == Format::kWatchUsb) out += "--------- W@tchUSB D-channel trace ---------\r\n";
    std::uint64_t milliseconds = 36'000'000;
    for (std::uint64_t n = 0; n < frames; ++n) {
        const Frame frame = kind == TraceKind::kCalls ? calls.Next() : mix.Next();
        milliseconds += 1 + n % 37;
        switch (format) {
            case Format::kTevitel:
                TevitelFrame(out, frame);
                break;
            case Format::kCapidog:
                CapidogFrame(out, frame, milliseconds);
                break;
            case Format::kWatchUsb:
                WatchUsbFrame(out, frame, milliseconds);
                break;
        }
        if (hexDump != nullptr) {
            dump += "0000";
            for (std::uint8_t octet : frame.octets) {
                dump.push_back(' ');
                AppendOctet(dump, octet);
            }
            dump += "\n";
        }
        ++stats.frames;
        stats.octets += frame.octets.size();
        if (out.size() > (1 << 20)) {
            trace.write(out.data(), static_cast<std::streamsize>(out.size()));
            out.clear();
        }
        if (dump.size() > (1 << 20)) {
            hexDump->write(dump.data(), static_cast<std::streamsize>(dump.size()));
            dump.clear();
        }
    }
    // An empty last line, so that the last frame is not the file's last line.
    out += "\r\n";
    trace.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (hexDump != nullptr) hexDump->write(dump.data(), static_cast<std::streamsize>(dump.size()));
    return stats;
}

}  // namespace linkscribe::bench
