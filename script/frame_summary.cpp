#include "script/frame_summary.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <string>
#include <unordered_map>

namespace linkscribe {

namespace {

struct NamedKeyword {
    std::string_view word;
    SummaryKind kind;
    bool wordsAsWritten;  // the words keep their leading blanks
};

constexpr NamedKeyword kNamedKeywords[] = {
    {kSummaryField, SummaryKind::Field, false},
    {kSummaryFieldAdd, SummaryKind::FieldAdd, true},
    {kSummaryFieldValue, SummaryKind::FieldValue, true},
    {kRecallField, SummaryKind::Recall, false},
};

// The words behind the text, with the rule of "summaryvalue": a blank first unless the words
// end in "=", then the value just decoded. The text never begins with a blank.
void Append(std::string& text, std::string_view words, bool withValue, const EngineState& state) {
    char digits[16];
    std::string_view value;
    bool blank = false;
    if (withValue) {
        value = LastDecodedValue(state, digits);
        blank = words.empty() || words.back() != '=';
    }
    if (text.empty()) {
        words.remove_prefix(std::min(words.size(), words.find_first_not_of(' ')));
        if (words.empty()) {
            blank = false;
            value.remove_prefix(std::min(value.size(), value.find_first_not_of(' ')));
        }
    }
    text.append(words);
    if (blank) text.push_back(' ');
    text.append(value);
}

}  // namespace

SummaryLine ParseSummaryLine(std::string_view line) {
    SummaryLine summary;
    for (const NamedKeyword& keyword : kNamedKeywords) {
        if (!line.starts_with(keyword.word)) continue;
        summary.kind = keyword.kind;
        const size_t close = line.find(')', keyword.word.size());
        if (close == std::string_view::npos) return summary;
        summary.named = true;
        summary.nameStart = static_cast<std::uint32_t>(keyword.word.size());
        summary.nameLength = static_cast<std::uint32_t>(close - keyword.word.size());
        summary.field = SummaryFieldId(line.substr(summary.nameStart, summary.nameLength));
        size_t words = close + 1;
        if (!keyword.wordsAsWritten) {
            while (words < line.size() && line[words] == ' ') ++words;
        }
        summary.words = static_cast<std::uint32_t>(words);
        return summary;
    }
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

std::uint32_t SummaryFieldId(std::string_view name) {
    static std::mutex mutex;
    static std::unordered_map<std::string, std::uint32_t> ids;
    const std::lock_guard lock(mutex);
    return ids.try_emplace(std::string(name), static_cast<std::uint32_t>(ids.size())).first->second;
}

void ApplySummaryLine(const SummaryLine& summary, std::string_view line, EngineState& state) {
    const std::string_view words = line.substr(std::min<size_t>(summary.words, line.size()));
    char digits[16];
    switch (summary.kind) {
        case SummaryKind::Add:
        case SummaryKind::Value:
            if (state.Summary.KeepsText())
                Append(state.Summary.Text(), words, summary.kind == SummaryKind::Value, state);
            return;
        case SummaryKind::Field:
        case SummaryKind::FieldAdd:
        case SummaryKind::FieldValue:
        case SummaryKind::Recall:
            break;
    }
    if (!summary.named) return;
    if (summary.kind == SummaryKind::Recall) {
        const std::string* field = state.Summary.Find(summary.field);
        state.LastText.assign(field == nullptr ? std::string_view() : std::string_view(*field));
        state.LastTextValue = state.LastText.size();
        state.LastFromValueLine = true;
        return;
    }
    std::string& field =
        state.Summary.Set(summary.field, line.substr(summary.nameStart, summary.nameLength));
    if (summary.kind == SummaryKind::Field) {
        field.assign(words.empty() ? LastDecodedValue(state, digits) : words);
        return;
    }
    Append(field, words, summary.kind == SummaryKind::FieldValue, state);
}

}  // namespace linkscribe
