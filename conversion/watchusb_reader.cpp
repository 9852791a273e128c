/*
 * Walks the trace line by line and turns each line with '.' in columns 3 and 6 into one frame: its
 * start gives direction and time, the text behind it the octets. Lines without both dots are
 * skipped.
 */
#include "conversion/watchusb_reader.h"

#include <string>
#include <string_view>

#include "common/text_file.h"
#include "conversion/frame_cells.h"
#include "conversion/frame_start_line.h"
#include "conversion/frame_writer.h"
#include "conversion/line_columns.h"

namespace linkscribe {

namespace {
constexpr size_t kHeadLength = 29;
}

void ReadWatchUSBTrace(ConversionContext& context) {
    TextFileReader trace(context.tracePath, context.traceVirtualLineEnd);
    std::string buffer;
    std::string timeText;
    std::string_view directionWord;
    FrameCells cells;
    trace.ReadLine(buffer);
    // A view, not a copy: after a frame its octet text is examined again as a line.
    std::string_view line = buffer;
    while (!trace.Eof()) {
        if (Column(line, 3) != '.' || Column(line, 6) != '.') {
            trace.ReadLine(buffer);
            line = buffer;
            continue;
        }
        StartFrameLine(line, 'N', 'T', 12, cells, directionWord, timeText, context);
        // The length is capped because remove_prefix past the end is undefined: a line of 20
        // characters leaves an empty text, one of 40 its last 11.
        line.remove_prefix(line.size() < kHeadLength ? line.size() : kHeadLength);
        FillCellsFromOctetText(cells, line);
        FilterAndWriteFrame(cells, directionWord, timeText, 0, 0, TraceFormat::kWatchUsb, context);
    }
    trace.Close();
}

}  // namespace linkscribe
