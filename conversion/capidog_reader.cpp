#include "conversion/capidog_reader.h"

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
constexpr size_t kShortestExaminedLine = 7;  // a shorter line ends the trace

// Column 32 may also lie past the end: a last line of a single octet has nothing behind it.
bool IsContinuationLine(std::string_view line) {
    return line.size() >= kHeadLength &&
           line.substr(0, kHeadLength).find_first_not_of(' ') == std::string_view::npos &&
           Column(line, 30) != ' ' && Column(line, 31) != ' ' &&
           (line.size() < 32 || Column(line, 32) == ' ');
}
}  // namespace

void ReadCapidogTrace(ConversionContext& context) {
    TextFileReader trace(context.tracePath, context.traceVirtualLineEnd);
    std::string line;
    std::string next;
    std::string timeText;
    std::string_view directionWord;
    FrameCells cells;
    trace.ReadLine(line);
    while (!trace.Eof() && line.size() >= kShortestExaminedLine) {
        if (Column(line, 3) != '.' || Column(line, 6) != '.') {
            trace.ReadLine(line);
            continue;
        }
        StartFrameLine(line, '>', '<', 11, cells, directionWord, timeText, context);
        line.erase(0, kHeadLength);
        trace.ReadLine(next);
        while (IsContinuationLine(next)) {
            // Columns 1 to 28 go; the space of column 29 keeps the three-character rhythm.
            if (line.size() < kMaxOctetTextLength) line.append(next, kHeadLength - 1);
            trace.ReadLine(next);
        }
        FillCellsFromOctetText(cells, line);
        LowerCaseFrameCells(cells);
        FilterAndWriteFrame(cells, directionWord, timeText, 0, 0, kCapidogTag, context);
        line.swap(next);
    }
    trace.Close();
}

}  // namespace linkscribe
