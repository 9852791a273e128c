#pragma once

#include <cstdint>
#include <string_view>

#include "script/engine_state.h"

namespace linkscribe {

// Tests that set the last test's outcome, as "checkcount" and "checklength" do, for a "("
// block after them. Each keyword is ten characters or more without a blank, so no line
// beginning with one has the shape of a pattern line: before them such lines did nothing.
inline constexpr std::string_view kCheckFrame = "checkframe(";  // the frame's direction, or cut
inline constexpr std::string_view kCheckField = "checkfield(";  // a summary field's text
inline constexpr std::string_view kCheckShort = "checkshort(";  // fewer octets left than n

// The argument word of "checkframe(" that asks whether the capture cut the frame short.
inline constexpr std::string_view kCutWord = "cut";

enum class ConditionKind : std::uint8_t { Frame, Field, Short };

// A test line as written: keyword, "(" argument ")", then for a field the text it must hold.
struct ConditionLine {
    ConditionKind kind = ConditionKind::Frame;
    bool closed = false;         // the ")" is there; without it the line does nothing
    std::uint32_t argStart = 0;  // the word or field name in the line
    std::uint32_t argLength = 0;
    std::uint32_t words = 0;  // checkfield: offset of the text, leading blanks left out
    std::uint32_t field = 0;  // checkfield: the number of the field's name (SummaryFieldId)
    long long octets = 1;     // checkshort: the octets asked for
};

ConditionLine ParseConditionLine(std::string_view line);

// The outcome of the test over the frame and the decoding so far.
bool ConditionHolds(const ConditionLine& condition, std::string_view line, const ScriptLevel& entry,
                    const EngineState& state, std::string_view bits);

}  // namespace linkscribe
