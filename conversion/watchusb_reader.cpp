#include "conversion/watchusb_reader.h"

#include <string>
#include <string_view>

#include "conversion/frame_start_line.h"
#include "conversion/line_columns.h"
#include "conversion/octet_cells.h"

namespace linkscribe {

namespace {
constexpr size_t kHeadLength = 29;
constexpr FrameLineLayout kLayout{'N', 'T', 12, TraceFormat::kWatchUsb};
}  // namespace

void ReadWatchUSBTrace(TextFileReader& trace, FrameFeed& feed) {
    std::string cells;
    FrameLineAttributes attributes;
    // A view, not a copy: after a frame its octet text is examined again as a line.
    std::string_view line = trace.NextLine();
    while (!trace.Eof()) {
        if (Column(line, 3) != '.' || Column(line, 6) != '.') {
            line = trace.NextLine();
            continue;
        }
        StartFrameLine(line, kLayout, attributes, feed);
        line.remove_prefix(line.size() < kHeadLength ? line.size() : kHeadLength);
        CellsFromOctetText(line, cells);
        EndFrameLine(cells, kLayout, attributes, feed);
    }
}

}  // namespace linkscribe
