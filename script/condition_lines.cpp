#include "script/condition_lines.h"

#include <algorithm>

#include "script/frame_summary.h"

namespace linkscribe {

namespace {

constexpr long long kMaxOctets = 1'000'000'000;  // more than any frame holds

std::string_view KeywordOf(ConditionKind kind) {
    switch (kind) {
        case ConditionKind::Frame:
            return kCheckFrame;
        case ConditionKind::Field:
            return kCheckField;
        case ConditionKind::Short:
            return kCheckShort;
    }
    return kCheckFrame;
}

}  // namespace

ConditionLine ParseConditionLine(std::string_view line) {
    ConditionLine condition;
    condition.kind = line.starts_with(kCheckField)   ? ConditionKind::Field
                     : line.starts_with(kCheckShort) ? ConditionKind::Short
                                                     : ConditionKind::Frame;
    const size_t start = KeywordOf(condition.kind).size();
    const size_t close = line.find(')', start);
    if (close == std::string_view::npos) return condition;
    condition.closed = true;
    condition.argStart = static_cast<std::uint32_t>(start);
    condition.argLength = static_cast<std::uint32_t>(close - start);
    size_t words = close + 1;
    while (words < line.size() && line[words] == ' ') ++words;
    condition.words = static_cast<std::uint32_t>(words);
    if (condition.kind == ConditionKind::Field)
        condition.field = SummaryFieldId(line.substr(start, close - start));
    if (condition.kind == ConditionKind::Short) {
        // Decimal digits after any blanks; none (or anything else) asks for one octet.
        size_t i = start;
        while (i < close && line[i] == ' ') ++i;
        if (i < close && line[i] >= '0' && line[i] <= '9') {
            long long octets = 0;
            for (; i < close && line[i] >= '0' && line[i] <= '9'; ++i)
                octets = std::min(octets * 10 + (line[i] - '0'), kMaxOctets);
            condition.octets = octets;
        }
    }
    return condition;
}

bool ConditionHolds(const ConditionLine& condition, std::string_view line, const ScriptLevel& entry,
                    const EngineState& state, std::string_view bits) {
    const std::string_view argument = line.substr(condition.argStart, condition.argLength);
    switch (condition.kind) {
        case ConditionKind::Frame:
            if (argument == kCutWord) return state.Facts.Cut;
            return argument == state.Facts.Direction;
        case ConditionKind::Field: {
            const std::string* field = state.Summary.Find(condition.field);
            return (field == nullptr ? std::string_view() : std::string_view(*field)) ==
                   line.substr(std::min<size_t>(condition.words, line.size()));
        }
        case ConditionKind::Short: {
            const long long end =
                std::min<long long>(entry.ElementEnd, static_cast<long long>(bits.size()) + 1);
            return end - state.BitPos < 8 * condition.octets;
        }
    }
    return false;
}

}  // namespace linkscribe
