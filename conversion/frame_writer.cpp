#include "conversion/frame_writer.h"

#include "common/decimal_text.h"
#include "conversion/hex_octets.h"

namespace linkscribe {

namespace {
// The header line between two empty lines; Tevitel headers show card and port, the others
// do not.
void WriteFrameHeader(TextFileWriter& output, const TraceFrame& frame) {
    // Each text stands in a bracket of its own behind the one before.
    auto bracket = [&output](std::string_view text) {
        output.Write(" ]___[ ");
        output.Write(text);
    };
    output.WriteLineEnd();
    output.Write(kFrameHeaderStart);
    WriteDecimal(output, frame.number);
    if (frame.format == TraceFormat::kTevitel) {
        if (!frame.timeText.empty()) bracket(frame.timeText);
        bracket(frame.directionWord);
        output.Write(" ]___card[");
        WriteDecimal(output, frame.cardNumber);
        output.Write("]___port[");
        WriteDecimal(output, frame.portNumber);
        output.Write(frame.timeText.empty() ? "]_________________________________________"
                                            : "]_______________________");
    } else {
        bracket(frame.timeText);
        bracket(frame.directionWord);
        output.Write(" ]___________________________________________");
    }
    output.WriteLineEnd();
    output.WriteLineEnd();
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
    // Hex dump: 16 octets a line in groups of four.
    const int n = frame.OctetCount();
    for (int i = 1; i <= n; ++i) {
        output.Write(frame.Octet(i));
        output.Write(' ');
        if (i % 4 == 0) output.Write(' ');
        if (i % 16 == 0) output.WriteLineEnd();
    }
    output.WriteLineEnd();
    WriteCutFrameNote(output, frame);
    bitString.clear();
    for (int i = 1; i <= n; ++i) AppendHexBits(bitString, frame.Octet(i));
    output.WriteLineEnd();
}

}  // namespace linkscribe
