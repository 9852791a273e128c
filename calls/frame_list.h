#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calls/frame_facts.h"
#include "calls/record_format.h"
#include "common/text_file.h"
#include "conversion/frame_record.h"

namespace linkscribe {

// "card 1 port 2".
std::string InterfaceName(InterfaceId interface);

// One line a frame: number, time text, direction word, the side where the scripts could tell
// it, the interface where the trace names it, the TEI, and the summary, each part behind
// two blanks; empty parts are left out.
std::string FrameListLine(const FrameRecord& frame, bool namedInterface = false);
// The same line on the end of line, whose room is reused frame after frame.
void AppendFrameListLine(const FrameRecord& frame, bool namedInterface, std::string& line);
// The direction part of that line, the direction word and the side as far as known, into
// text, whose room is reused.
void FrameDirectionText(const FrameRecord& frame, std::string& text);

// A frame as the list of frames shows it, for a CSV line.
struct FrameRow {
    std::int32_t number = 0;
    std::string_view time;
    std::string_view direction;  // the word
    std::string_view side;
    std::optional<InterfaceId> interface;  // where the trace names it
    std::string_view tei;
    std::string_view callReference;
    std::string_view summary;
};
// The columns every frame list in CSV begins with, the window's export has these alone.
extern const char kFrameRowCsvHeader[];
CsvRecord FrameRowCsv(const FrameRow& row, std::string_view trace, AppendHighByte highBytes);

std::string FrameJsonLine(const FrameRecord& frame, const TraceLabel& trace,
                          AppendHighByte highBytes);
extern const char kFrameCsvHeader[];
std::string FrameCsvLine(const FrameRecord& frame, const TraceLabel& trace,
                         AppendHighByte highBytes);

// Writes the record of every frame it is told of, trace after trace.
class FrameListWriter : public RecordOutput, public FrameObserver {
  public:
    explicit FrameListWriter(TextFileWriter& output, RecordStyle style = {})
        : RecordOutput(output, style, kFrameCsvHeader) {}
    void FrameDecoded(const FrameRecord& frame) override;
    // The line of a frame is made from the frame alone, on any thread.
    bool Prepares() const override { return true; }
    void Prepare(const FrameRecord& frame, std::string& text) const override;
    void FramePrepared(std::string_view line) override { output_.WriteLine(line); }
    // In text of several traces, an empty line behind each one's lines.
    void EndTrace();

  private:
    std::string line_;  // the text line being made, its room kept
};

}  // namespace linkscribe
