#include "conversion/watchusb_reader.h"

#include <string>
#include <string_view>

#include "conversion/frame_start_line.h"
#include "conversion/line_columns.h"
#include "conversion/octet_cells.h"

namespace linkscribe {

namespace {
constexpr size_t kHeadLength = 29;
}

void ReadWatchUSBTrace(TextFileReader& trace, FrameFeed& feed) {
    std::string cells;
    std::string timeText;
    std::string_view directionWord;
    // A view, not a copy: after a frame its octet text is examined again as a line.
    std::string_view line = trace.NextLine();
    while (!trace.Eof()) {
        if (Column(line, 3) != '.' || Column(line, 6) != '.') {
            line = trace.NextLine();
            continue;
        }
        StartFrameLine(line, 'N', 'T', 12, directionWord, timeText, feed);
        line.remove_prefix(line.size() < kHeadLength ? line.size() : kHeadLength);
        CellsFromOctetText(line, cells);
        TraceFrame frame{.octets = cells,
                         .directionWord = directionWord,
                         .timeText = timeText,
                         .format = TraceFormat::kWatchUsb};
        feed.Frame(frame);
    }
}

}  // namespace linkscribe
