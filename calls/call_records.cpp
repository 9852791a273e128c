/*
 * Renders a finished call or an interface report as a block of text, one JSON line or one CSV
 * line. CallWriter picks the form by style_.format and sends the result to output_. The text and
 * CSV forms share the functions that word times, causes, messages and problems, while JSON keeps
 * the parts as separate fields. Unknown timings and cause numbers arrive negative and become empty
 * texts; CSV still writes a field for them, as each record must match the columns of
 * kCallCsvHeader. No record depends on an earlier one.
 */
#include "calls/call_records.h"

#include "calls/frame_list.h"

namespace linkscribe {

namespace {
// " from the network side", " sent", or nothing.
std::string FromText(Party sender) {
    const std::string side = FromSide(sender);
    return side.empty() ? side : " " + side;
}

// The cause's words behind its number: "normal call clearing".
std::string_view CauseWords(std::string_view cause) {
    // Skips the leading digits and the spaces after them: "16 normal call clearing" gives "normal
    // call clearing". A cause that is only a number gives an empty text, one without a number is
    // returned whole.
    std::size_t at = 0;
    while (at < cause.size() && cause[at] >= '0' && cause[at] <= '9') ++at;
    while (at < cause.size() && cause[at] == ' ') ++at;
    return cause.substr(at);
}

// A negative value means that no number could be read, and must come out as an empty text rather
// than as "-1".
std::string ValueText(int value) {
    return value < 0 ? std::string() : std::to_string(value);
}

// Timings that could not be measured are -1 and give an empty text; a measured 0 is still written
// out.
std::string Seconds(std::int64_t microseconds, int digits) {
    return microseconds < 0 ? std::string() : SecondsText(microseconds, digits);
}

// The frame list is built by hand and put in as ready JSON, for example [12,15]. A length above 1
// tells that something follows the opening bracket, so a comma is due.
std::string ProblemJson(const Problem& problem, AppendHighByte highBytes) {
    std::string frames = "[";
    for (const std::int32_t frame : problem.frames) {
        if (frames.size() > 1) frames.push_back(',');
        frames.append(std::to_string(frame));
    }
    frames.push_back(']');
    return JsonObject(highBytes)
        .Text("kind", ProblemKindName(problem.kind))
        .Text("text", problem.text)
        .Json("frames", frames)
        .Close();
}

// No problems give "[]", so the field holding them is an array in each record.
std::string ProblemsJson(const std::vector<Problem>& problems, AppendHighByte highBytes) {
    std::string json = "[";
    for (const Problem& problem : problems) {
        if (json.size() > 1) json.push_back(',');
        json.append(ProblemJson(problem, highBytes));
    }
    json.push_back(']');
    return json;
}

// Card and port are left out altogether when the trace names no interfaces, so that their values
// are not mistaken for real ones.
void AddInterface(JsonObject& object, InterfaceId interface, const TraceLabel& trace) {
    if (trace.namedInterfaces) object.Number("card", interface.card).Number("port", interface.port);
}
}  // namespace

std::string ChosenByText(const Call& call) {
    // With the sides unknown, the raw flag is the one thing left that tells apart two calls with
    // the same reference.
    if (call.originator == Party::kUnknown) return std::string("flag ") + call.flag;
    return "chosen by the " + std::string(PartyName(call.originator)) + " side";
}

std::string TimesText(const Call& call) {
    // A call with a single message, or with all of them at one time, shows that time once instead
    // of a range.
    if (call.lastTime == call.firstTime) return call.firstTime;
    return call.firstTime + " to " + call.lastTime;
}

std::string OutcomeText(const Call& call) {
    std::string text(OutcomeName(call.outcome));
    // Only a rejection shows its cause number here, as the other outcomes do not need it to be
    // understood; a cause without a readable number adds nothing.
    if (call.outcome == CallOutcome::kRejected && call.cause && call.cause->Value() >= 0)
        text += " (cause " + std::to_string(call.cause->Value()) + ")";
    return text;
}

std::string TimingsText(const Call& call) {
    const CallTimings& timings = call.timings;
    std::string text;
    // The order of this table is the order in the output. Parts below 0 were not measured and are
    // skipped, so a call without any timing gives an empty text, which WriteCallText uses to drop
    // the line.
    const struct {
        const char* name;
        std::int64_t value;
    } parts[] = {{"response", timings.response},
                 {"alerting", timings.alerting},
                 {"answer", timings.answer},
                 {"duration", timings.duration}};
    for (const auto& part : parts) {
        if (part.value < 0) continue;
        if (!text.empty()) text += ", ";
        text += std::string(part.name) + " " + SecondsText(part.value, timings.digits) + " s";
    }
    return text;
}

std::string MessagesText(const Call& call) {
    std::string text;
    // Each message carries its frame number, and repeats are marked: "SETUP (12), SETUP (15,
    // again)".
    for (const CallMessage& message : call.messages) {
        if (!text.empty()) text += ", ";
        text += message.message + " (" + std::to_string(message.frame) +
                (message.repeated ? ", again)" : ")");
    }
    return text;
}

std::string CauseText(const CallCause& cause) {
    // Gives the cause as the frame had it, number and words, then the message and frame it came
    // in, such as "16 normal call clearing, in DISCONNECT (40)". Sender and location follow only
    // when known.
    std::string text = cause.cause + ", in " + cause.message + " (" + std::to_string(cause.frame) +
                       ")" + FromText(cause.sender);
    if (!cause.location.empty()) text += ", location " + cause.location;
    return text;
}

std::string ProblemsText(const std::vector<Problem>& problems, std::uint64_t leftOut) {
    std::string text;
    for (const Problem& problem : problems) {
        if (!text.empty()) text += "; ";
        text += problem.text;
    }
    // The collectors count a problem as left out only once their list is full, so this ending
    // follows the texts already listed.
    if (leftOut > 0) text += "; and " + std::to_string(leftOut) + " more";
    return text;
}

std::string EventsText(const InterfaceReport& report) {
    std::string text;
    // Fits an interface's events into one CSV field, with message and frame only; TEI, sender and
    // cause appear in the text and JSON forms.
    for (const InterfaceEvent& event : report.events) {
        if (!text.empty()) text += ", ";
        text += event.message + " (" + std::to_string(event.frame) + ")";
    }
    if (report.eventsLeftOut > 0) text += ", and " + std::to_string(report.eventsLeftOut) + " more";
    return text;
}

void WriteCallText(const Call& call, const TraceLabel& trace, TextFileWriter& output) {
    // The head line identifies the call: its number, then what makes its reference unique, namely
    // interface, TEI, reference and choosing side. A missing RELEASE COMPLETE is marked here too,
    // so it shows without reading the problems.
    std::string head = "call " + std::to_string(call.number);
    if (trace.namedInterfaces) head += "  " + InterfaceName(call.interface);
    if (!call.tei.empty()) head += "  TEI " + call.tei;
    head += "  CR " + call.callReference + "  " + ChosenByText(call);
    if (!call.ended) head += "  (not ended)";
    output.WriteLine(head);
    // Lines for values the trace did not carry are left out. Outcome and messages are written
    // without a check, since a call has both.
    if (!call.firstTime.empty()) output.WriteLine("  time " + TimesText(call));
    if (!call.calling.empty()) output.WriteLine("  calling " + call.calling);
    if (!call.called.empty()) output.WriteLine("  called " + call.called);
    if (!call.connected.empty()) output.WriteLine("  connected " + call.connected);
    output.WriteLine("  outcome " + OutcomeText(call));
    if (const std::string timings = TimingsText(call); !timings.empty())
        output.WriteLine("  timing " + timings);
    output.WriteLine("  messages " + MessagesText(call));
    if (call.cause) output.WriteLine("  cause " + CauseText(*call.cause));
    // These come after the call's own cause, in the order in which their frames were read.
    for (const CallCause& cause : call.otherCauses)
        output.WriteLine("  also cause " + CauseText(cause));
    if (!call.charge.text.empty()) output.WriteLine("  charging " + call.charge.text);
    if (!call.tariff.empty()) output.WriteLine("  tariff " + call.tariff);
    for (const Problem& problem : call.problems) output.WriteLine("  problem " + problem.text);
    if (call.problemsLeftOut > 0)
        output.WriteLine("  and " + std::to_string(call.problemsLeftOut) + " more problems");
    output.WriteLineEnd();
}

void WriteInterfaceText(const InterfaceReport& report, const TraceLabel& trace,
                        TextFileWriter& output) {
    // Without named interfaces the bare word stands as the heading, as there is no card or port to
    // show.
    output.WriteLine(trace.namedInterfaces ? "interface " + InterfaceName(report.interface)
                                           : std::string("interface"));
    for (const InterfaceEvent& event : report.events) {
        // Anything but "dummy" is worded as global, which fits because TakeEvent gets only
        // messages on reference "0" or "dummy".
        std::string line = "  event " + event.message + " (" + std::to_string(event.frame) + "), " +
                           (event.callReference == "dummy" ? "dummy" : "global") +
                           " call reference";
        // Each piece is made ready or left empty, and empty ones are skipped, so no stray comma
        // appears when the TEI, side or cause is unknown.
        for (const std::string& part :
             {event.tei.empty() ? std::string() : "TEI " + event.tei, FromSide(event.sender),
              event.cause.empty() ? std::string() : "cause " + event.cause}) {
            if (!part.empty()) line += ", " + part;
        }
        output.WriteLine(line);
    }
    if (report.eventsLeftOut > 0)
        output.WriteLine("  and " + std::to_string(report.eventsLeftOut) + " more events");
    for (const Problem& problem : report.problems) output.WriteLine("  problem " + problem.text);
    if (report.problemsLeftOut > 0)
        output.WriteLine("  and " + std::to_string(report.problemsLeftOut) + " more problems");
    output.WriteLineEnd();
}

// Builds one object on one line. Values that may be unknown go through TextIf or NumberOrText,
// nested lists are made as finished JSON first, and the fields keep the order of the calls below.
std::string CallJsonLine(const Call& call, const TraceLabel& trace, AppendHighByte highBytes) {
    JsonObject object(highBytes);
    object.Text("record", "call").Text("trace", trace.name).Number("call", call.number);
    AddInterface(object, call.interface, trace);
    object.NumberOrText("tei", call.tei).NumberOrText("call_reference", call.callReference);
    // A record has either flag or chosen_by, not both: the raw flag appears only when the choosing
    // side is unknown.
    if (call.originator == Party::kUnknown) {
        object.Text("flag", std::string(1, call.flag));
    } else {
        object.Text("chosen_by", PartyName(call.originator));
    }
    object.TextIf("first_time", call.firstTime).TextIf("last_time", call.lastTime);
    object.TextIf("calling", call.calling).TextIf("called", call.called);
    object.TextIf("connected", call.connected);
    object.Text("outcome", OutcomeName(call.outcome));
    const CallTimings& timings = call.timings;
    // Seconds turns an unmeasured -1 into an empty text before it gets here, so no negative
    // duration can reach the output.
    object.NumberOrText("response_s", Seconds(timings.response, timings.digits));
    object.NumberOrText("alerting_s", Seconds(timings.alerting, timings.digits));
    object.NumberOrText("answer_s", Seconds(timings.answer, timings.digits));
    object.NumberOrText("duration_s", Seconds(timings.duration, timings.digits));
    // Used for the call's own cause and for the others, so both have the same fields. The number
    // and its words are split here, where the text form keeps them together.
    auto causeJson = [&](const CallCause& cause) {
        JsonObject json(highBytes);
        json.NumberOrText("cause", ValueText(cause.Value()))
            .TextIf("text", CauseWords(cause.cause));
        json.Text("message", cause.message).Number("frame", cause.frame);
        json.TextIf("side", PartyName(cause.sender)).TextIf("location", cause.location);
        return json.Close();
    };
    if (call.cause) object.Json("cause", causeJson(*call.cause));
    // Written even when there are none, as "[]", whereas the single cause is left out when the
    // call has none.
    std::string others = "[";
    for (const CallCause& cause : call.otherCauses) {
        if (others.size() > 1) others.push_back(',');
        others += causeJson(cause);
    }
    object.Json("other_causes", others + "]");
    const Charge& charge = call.charge;
    object.TextIf("charging", charge.text).TextIf("charging_kind", charge.kind);
    object.NumberOrText("charging_amount", charge.amount)
        .TextIf("charging_currency", charge.currency);
    object.NumberOrText("charging_units", charge.units).TextIf("charging_state", charge.state);
    object.TextIf("tariff", call.tariff);
    std::string messages = "[";
    for (const CallMessage& message : call.messages) {
        if (messages.size() > 1) messages.push_back(',');
        JsonObject json(highBytes);
        json.Number("frame", message.frame).Text("message", message.message);
        json.TextIf("side", PartyName(message.sender));
        // The field is there only for repeats; a message without it was not sent again.
        if (message.repeated) json.Bool("repeated", true);
        messages += json.Close();
    }
    object.Json("messages", messages + "]");
    object.Json("problems", ProblemsJson(call.problems, highBytes));
    // Tells that the problems array is cut short; it is absent when the array is complete.
    if (call.problemsLeftOut > 0) object.Number("problems_left_out", call.problemsLeftOut);
    object.Bool("ended", call.ended);
    return object.Close();
}

// Events and problems share this one record. Unlike a call, an interface has no number, so the
// trace name and, if named, card and port identify it.
std::string InterfaceJsonLine(const InterfaceReport& report, const TraceLabel& trace,
                              AppendHighByte highBytes) {
    JsonObject object(highBytes);
    object.Text("record", "interface").Text("trace", trace.name);
    AddInterface(object, report.interface, trace);
    std::string events = "[";
    for (const InterfaceEvent& event : report.events) {
        if (events.size() > 1) events.push_back(',');
        JsonObject json(highBytes);
        json.Number("frame", event.frame).Text("message", event.message);
        json.NumberOrText("tei", event.tei).Text("call_reference", event.callReference);
        json.TextIf("side", PartyName(event.sender));
        // An event without a cause gets neither of the two cause fields.
        if (!event.cause.empty()) {
            json.NumberOrText("cause", ValueText(CauseValue(event.cause)));
            json.TextIf("cause_text", CauseWords(event.cause));
        }
        events += json.Close();
    }
    object.Json("events", events + "]");
    if (report.eventsLeftOut > 0)
        object.Number("events_left_out", static_cast<long long>(report.eventsLeftOut));
    object.Json("problems", ProblemsJson(report.problems, highBytes));
    if (report.problemsLeftOut > 0)
        object.Number("problems_left_out", static_cast<long long>(report.problemsLeftOut));
    return object.Close();
}

// Calls and interfaces share these 35 columns. CallCsvLine and InterfaceCsvLine write their fields
// by position, so a column added, removed or moved here must be changed in both of them as well.
const char kCallCsvHeader[] =
    "record,trace,call,card,port,tei,call_reference,chosen_by,first_time,last_time,calling,"
    "called,connected,outcome,response_s,alerting_s,answer_s,duration_s,cause,cause_text,"
    "cause_message,cause_frame,cause_side,cause_location,other_causes,charging,charging_kind,"
    "charging_amount,charging_currency,charging_units,charging_state,tariff,messages,problems,"
    "ended";

// Each step below fills the next columns of the header, and a value that is missing still needs
// its empty field, or the later ones would slide to the left.
std::string CallCsvLine(const Call& call, const TraceLabel& trace, AppendHighByte highBytes) {
    CsvRecord record(highBytes);
    record.Field("call").Field(trace.name).Number(call.number);
    if (trace.namedInterfaces) {
        record.Number(call.interface.card).Number(call.interface.port);
    } else {
        record.Field({}).Field({});
    }
    record.Field(call.tei).Field(call.callReference);
    // One column has to serve both cases here: it holds the side's name, or "flag 0" and the like
    // when the side is unknown.
    record.Field(call.originator == Party::kUnknown ? ChosenByText(call)
                                                    : PartyName(call.originator));
    record.Field(call.firstTime).Field(call.lastTime);
    record.Field(call.calling).Field(call.called).Field(call.connected);
    record.Field(OutcomeName(call.outcome));
    const CallTimings& timings = call.timings;
    // The same order as response_s, alerting_s, answer_s and duration_s in the header.
    for (const std::int64_t value :
         {timings.response, timings.alerting, timings.answer, timings.duration})
        record.Field(Seconds(value, timings.digits));
    if (call.cause) {
        const CallCause& cause = *call.cause;
        record.Field(ValueText(cause.Value())).Field(CauseWords(cause.cause)).Field(cause.message);
        record.Number(cause.frame).Field(PartyName(cause.sender)).Field(cause.location);
    } else {
        // Stands in for the six columns from cause to cause_location.
        for (int i = 0; i < 6; ++i) record.Field({});
    }
    std::string others;
    for (const CallCause& cause : call.otherCauses) {
        // The causes are joined with semicolons because the text of each one already contains
        // commas.
        if (!others.empty()) others += "; ";
        others += CauseText(cause);
    }
    record.Field(others);
    const Charge& charge = call.charge;
    record.Field(charge.text).Field(charge.kind).Field(charge.amount).Field(charge.currency);
    record.Field(charge.units).Field(charge.state).Field(call.tariff);
    // The left-out problems are counted inside the problems text, as CSV has no column of its own
    // for them.
    record.Field(MessagesText(call)).Field(ProblemsText(call.problems, call.problemsLeftOut));
    record.Field(call.ended ? "yes" : "no");
    return record.Text();
}

std::string InterfaceCsvLine(const InterfaceReport& report, const TraceLabel& trace,
                             AppendHighByte highBytes) {
    CsvRecord record(highBytes);
    // The third field is the call number, which an interface does not have.
    record.Field("interface").Field(trace.name).Field({});
    if (trace.namedInterfaces) {
        record.Number(report.interface.card).Number(report.interface.port);
    } else {
        record.Field({}).Field({});
    }
    // Up to the messages column, which holds the events.
    for (int i = 0; i < 27; ++i) record.Field({});
    record.Field(EventsText(report)).Field(ProblemsText(report.problems, report.problemsLeftOut));
    // The ended column applies to calls alone, but its field is needed to complete the 35.
    record.Field({});
    return record.Text();
}

// The text form writes its several lines to output_ itself, while JSON and CSV return one finished
// line that is written here. A new output format needs a case both here and in InterfaceWritten.
void CallWriter::CallWritten(const Call& call) {
    switch (style_.format) {
        case OutputFormat::Text:
            WriteCallText(call, trace_, output_);
            break;
        case OutputFormat::Json:
            output_.WriteLine(CallJsonLine(call, trace_, style_.highBytes));
            break;
        case OutputFormat::Csv:
            output_.WriteLine(CallCsvLine(call, trace_, style_.highBytes));
            break;
    }
}

// Interface records go to the same output as the calls, so in JSON and CSV the record field is
// what tells the two apart.
void CallWriter::InterfaceWritten(const InterfaceReport& report) {
    switch (style_.format) {
        case OutputFormat::Text:
            WriteInterfaceText(report, trace_, output_);
            break;
        case OutputFormat::Json:
            output_.WriteLine(InterfaceJsonLine(report, trace_, style_.highBytes));
            break;
        case OutputFormat::Csv:
            output_.WriteLine(InterfaceCsvLine(report, trace_, style_.highBytes));
            break;
    }
}

}  // namespace linkscribe
