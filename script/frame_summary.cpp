#include "script/frame_summary.h"

#include <charconv>

namespace linkscribe {

SummaryLine ParseSummaryLine(std::string_view line) {
    SummaryLine summary;
    if (line.starts_with(kSummaryField)) {
        summary.kind = SummaryKind::Field;
        const size_t close = line.find(')', kSummaryField.size());
        if (close == std::string_view::npos) return summary;
        summary.named = true;
        summary.nameStart = static_cast<std::uint32_t>(kSummaryField.size());
        summary.nameLength = static_cast<std::uint32_t>(close - kSummaryField.size());
        size_t words = close + 1;
        while (words < line.size() && line[words] == ' ') ++words;
        summary.words = static_cast<std::uint32_t>(words);
        return summary;
    }
    const bool value = line.starts_with(kSummaryValue);
    summary.kind = value ? SummaryKind::Value : SummaryKind::Add;
    summary.words = static_cast<std::uint32_t>((value ? kSummaryValue : kSummaryAdd).size());
    return summary;
}

std::string LastDecodedValue(const EngineState& state) {
    if (state.LastFromValueLine) return state.LastText.substr(0, state.LastTextValue);
    char digits[16];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, state.LastValue).ptr);
}

void ApplySummaryLine(const SummaryLine& summary, std::string_view line, EngineState& state) {
    const std::string_view words = line.substr(std::min<size_t>(summary.words, line.size()));
    if (summary.kind == SummaryKind::Field) {
        if (!summary.named) return;
        const std::string_view name = line.substr(summary.nameStart, summary.nameLength);
        std::string text = words.empty() ? LastDecodedValue(state) : std::string(words);
        for (auto& [fieldName, fieldText] : state.Summary.Fields) {
            if (fieldName == name) {
                fieldText = std::move(text);
                return;
            }
        }
        state.Summary.Fields.emplace_back(std::string(name), std::move(text));
        return;
    }
    std::string& text = state.Summary.Text;
    text.append(words);
    if (summary.kind == SummaryKind::Value) {
        if (words.empty() || words.back() != '=') text.push_back(' ');
        text.append(LastDecodedValue(state));
    }
    text.erase(0, text.find_first_not_of(' '));
}

}  // namespace linkscribe
