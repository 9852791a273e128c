#pragma once

#include <string>

#include "calls/call.h"
#include "calls/record_format.h"
#include "common/text_file.h"

namespace linkscribe {

// The parts of a call as the overview words them, shared by its text, its CSV and the
// window's call list.
std::string ChosenByText(const Call& call);     // "chosen by the user side", "flag 1"
std::string TimesText(const Call& call);        // "09:14:03 to 09:14:52"
std::string OutcomeText(const Call& call);      // "rejected (cause 1)"
std::string TimingsText(const Call& call);      // "response 0.03 s, answer 5.46 s"
std::string MessagesText(const Call& call);     // "SETUP (5), CONNECT (8, again)"
std::string CauseText(const CallCause& cause);  // "1 unallocated ..., in DISCONNECT (7) ..."
std::string ProblemsText(const std::vector<Problem>& problems, std::uint64_t leftOut);  // "; "
std::string EventsText(const InterfaceReport& report);  // "RESTART (3), RESTART ACKNOWLEDGE (4)"

// A call as a block of lines behind its header line, an empty line at its end.
void WriteCallText(const Call& call, const TraceLabel& trace, TextFileWriter& output);
void WriteInterfaceText(const InterfaceReport& report, const TraceLabel& trace,
                        TextFileWriter& output);

std::string CallJsonLine(const Call& call, const TraceLabel& trace, AppendHighByte highBytes);
std::string InterfaceJsonLine(const InterfaceReport& report, const TraceLabel& trace,
                              AppendHighByte highBytes);
// One table for calls and interfaces: a "record" column tells them apart.
extern const char kCallCsvHeader[];
std::string CallCsvLine(const Call& call, const TraceLabel& trace, AppendHighByte highBytes);
std::string InterfaceCsvLine(const InterfaceReport& report, const TraceLabel& trace,
                             AppendHighByte highBytes);

// Writes what an overview hands it, trace after trace.
class CallWriter : public RecordOutput, public CallSink {
  public:
    explicit CallWriter(TextFileWriter& output, RecordStyle style = {})
        : RecordOutput(output, style, kCallCsvHeader) {}
    void CallWritten(const Call& call) override;
    void InterfaceWritten(const InterfaceReport& report) override;
};

}  // namespace linkscribe
