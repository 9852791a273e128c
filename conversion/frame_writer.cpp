#include "conversion/frame_writer.h"

#include <charconv>
#include <string>

#include "conversion/frame_filter.h"
#include "conversion/tool_tpu.h"

namespace linkscribe {

namespace {
const std::string kStartScript = "StartScript.txt";

void WriteNumber(TextFileWriter& output, std::int64_t value) {
    char digits[24];
    auto result = std::to_chars(digits, digits + sizeof digits, value);
    output.Write(std::string_view(digits, static_cast<size_t>(result.ptr - digits)));
}
}  // namespace

void AdvanceFrameProgress(ConversionContext& context) {
    context.host.StepProgress();
    char digits[16];
    auto result = std::to_chars(digits, digits + sizeof digits, context.host.ProgressPosition());
    context.host.SetCaption(std::string(digits, result.ptr));
}

void WriteFrameHeader(TextFileWriter& output, std::int32_t& frameCounter,
                      std::string_view formatTag, std::string_view timeText,
                      std::string_view directionWord, int cardNumber, int portNumber) {
    ++frameCounter;
    output.WriteLineEnd();
    output.Write("_____[ ");
    WriteNumber(output, frameCounter);
    if (formatTag == kTevitelTag) {
        if (!timeText.empty()) {
            output.Write(" ]___[ ");
            output.Write(timeText);
        }
        output.Write(" ]___[ ");
        output.Write(directionWord);
        output.Write(" ]___card[");
        WriteNumber(output, cardNumber);
        output.Write("]___port[");
        WriteNumber(output, portNumber);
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

void FilterAndWriteFrame(const FrameCells& cells, std::string_view directionWord,
                         std::string_view timeText, int cardNumber, int portNumber,
                         std::string_view formatTag, ConversionContext& context) {
    if (!FrameFilterKeeps(cells, cardNumber, portNumber, context.host.ReadFilterSettings())) {
        return;
    }
    TextFileWriter& output = context.output;
    WriteFrameHeader(output, context.frameCounter, formatTag, timeText, directionWord, cardNumber,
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
}

}  // namespace linkscribe
