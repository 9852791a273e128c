#include "conversion/frame_writer.h"

#include <string>

#include "common/decimal_text.h"
#include "conversion/frame_filter.h"
#include "conversion/hex_octets.h"

namespace linkscribe {

namespace {
const std::string kStartScript = "StartScript.txt";

// Counts the frame and writes its header line between two empty lines; Tevitel headers show
// card and port, the others do not.
void WriteFrameHeader(TextFileWriter& output, std::int32_t& frameCounter, TraceFormat format,
                      std::string_view timeText, std::string_view directionWord, int cardNumber,
                      int portNumber) {
    ++frameCounter;
    output.WriteLineEnd();
    output.Write("_____[ ");
    WriteDecimal(output, frameCounter);
    if (format == TraceFormat::kTevitel) {
        if (!timeText.empty()) {
            output.Write(" ]___[ ");
            output.Write(timeText);
        }
        output.Write(" ]___[ ");
        output.Write(directionWord);
        output.Write(" ]___card[");
        WriteDecimal(output, cardNumber);
        output.Write("]___port[");
        WriteDecimal(output, portNumber);
        output.Write(timeText.empty() ? "]_________________________________________"
                                      : "]_______________________");
    } else {
        output.Write(" ]___[ ");
        output.Write(timeText);
        output.Write(" ]___[ ");
        output.Write(directionWord);
        output.Write(" ]___________________________________________");
    }
    output.WriteLineEnd();
    output.WriteLineEnd();
}
}  // namespace

void FilterAndWriteFrame(const FrameCells& cells, std::string_view directionWord,
                         std::string_view timeText, int cardNumber, int portNumber,
                         TraceFormat format, ConversionContext& context) {
    if (!FrameFilterKeeps(cells, cardNumber, portNumber, context.host.ReadFilterSettings())) {
        return;
    }
    if (context.keptFrames != nullptr) {
        context.keptFrames->FrameKept({cells, context.frameCounter + 1, timeText, directionWord});
    }
    if (!context.decode) {
        ++context.frameCounter;
        return;
    }
    TextFileWriter& output = context.output;
    const std::uint64_t headerOffset = output.Position() + 2;  // behind the line end before it
    WriteFrameHeader(output, context.frameCounter, format, timeText, directionWord, cardNumber,
                     portNumber);
    // Hex dump: 16 octets a line in groups of four.
    const int n = cells.OctetCount();
    for (int i = 1; i <= n; ++i) {
        output.Write(cells[i]);
        output.Write(' ');
        if (i % 4 == 0) output.Write(' ');
        if (i % 16 == 0) output.WriteLineEnd();
    }
    output.WriteLineEnd();
    context.bitString.clear();
    for (int i = 1; i <= n; ++i) AppendHexBits(context.bitString, cells[i]);
    output.WriteLineEnd();
    context.engine.RunScripts(context.bitString, output, kStartScript);
    if (context.decodedFrames != nullptr) {
        context.decodedFrames->FrameDecoded({context.frameCounter, headerOffset, timeText,
                                             directionWord, cardNumber, portNumber,
                                             &context.engine.Summary()});
    }
}

}  // namespace linkscribe
