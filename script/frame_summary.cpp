/*
 * Builds the summary of a frame from script lines. ParseSummaryLine reduces a line to its kind and
 * offsets, and ApplySummaryLine applies them to the same text, extending the summary or setting a
 * named field. Values come from LastDecodedValue, which chooses between LastText and LastValue by
 * LastFromValueLine, so a summary line has to follow the line whose value it shows.
 */
#include "script/frame_summary.h"

#include <algorithm>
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
    // Any line that is neither a field nor a value line is taken as "summaryadd", so callers pass
    // summary lines only.
    const bool value = line.starts_with(kSummaryValue);
    summary.kind = value ? SummaryKind::Value : SummaryKind::Add;
    summary.words = static_cast<std::uint32_t>((value ? kSummaryValue : kSummaryAdd).size());
    return summary;
}

std::string_view LastDecodedValue(const EngineState& state, char (&digits)[16]) {
    if (state.LastFromValueLine)
        return std::string_view(state.LastText).substr(0, state.LastTextValue);
    // The view points into digits, which must outlive it; 16 characters hold any int with its
    // sign.
    return std::string_view(
        digits, std::to_chars(digits, digits + sizeof digits, state.LastValue).ptr - digits);
}

void ApplySummaryLine(const SummaryLine& summary, std::string_view line, EngineState& state) {
    const std::string_view words = line.substr(std::min<size_t>(summary.words, line.size()));
    char digits[16];
    if (summary.kind == SummaryKind::Field) {
        if (!summary.named) return;
        const std::string_view name = line.substr(summary.nameStart, summary.nameLength);
        const std::string_view text = words.empty() ? LastDecodedValue(state, digits) : words;
        for (auto& [fieldName, fieldText] : state.Summary.Fields) {
            if (fieldName == name) {
                // A field set again keeps its place in the order and takes the new text.
                fieldText.assign(text);
                return;
            }
        }
        state.Summary.Fields.emplace_back(name, text);
        return;
    }
    std::string& text = state.Summary.Text;
    const bool wasEmpty = text.empty();
    text.append(words);
    if (summary.kind == SummaryKind::Value) {
        if (words.empty() || words.back() != '=') text.push_back(' ');
        text.append(LastDecodedValue(state, digits));
    }
    // For a first line "summaryvalue cause" and the value 5, " cause 5" becomes "cause 5". Text of
    // blanks alone is erased completely.
    if (wasEmpty) text.erase(0, text.find_first_not_of(' '));
}

}  // namespace linkscribe
