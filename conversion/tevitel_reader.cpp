/*
 * Joins the lines of each frame into one octet text and passes it on as cells. ReadTevitelTrace
 * reads one line ahead, since a frame ends only where a line that does not continue it is met.
 * ParseTevitelLine overwrites the shared attributes on the way, so the current frame's values are
 * copied before the next line is parsed. That next line then becomes the current one, already
 * classified.
 */
#include "conversion/tevitel_reader.h"

#include "common/text_file.h"
#include "conversion/frame_cells.h"
#include "conversion/frame_writer.h"
#include "conversion/line_columns.h"
#include "conversion/progress.h"

namespace linkscribe {

namespace {
constexpr size_t kTimeStampLength = 14;

int DigitAt(std::string_view line, size_t column) {
    char c = Column(line, column);
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

void EraseColumn(std::string& line, size_t column) {
    if (column <= line.size()) line.erase(column - 1, 1);
}
}  // namespace

// An empty line leaves the attributes as they were, and a line without 'R' or 'X' in column 14
// keeps the earlier direction. start and cont cannot both be set, since cont needs a space in that
// column.
void ParseTevitelLine(std::string& line, std::string_view& directionWord, std::string& timeText,
                      int& cardNumber, int& portNumber, bool& start, bool& cont) {
    start = false;
    cont = false;
    if (line.empty()) return;
    const bool hasTimeStamp = Column(line, 3) == '.';
    // The stamp and one separating character are skipped, so the body begins at index 15.
    const size_t bodyStart = hasTimeStamp ? kTimeStampLength + 1 : 0;
    std::string_view body =
        std::string_view(line).substr(bodyStart < line.size() ? bodyStart : line.size());
    size_t logEnd = 0;
    if (body.substr(0, 3) == "log") {
        size_t colon = body.find(':');
        if (colon == std::string_view::npos) {
            // A log line without its ':' carries nothing: taken as an empty line.
            line.clear();
            return;
        }
        logEnd = colon + 1;
    }
    // Must come before the erase below, which removes the stamp from line. For a stamped line
    // whose body begins with "log7:", 15 + 5 = 20 characters go.
    timeText.assign(hasTimeStamp ? std::string_view(line).substr(0, kTimeStampLength)
                                 : std::string_view());
    line.erase(0, bodyStart + logEnd < line.size() ? bodyStart + logEnd : line.size());

    const std::string_view view(line);
    if (Column(view, 14) == 'R') directionWord = kReceiveWord;
    if (Column(view, 14) == 'X') directionWord = kSendWord;
    cardNumber = DigitAt(view, 7);
    portNumber = DigitAt(view, 10);
    const bool prefix = view.substr(0, 4) == "l2 #";
    // A column past the end is '\0', not a space, so this also holds on a line that stops before
    // column 20.
    const bool octetThere = Column(view, 20) != ' ' && Column(view, 21) != ' ';
    start = prefix && Column(view, 13) == ' ' &&
            (Column(view, 14) == 'R' || Column(view, 14) == 'X') && Column(view, 17) == ':' &&
            Column(view, 18) == ' ' && Column(view, 19) == ' ' && octetThere;
    cont = prefix && view.size() >= 18 && view.substr(12, 6) == "      " && octetThere;

    // Right to left, so each position counts as before any removal: the group separators,
    // then the line head.
    EraseColumn(line, 58);
    EraseColumn(line, 45);
    EraseColumn(line, 32);
    line.erase(0, line.size() < 19 ? line.size() : 19);
    // Whether or not it ended in a space, "4a 5b" becomes "4a 5b ", so an appended continuation
    // keeps three characters per octet.
    if (!line.empty() && line.back() == ' ') line.pop_back();
    line.push_back(' ');
}

void ReadTevitelTrace(ConversionContext& context) {
    TextFileReader trace(context.tracePath, context.traceVirtualLineEnd);
    bool start = false;
    bool cont = false;
    std::string_view directionWord;
    std::string timeText;
    int cardNumber = 0;
    int portNumber = 0;
    std::string line;
    std::string next;
    FrameCells cells;
    while (!trace.Eof()) {
        // After a frame, line already holds the parsed look-ahead; reading here as well would lose
        // a frame that follows directly.
        if (!start) {
            trace.ReadLine(line);
            ParseTevitelLine(line, directionWord, timeText, cardNumber, portNumber, start, cont);
        }
        if (!start) continue;
        AdvanceFrameProgress(context);
        std::string_view frameDirection;
        std::string frameTime;
        int frameCard = 0;
        int framePort = 0;
        do {
            trace.ReadLine(next);
            frameDirection = directionWord;
            frameTime = timeText;
            frameCard = cardNumber;
            framePort = portNumber;
            ParseTevitelLine(next, directionWord, timeText, cardNumber, portNumber, start, cont);
            // The length is tested before appending, so the text can pass the limit by part of one
            // line; later continuations are still read but dropped.
            if (cont && line.size() < kMaxOctetTextLength) line.append(next);
        } while (cont);
        cells.Clear();
        FillCellsFromOctetText(cells, line);
        // Lower-casing comes first so that the comparisons below also match upper-case octets.
        LowerCaseFrameCells(cells);
        if (cells[3] != "55" && cells[4] != "aa") {
            FilterAndWriteFrame(cells, frameDirection, frameTime, frameCard, framePort,
                                TraceFormat::kTevitel, context);
        }
        line.swap(next);
    }
    trace.Close();
}

}  // namespace linkscribe
