#include "calls/filter_subjects.h"

#include <algorithm>

namespace linkscribe {

namespace {
bool Passes(std::string_view value, const ValueTest& test) {
    return !value.empty() && test.Passes(value);
}

}  // namespace

std::string_view FrameRowSubject::FrameType() const {
    const std::string_view summary = Text();
    return summary.substr(0, summary.find(' '));
}

bool FrameRowSubject::AnyValue(std::string_view field, const ValueTest& test) const {
    std::string_view value;
    if (field == "time") {
        value = table_.Text(row_, FrameColumn::kTime);
    } else if (field == "dir") {
        value = table_.Text(row_, FrameColumn::kDirection);
    } else if (field == "tei") {
        value = table_.Text(row_, FrameColumn::kTei);
    } else if (field == "call reference") {
        value = table_.Text(row_, FrameColumn::kCallReference);
    } else if (field == "type") {
        value = FrameType();
    } else {
        value = fields_.Field(row_, field);
    }
    return Passes(value, test);
}

void MatchFrameRows(const DisplayFilter& filter, const FrameTable& table,
                    const FrameFieldTable& fields, std::size_t first, std::vector<bool>& matches) {
    FrameRowSubject subject(table, fields);
    for (std::size_t row = first; row < table.Size(); ++row) {
        subject.SetRow(row);
        matches.push_back(filter.Matches(subject));
    }
}

std::string_view CallSubject::Text() const {
    if (textMade_) return text_;
    textMade_ = true;
    const Call& call = call_;
    for (const std::string* part : {&call.calling, &call.called, &call.connected}) {
        text_.append(*part).append(" ");
    }
    for (const CallMessage& message : call.messages) text_.append(message.message).append(" ");
    if (call.cause) text_.append(call.cause->cause).append(" ");
    for (const CallCause& cause : call.otherCauses) text_.append(cause.cause).append(" ");
    text_.append(call.charge.text).append(" ").append(call.tariff);
    return text_;
}

bool CallSubject::AnyValue(std::string_view field, const ValueTest& test) const {
    if (field == "message") {
        return std::any_of(
            call_.messages.begin(), call_.messages.end(),
            [&](const CallMessage& message) { return Passes(message.message, test); });
    }
    if (field == "cause") {
        return (call_.cause && Passes(call_.cause->cause, test)) ||
               std::any_of(call_.otherCauses.begin(), call_.otherCauses.end(),
                           [&](const CallCause& cause) { return Passes(cause.cause, test); });
    }
    if (field == "time") return Passes(call_.firstTime, test) || Passes(call_.lastTime, test);
    if (field == "charging") return Passes(call_.charge.text, test) || Passes(call_.tariff, test);
    const std::pair<std::string_view, const std::string*> facts[] = {
        {"tei", &call_.tei},
        {"call reference", &call_.callReference},
        {"calling", &call_.calling},
        {"called", &call_.called},
        {"connected", &call_.connected},
    };
    for (const auto& [name, value] : facts) {
        if (name == field) return Passes(*value, test);
    }
    return false;
}

}  // namespace linkscribe
