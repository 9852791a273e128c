#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/engine_state.h"

namespace linkscribe {

// Lines that build a frame's summary instead of writing into the decode. Like the value
// keywords, each is nine characters or more without a blank at its start, so no line
// beginning with one has the shape of a pattern line: before them such lines did nothing.
inline constexpr std::string_view kSummaryAdd = "summaryadd";       // words, as written
inline constexpr std::string_view kSummaryValue = "summaryvalue";   // words and the last value
inline constexpr std::string_view kSummaryField = "summaryfield(";  // a named field
// Words, or words and the last value, appended to a named field; a field's text made the value
// decoded last. Like the summary lines they write nothing and act right behind the end too.
inline constexpr std::string_view kSummaryFieldAdd = "summaryfieldadd(";
inline constexpr std::string_view kSummaryFieldValue = "summaryfieldvalue(";
inline constexpr std::string_view kRecallField = "recallfield(";

enum class SummaryKind : std::uint8_t { Add, Value, Field, FieldAdd, FieldValue, Recall };

// A summary line as written: keyword, for a field "(name)", then the words.
struct SummaryLine {
    SummaryKind kind = SummaryKind::Add;
    bool named = false;           // a field line with its ")"; without it the line does nothing
    std::uint32_t nameStart = 0;  // the field's name in the line
    std::uint32_t nameLength = 0;
    std::uint32_t field = 0;  // the number of the name (SummaryFieldId)
    std::uint32_t words = 0;  // offset of the words in the line
};

SummaryLine ParseSummaryLine(std::string_view line);

// The number of a field name, the same for every script that names it (from any thread), so
// that a frame's fields are found without comparing names.
std::uint32_t SummaryFieldId(std::string_view name);

// The value the last value line or value(d,n) field decoded, as the summary shows it; a number
// is written into digits.
std::string_view LastDecodedValue(const EngineState& state, char (&digits)[16]);

// "summaryadd": the words behind the keyword, blanks included, go on the end of the summary.
// "summaryvalue": the same, then a blank unless the words end in "=", then the value just
// decoded. "summaryfield(name)": the field
// name gets the words (leading blanks dropped), or the value just decoded when there are
// none. The summary never begins with a blank. "summaryfieldadd(name)" and
// "summaryfieldvalue(name)" do what "summaryadd" and "summaryvalue" do, to the field's text
// (which never begins with a blank either); "recallfield(name)" makes the field's text the
// value decoded last. Once every bit is decoded, the summary lines read before any other
// line still act. The text is only made where the summary keeps it.
void ApplySummaryLine(const SummaryLine& summary, std::string_view line, EngineState& state);

}  // namespace linkscribe
