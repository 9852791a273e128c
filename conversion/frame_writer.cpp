#include "conversion/frame_writer.h"

#include <string>

#include "common/decimal_text.h"
#include "conversion/frame_filter.h"
#include "conversion/hex_octets.h"
#include "conversion/parallel_conversion.h"

namespace linkscribe {

namespace {
const std::string kStartScriptName(kStartScript);

// The header line between two empty lines; Tevitel headers show card and port, the others
// do not.
void WriteFrameHeader(TextFileWriter& output, std::int32_t frameNumber, TraceFormat format,
                      std::string_view timeText, std::string_view directionWord, int cardNumber,
                      int portNumber) {
    output.WriteLineEnd();
    output.Write("_____[ ");
    WriteDecimal(output, frameNumber);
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

void WriteFrameBlock(TextFileWriter& output, std::int32_t frameNumber, const FrameCells& cells,
                     std::string_view directionWord, std::string_view timeText, int cardNumber,
                     int portNumber, TraceFormat format, std::string& bitString) {
    WriteFrameHeader(output, frameNumber, format, timeText, directionWord, cardNumber, portNumber);
    // Hex dump: 16 octets a line in groups of four.
    const int n = cells.OctetCount();
    for (int i = 1; i <= n; ++i) {
        output.Write(cells[i]);
        output.Write(' ');
        if (i % 4 == 0) output.Write(' ');
        if (i % 16 == 0) output.WriteLineEnd();
    }
    output.WriteLineEnd();
    bitString.clear();
    for (int i = 1; i <= n; ++i) AppendHexBits(bitString, cells[i]);
    output.WriteLineEnd();
}

void FilterAndWriteFrame(const FrameCells& cells, std::string_view directionWord,
                         std::string_view timeText, int cardNumber, int portNumber,
                         TraceFormat format, ConversionContext& context, bool cut) {
    if (!FrameFilterKeeps(cells, cardNumber, portNumber, context.host.ReadFilterSettings())) {
        return;
    }
    if (context.keptFrames != nullptr) {
        context.keptFrames->FrameKept({cells, context.frameCounter + 1, timeText, directionWord});
    }
    ++context.frameCounter;
    if (!context.decode) return;
    if (context.parallel != nullptr) {
        context.parallel->AddFrame(context.frameCounter, cells, directionWord, timeText, cardNumber,
                                   portNumber, format, cut);
        return;
    }
    TextFileWriter& output = context.output;
    const std::uint64_t headerOffset = output.Position() + 2;  // behind the line end before it
    WriteFrameBlock(output, context.frameCounter, cells, directionWord, timeText, cardNumber,
                    portNumber, format, context.bitString);
    context.engine.RunScripts(context.bitString, output, kStartScriptName, {directionWord, cut});
    if (context.decodedFrames != nullptr) {
        context.decodedFrames->FrameDecoded({context.frameCounter, headerOffset, timeText,
                                             directionWord, cardNumber, portNumber,
                                             &context.engine.Summary()});
    }
}

}  // namespace linkscribe
