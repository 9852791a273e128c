#include "conversion/capidog_reader.h"

#include <string>
#include <string_view>

#include "conversion/frame_start_line.h"
#include "conversion/line_columns.h"
#include "conversion/octet_cells.h"

namespace linkscribe {

namespace {
constexpr size_t kHeadLength = 29;
constexpr size_t kShortestExaminedLine = 7;  // a shorter line ends the trace
constexpr FrameLineLayout kLayout{'>', '<', 11, TraceFormat::kCapidog};

// Column 32 may also lie past the end: a last line of a single octet has nothing behind it.
bool IsContinuationLine(std::string_view line) {
    return line.size() >= kHeadLength &&
           line.substr(0, kHeadLength).find_first_not_of(' ') == std::string_view::npos &&
           Column(line, 30) != ' ' && Column(line, 31) != ' ' &&
           (line.size() < 32 || Column(line, 32) == ' ');
}
}  // namespace

void ReadCapidogTrace(TextFileReader& trace, FrameFeed& feed) {
    std::string octetText;
    std::string cells;
    FrameLineAttributes attributes;
    // A view of the reader's line: valid until the next line is read.
    std::string_view line = trace.NextLine();
    while (!trace.Eof() && line.size() >= kShortestExaminedLine) {
        if (Column(line, 3) != '.' || Column(line, 6) != '.') {
            line = trace.NextLine();
            continue;
        }
        StartFrameLine(line, kLayout, attributes, feed);
        octetText.assign(line.substr(line.size() < kHeadLength ? line.size() : kHeadLength));
        std::string_view next = trace.NextLine();
        while (IsContinuationLine(next)) {
            // Columns 1 to 28 go; the space of column 29 keeps the three-character rhythm.
            if (octetText.size() < kMaxOctetTextLength)
                octetText.append(next.substr(kHeadLength - 1));
            next = trace.NextLine();
        }
        CellsFromOctetText(octetText, cells, CellCase::Lower);
        EndFrameLine(cells, kLayout, attributes, feed);
        line = next;
    }
}

}  // namespace linkscribe
