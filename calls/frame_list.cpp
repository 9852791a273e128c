#include "calls/frame_list.h"

#include <charconv>

#include "calls/call.h"
#include "conversion/capture_writer.h"

namespace linkscribe {

namespace {
void AppendPart(std::string& line, std::string_view part) {
    if (part.empty()) return;
    // A direction text starts here with an empty line, a list line already holds the number.
    if (!line.empty()) line.append("  ");
    line.append(part);
}

void AppendDirection(std::string& line, const FrameRecord& frame) {
    AppendPart(line, frame.directionWord);
    AppendPart(line, frame.Side());
}

InterfaceId InterfaceOf(const FrameRecord& frame) {
    return {static_cast<std::uint8_t>(frame.cardNumber),
            static_cast<std::uint8_t>(frame.portNumber)};
}

// The time of day in seconds, as precise as the text: "50562.76".
std::string TimeOfDaySeconds(std::string_view time) {
    const std::optional<std::int64_t> ofDay = TimeOfDayMicroseconds(time);
    return ofDay ? SecondsText(*ofDay, FractionDigits(time)) : std::string();
}

FrameRow RowOf(const FrameRecord& frame, bool namedInterface) {
    FrameRow row;
    row.number = frame.number;
    row.time = frame.timeText;
    row.direction = frame.directionWord;
    row.side = frame.Side();
    if (namedInterface) row.interface = InterfaceOf(frame);
    row.tei = frame.Field("tei");
    row.callReference = frame.Field("call reference");
    row.summary = frame.summary->Text;
    return row;
}
}  // namespace

std::string InterfaceName(InterfaceId interface) {
    return "card " + std::to_string(interface.card) + " port " + std::to_string(interface.port);
}

void FrameDirectionText(const FrameRecord& frame, std::string& text) {
    text.clear();
    AppendDirection(text, frame);
}

void AppendFrameListLine(const FrameRecord& frame, bool namedInterface, std::string& line) {
    char digits[16];
    const auto appendNumber = [&](int number) {
        line.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    };
    appendNumber(frame.number);
    AppendPart(line, frame.timeText);
    AppendDirection(line, frame);
    if (namedInterface) {
        const InterfaceId interface = InterfaceOf(frame);
        line.append("  card ");
        appendNumber(interface.card);
        line.append(" port ");
        appendNumber(interface.port);
    }
    if (const std::string_view tei = frame.Field("tei"); !tei.empty()) {
        line.append("  TEI ");
        line.append(tei);
    }
    AppendPart(line, frame.summary->Text);
}

std::string FrameListLine(const FrameRecord& frame, bool namedInterface) {
    std::string line;
    AppendFrameListLine(frame, namedInterface, line);
    return line;
}

const char kFrameRowCsvHeader[] =
    "trace,frame,time,time_of_day_s,direction,side,card,port,tei,call_reference,summary";

CsvRecord FrameRowCsv(const FrameRow& row, std::string_view trace, AppendHighByte highBytes) {
    CsvRecord record(highBytes);
    record.Field(trace).Number(row.number).Field(row.time).Field(TimeOfDaySeconds(row.time));
    record.Field(row.direction).Field(row.side);
    if (row.interface) {
        record.Number(row.interface->card).Number(row.interface->port);
    } else {
        record.Field({}).Field({});
    }
    record.Field(row.tei).Field(row.callReference).Field(row.summary);
    return record;
}

const char kFrameCsvHeader[] =
    "trace,frame,time,time_of_day_s,direction,side,card,port,tei,call_reference,summary,"
    "sapi,l2,ns,nr,flag,message,calling,called,connected,cause,charging";

std::string FrameCsvLine(const FrameRecord& frame, const TraceLabel& trace,
                         AppendHighByte highBytes) {
    CsvRecord record = FrameRowCsv(RowOf(frame, trace.namedInterfaces), trace.name, highBytes);
    for (const std::string_view field : {"sapi", "l2", "ns", "nr", "flag", "message", "calling",
                                         "called", "connected", "cause", "charging"}) {
        record.Field(frame.Field(field));
    }
    return record.Text();
}

std::string FrameJsonLine(const FrameRecord& frame, const TraceLabel& trace,
                          AppendHighByte highBytes) {
    JsonObject object(highBytes);
    object.Text("trace", trace.name).Number("frame", frame.number);
    object.TextIf("time", frame.timeText)
        .NumberOrText("time_of_day_s", TimeOfDaySeconds(frame.timeText));
    object.TextIf("direction", frame.directionWord).TextIf("side", frame.Side());
    if (trace.namedInterfaces)
        object.Number("card", frame.cardNumber).Number("port", frame.portNumber);
    object.NumberOrText("tei", frame.Field("tei"));
    object.NumberOrText("call_reference", frame.Field("call reference"));
    object.Text("summary", frame.summary->Text);
    JsonObject fields(highBytes);
    for (const auto& [name, text] : frame.summary->Fields) fields.Text(name, text);
    object.Json("fields", fields.Close());
    return object.Close();
}

void FrameListWriter::FrameDecoded(const FrameRecord& frame) {
    line_.clear();
    Prepare(frame, line_);
    output_.WriteLine(line_);
}

void FrameListWriter::Prepare(const FrameRecord& frame, std::string& text) const {
    switch (style_.format) {
        case OutputFormat::Text:
            AppendFrameListLine(frame, trace_.namedInterfaces, text);
            break;
        case OutputFormat::Json:
            text.append(FrameJsonLine(frame, trace_, style_.highBytes));
            break;
        case OutputFormat::Csv:
            text.append(FrameCsvLine(frame, trace_, style_.highBytes));
            break;
    }
}

void FrameListWriter::EndTrace() {
    if (style_.format == OutputFormat::Text && style_.traceHeadings) output_.WriteLineEnd();
}

}  // namespace linkscribe
