#include "conversion/frame_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "common/decimal_text.h"
#include "conversion/hex_octets.h"

namespace linkscribe {

namespace {
// Most of a header line but its texts: its fixed pieces, three numbers and the line ends.
constexpr size_t kHeaderBytes = 128;

// Puts a text in at p; returns where it ends.
char* Put(char* p, std::string_view text) {
    if (text.empty()) return p;  // may have no data pointer at all
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

char* PutDecimal(char* p, long long value) {
    return std::to_chars(p, p + 24, value).ptr;
}

// The header line between two empty lines, into out (room for HeaderBound bytes); Tevitel
// headers show card and port, the others do not. Returns the bytes used.
size_t FormatFrameHeader(const TraceFrame& frame, char* out) {
    // Each text stands in a bracket of its own behind the one before.
    auto bracket = [](char* p, std::string_view text) { return Put(Put(p, " ]___[ "), text); };
    char* p = Put(out, kLineEnd);
    p = Put(p, kFrameHeaderStart);
    p = PutDecimal(p, frame.number);
    if (frame.format == TraceFormat::kTevitel) {
        if (!frame.timeText.empty()) p = bracket(p, frame.timeText);
        p = bracket(p, frame.directionWord);
        p = PutDecimal(Put(p, " ]___card["), frame.cardNumber);
        p = PutDecimal(Put(p, "]___port["), frame.portNumber);
        p = Put(p, frame.timeText.empty() ? "]_________________________________________"
                                          : "]_______________________");
    } else {
        p = bracket(p, frame.timeText);
        p = bracket(p, frame.directionWord);
        p = Put(p, " ]___________________________________________");
    }
    p = Put(Put(p, kLineEnd), kLineEnd);
    return static_cast<size_t>(p - out);
}

void WriteFrameHeader(TextFileWriter& output, const TraceFrame& frame) {
    const size_t bound = kHeaderBytes + frame.timeText.size() + frame.directionWord.size();
    if (bound <= TextFileWriter::kBufferSize) {
        output.Commit(FormatFrameHeader(frame, output.Claim(bound)));
        return;
    }
    std::string header(bound, '\0');  // a time text of many kilobytes: rare
    header.resize(FormatFrameHeader(frame, header.data()));
    output.Write(header);
}

// The line under the dump of a frame that the capture (its snap length) or the reader (more
// than a Q.921 frame holds) cut; nothing for a whole frame.
void WriteCutFrameNote(TextFileWriter& output, const TraceFrame& frame) {
    const auto shown = static_cast<std::uint32_t>(frame.OctetCount());
    if (frame.capturedOctets > shown) {
        output.Write("cut: the capture holds ");
        WriteDecimal(output, frame.capturedOctets);
        output.Write(" octets, a Q.921 frame at most ");
        WriteDecimal(output, kMaxCapturedFrameOctets);
        output.Write("; the first ");
        WriteDecimal(output, shown);
        output.Write(" are decoded");
        output.WriteLineEnd();
    } else if (frame.frameOctets > shown) {
        output.Write("cut: the capture holds ");
        WriteDecimal(output, shown);
        output.Write(" of the frame's ");
        WriteDecimal(output, frame.frameOctets);
        output.Write(" octets");
        output.WriteLineEnd();
    }
}
}  // namespace

std::string_view DecodeStart() {
    static const std::string start = std::string(kLineEnd) + std::string(kFrameHeaderStart);
    return start;
}

void WriteFrameBlock(TextFileWriter& output, const TraceFrame& frame, std::string& bitString) {
    WriteFrameHeader(output, frame);
    // Hex dump: 16 octets a line in groups of four; the bits of each octet beside.
    constexpr int kLineOctets = 16;
    constexpr size_t kLineBytes = kLineOctets * 3 + kLineOctets / 4 + kLineEnd.size();
    const int n = frame.OctetCount();
    bitString.resize(8 * static_cast<size_t>(n));
    char* bits = bitString.data();
    const char* cells = frame.octets.data();
    for (int first = 0; first < n; first += kLineOctets) {
        char* out = output.Claim(kLineBytes);
        char* p = out;
        const int last = std::min(n, first + kLineOctets);
        for (int i = first; i < last; ++i) {
            const char high = cells[2 * i];
            const char low = cells[2 * i + 1];
            p[0] = high;
            p[1] = low;
            p[2] = ' ';
            p += 3;
            if (i % 4 == 3) *p++ = ' ';
            std::memcpy(bits + 8 * i, CellBits(high, low), 8);
        }
        if (last - first == kLineOctets) p = Put(p, kLineEnd);
        output.Commit(static_cast<size_t>(p - out));
    }
    output.WriteLineEnd();
    WriteCutFrameNote(output, frame);
    output.WriteLineEnd();
}

void FrameBits(const TraceFrame& frame, std::string& bitString) {
    const int n = frame.OctetCount();
    bitString.resize(8 * static_cast<size_t>(n));
    char* bits = bitString.data();
    const char* cells = frame.octets.data();
    for (int i = 0; i < n; ++i)
        std::memcpy(bits + 8 * i, CellBits(cells[2 * i], cells[2 * i + 1]), 8);
}

}  // namespace linkscribe
