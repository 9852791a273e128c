#include "conversion/tevitel_reader.h"

#include "conversion/line_columns.h"
#include "conversion/octet_cells.h"

namespace linkscribe {

namespace {
constexpr size_t kTimeStampLength = 14;
constexpr size_t kBodyHead = 19;  // "l2 #", card, port, direction and ":  "

int DigitAt(std::string_view line, size_t column) {
    char c = Column(line, column);
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// Columns first to last of body (1-based), as far as body has them.
void AppendColumns(std::string& cut, std::string_view body, size_t first, size_t last) {
    if (first > body.size()) return;
    cut.append(body.substr(first - 1, last - first + 1));
}
}  // namespace

TevitelLineKind ParseTevitelLine(std::string_view line, TevitelAttributes& attributes,
                                 std::string& cut) {
    cut.clear();
    if (line.empty()) return {};
    const bool hasTimeStamp = Column(line, 3) == '.';
    const size_t bodyStart = hasTimeStamp ? kTimeStampLength + 1 : 0;
    std::string_view body = line.substr(bodyStart < line.size() ? bodyStart : line.size());
    if (body.substr(0, 3) == "log") {
        const size_t colon = body.find(':');
        // A log line without its ':' carries nothing: taken as an empty line.
        if (colon == std::string_view::npos) return {};
        body.remove_prefix(colon + 1);
    }
    attributes.timeText.assign(hasTimeStamp ? line.substr(0, kTimeStampLength)
                                            : std::string_view());

    if (Column(body, 14) == 'R') attributes.directionWord = kReceiveWord;
    if (Column(body, 14) == 'X') attributes.directionWord = kSendWord;
    attributes.cardNumber = DigitAt(body, 7);
    attributes.portNumber = DigitAt(body, 10);
    const bool prefix = body.substr(0, 4) == "l2 #";
    const bool octetThere = Column(body, 20) != ' ' && Column(body, 21) != ' ';
    TevitelLineKind kind;
    kind.start = prefix && Column(body, 13) == ' ' &&
                 (Column(body, 14) == 'R' || Column(body, 14) == 'X') && Column(body, 17) == ':' &&
                 Column(body, 18) == ' ' && Column(body, 19) == ' ' && octetThere;
    kind.cont = prefix && body.size() >= 18 && body.substr(12, 6) == "      " && octetThere;

    // The octets behind the head, without the group separators in columns 32, 45 and 58.
    AppendColumns(cut, body, kBodyHead + 1, 31);
    AppendColumns(cut, body, 33, 44);
    AppendColumns(cut, body, 46, 57);
    AppendColumns(cut, body, 59, body.size());
    if (!cut.empty() && cut.back() == ' ') cut.pop_back();
    cut.push_back(' ');
    return kind;
}

void ReadTevitelTrace(TextFileReader& trace, FrameFeed& feed) {
    TevitelAttributes attributes;
    TevitelLineKind kind;
    std::string line;  // the frame's octet text so far
    std::string next;  // the octet text of the line read ahead
    std::string cells;
    while (!trace.Eof()) {
        if (!kind.start) kind = ParseTevitelLine(trace.NextLine(), attributes, line);
        if (!kind.start) continue;
        feed.FrameStarted();
        // The frame takes its direction from its start line, the rest from its last line.
        const std::string_view directionWord = attributes.directionWord;
        TevitelAttributes last;
        do {
            last.timeText = attributes.timeText;
            last.cardNumber = attributes.cardNumber;
            last.portNumber = attributes.portNumber;
            kind = ParseTevitelLine(trace.NextLine(), attributes, next);
            if (kind.cont && line.size() < kMaxOctetTextLength) line.append(next);
        } while (kind.cont);
        CellsFromOctetText(line, cells, CellCase::Lower);
        TraceFrame frame{.octets = cells,
                         .directionWord = directionWord,
                         .timeText = last.timeText,
                         .cardNumber = last.cardNumber,
                         .portNumber = last.portNumber,
                         .format = TraceFormat::kTevitel};
        if (frame.Octet(3) != "55" && frame.Octet(4) != "aa") feed.Frame(frame);
        line.swap(next);
    }
}

}  // namespace linkscribe
