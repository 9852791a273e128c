#include "calls/filter_subjects.h"

namespace linkscribe {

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
    return !value.empty() && test.Passes(value);
}

void MatchFrameRows(const DisplayFilter& filter, const FrameTable& table,
                    const FrameFieldTable& fields, std::size_t first, std::vector<bool>& matches) {
    FrameRowSubject subject(table, fields);
    for (std::size_t row = first; row < table.Size(); ++row) {
        subject.SetRow(row);
        matches.push_back(filter.Matches(subject));
    }
}

CallSubject::CallSubject(const Call& call) : call_(call) {
    for (const std::string* part : {&call.calling, &call.called, &call.connected}) {
        text_.append(*part).append(" ");
    }
    for (const std::string& message : call.messages) text_.append(message).append(" ");
    text_.append(call.cause).append(" ").append(call.charging);
}

bool CallSubject::AnyValue(std::string_view field, const ValueTest& test) const {
    const auto passes = [&](std::string_view value) {
        return !value.empty() && test.Passes(value);
    };
    if (field == "message") {
        for (const std::string& message : call_.messages) {
            if (passes(message)) return true;
        }
        return false;
    }
    if (field == "time") return passes(call_.firstTime) || passes(call_.lastTime);
    const std::pair<std::string_view, const std::string*> facts[] = {
        {"tei", &call_.tei},
        {"call reference", &call_.callReference},
        {"calling", &call_.calling},
        {"called", &call_.called},
        {"connected", &call_.connected},
        {"cause", &call_.cause},
        {"charging", &call_.charging},
    };
    for (const auto& [name, value] : facts) {
        if (name == field) return passes(*value);
    }
    return false;
}

}  // namespace linkscribe
