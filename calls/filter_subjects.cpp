/*
 * Presents rows of the frame table, calls and interfaces to the display filter as text and as
 * values looked up by field name. A filter term calls AnyValue with its test, and the subject
 * answers true as soon as one value that is not empty passes. MatchFrameRows runs a whole filter
 * over the rows of a table, in parts that may go to several threads. The subjects hold references
 * to what they describe, so the tables, calls and reports must outlive them.
 */
#include "calls/filter_subjects.h"

#include <algorithm>

namespace linkscribe {

namespace {
// An empty value means that the field is absent. It is kept from the test because cause:* leaves
// an empty prefix, which would accept it.
bool Passes(std::string_view value, const ValueTest& test) {
    return !value.empty() && test.Passes(value);
}

bool AnyProblemKind(const std::vector<Problem>& problems, const ValueTest& test) {
    return std::any_of(problems.begin(), problems.end(), [&](const Problem& problem) {
        return Passes(ProblemKindName(problem.kind), test);
    });
}

void AppendProblems(std::string& text, const std::vector<Problem>& problems) {
    for (const Problem& problem : problems) text.append(" ").append(problem.text);
}
}  // namespace

// byFrame is indexed by frame number and the result by row. A row whose number is negative or
// beyond byFrame keeps an empty set.
std::vector<ProblemKindSet> RowProblemKinds(const FrameTable& table,
                                            const std::vector<ProblemKindSet>& byFrame) {
    std::vector<ProblemKindSet> kinds(table.Size());
    for (std::size_t row = 0; row < kinds.size(); ++row) {
        const std::int32_t frame = table.Number(row);
        if (frame >= 0 && static_cast<std::size_t>(frame) < byFrame.size())
            kinds[row] = byFrame[static_cast<std::size_t>(frame)];
    }
    return kinds;
}

std::string_view FrameRowSubject::FrameType() const {
    const std::string_view summary = Text();
    // With no blank, find gives npos and the whole summary is the type.
    return summary.substr(0, summary.find(' '));
}

bool FrameRowSubject::AnyValue(std::string_view field, const ValueTest& test) const {
    std::string_view value;
    if (field == "time") {
        value = table_.Text(row_, FrameColumn::kTime, value_);
    } else if (field == "dir") {
        value = table_.Text(row_, FrameColumn::kDirection, value_);
    } else if (field == "tei") {
        // FrameFieldTable does not keep the TEI or the call reference, so both have to come from
        // the table's columns.
        value = table_.Text(row_, FrameColumn::kTei, value_);
    } else if (field == "call reference") {
        value = table_.Text(row_, FrameColumn::kCallReference, value_);
    } else if (field == "type") {
        value = FrameType();
    } else if (field == "problem") {
        const ProblemKindSet kinds =
            problems_ != nullptr && row_ < problems_->size() ? (*problems_)[row_] : 0;
        // A row can carry several kinds, one bit each, and every kind set is tested by its name
        // until one passes.
        for (int kind = 0; kind < kProblemKinds; ++kind) {
            if ((kinds & KindBit(static_cast<ProblemKind>(kind))) != 0 &&
                Passes(ProblemKindName(static_cast<ProblemKind>(kind)), test))
                return true;
        }
        return false;
    } else {
        value = fields_.Field(row_, field, value_);
    }
    return Passes(value, test);
}

// Results are appended, so matches lines up with the rows only if it holds first entries on entry.
// A first at or past the table's end adds nothing.
void MatchFrameRows(const DisplayFilter& filter, const FrameTable& table,
                    const FrameFieldTable& fields, const std::vector<ProblemKindSet>* problems,
                    std::size_t first, std::vector<bool>& matches, RowThreads threads) {
    const std::size_t rows = table.Size() > first ? table.Size() - first : 0;
    // A byte a row, so that the parts write apart from each other.
    std::vector<char> passed(rows);
    InParts(rows, ThreadsFor(rows, threads), [&](std::size_t begin, std::size_t end, unsigned) {
        // Each part needs a subject of its own, as reading a row changes the subject's row and its
        // text buffers.
        FrameRowSubject subject(table, fields, problems);
        for (std::size_t i = begin; i < end; ++i) {
            subject.SetRow(first + i);
            passed[i] = filter.Matches(subject) ? 1 : 0;
        }
    });
    // vector<bool> packs several rows into a byte, so it is filled here, after the parts, and not
    // from within them.
    matches.reserve(matches.size() + rows);
    for (const char each : passed) matches.push_back(each != 0);
}

// The text is put together once and kept, so a later change to the call does not show in it. The
// blank after each part keeps a word from matching across a join: numbers ending in 12 and
// beginning with 34 do not hold 1234.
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
    text_.append(call.charge.text).append(" ").append(call.tariff).append(" ");
    text_.append(OutcomeName(call.outcome));
    AppendProblems(text_, call.problems);
    return text_;
}

// Each term searches the messages and causes by itself, so two terms may be met by two different
// messages of the same call.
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
    if (field == "outcome") return Passes(OutcomeName(call_.outcome), test);
    if (field == "problem") return AnyProblemKind(call_.problems, test);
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
    // A field that calls do not have matches nothing, so its negated term holds for every call.
    return false;
}

// The text takes in only messages, causes and problem texts; a TEI or call reference is found by
// its field, not by a free word.
InterfaceSubject::InterfaceSubject(const InterfaceReport& report) : report_(report) {
    for (const InterfaceEvent& event : report.events) {
        text_.append(event.message).append(" ").append(event.cause).append(" ");
    }
    AppendProblems(text_, report.problems);
}

bool InterfaceSubject::AnyValue(std::string_view field, const ValueTest& test) const {
    if (field == "problem") return AnyProblemKind(report_.problems, test);
    // Takes a pointer to a member, so that one search over the events serves all four fields.
    const auto anyEvent = [&](std::string InterfaceEvent::*part) {
        return std::any_of(report_.events.begin(), report_.events.end(),
                           [&](const InterfaceEvent& event) { return Passes(event.*part, test); });
    };
    if (field == "message") return anyEvent(&InterfaceEvent::message);
    if (field == "tei") return anyEvent(&InterfaceEvent::tei);
    if (field == "call reference") return anyEvent(&InterfaceEvent::callReference);
    if (field == "cause") return anyEvent(&InterfaceEvent::cause);
    return false;
}

}  // namespace linkscribe
