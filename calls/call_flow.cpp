/*
 * Builds the message chart of one call by looking up each of its messages in the frame table and
 * the field table. BuildCallFlow makes the title, then one entry per message with its time and
 * field values, and notes two readings of the direction. Only when all messages are read does it
 * choose one reading for the whole flow. MarkProblems runs last, since it searches the finished
 * list by frame number.
 */
#include "calls/call_flow.h"

#include <algorithm>
#include <string_view>

#include "calls/frame_list.h"

namespace linkscribe {

namespace {

// Empty values add nothing, not even their label; two spaces part the pairs, as in "from 123  to
// 456".
void AppendValue(std::string& values, std::string_view label, std::string_view value) {
    if (value.empty()) return;
    if (!values.empty()) values.append("  ");
    values.append(label).append(" ").append(value);
}

// As the overview tells the charging: the information, then units, amount and currency.
std::string Charging(const FrameFieldTable& fields, std::size_t row) {
    std::string charging(fields.Field(row, "charging"));
    // Without the charging information itself, units, amount and currency are not shown either.
    if (charging.empty()) return charging;
    const std::string_view units = fields.Field(row, "charging units");
    if (!units.empty()) charging.append(" ").append(units).append(" units");
    const std::string_view amount = fields.Field(row, "charging amount");
    if (!amount.empty()) charging.append(" amount ").append(amount);
    const std::string_view currency = fields.Field(row, "charging currency");
    if (!currency.empty()) charging.append(" ").append(currency);
    return charging;
}

std::string Title(const Call& call, bool namedInterface) {
    std::string title = "Call " + std::to_string(call.number);
    if (namedInterface) title += "  " + InterfaceName(call.interface);
    if (!call.tei.empty()) title += "  TEI " + call.tei;
    title += "  CR " + call.callReference;
    if (call.originator != Party::kUnknown) {
        title += " (" + std::string(PartyName(call.originator)) + " side)";
    }
    if (!call.ended) title += "  not ended";
    return title;
}

// Marks the messages each problem names; one that names none of them marks the last message
// before its first frame (the first message when none is before it).
void MarkProblems(const std::vector<Problem>& problems, std::vector<CallFlowMessage>& messages) {
    // The fallback below always marks some message, so it needs at least one.
    if (messages.empty()) return;
    const auto mark = [](CallFlowMessage& message, const Problem& problem) {
        // A message can carry several problems; their texts are put on separate lines.
        if (message.problem) message.problemText.append("\n");
        message.problem = true;
        message.problemText.append(problem.text);
    };
    const auto byFrame = [](const CallFlowMessage& message, std::int32_t frame) {
        return message.frame < frame;
    };
    for (const Problem& problem : problems) {
        bool named = false;
        for (const std::int32_t frame : problem.frames) {
            // The binary search relies on the messages being in ascending frame order, which they
            // take over from call.messages.
            const auto at = std::lower_bound(messages.begin(), messages.end(), frame, byFrame);
            if (at == messages.end() || at->frame != frame) continue;
            mark(*at, problem);
            named = true;
        }
        // A problem without frames has no place in the flow and marks nothing.
        if (named || problem.frames.empty()) continue;
        auto at =
            std::lower_bound(messages.begin(), messages.end(), problem.frames.front(), byFrame);
        // With messages at frames 10, 20 and 30, a problem at 25 marks 20, one at 40 marks 30, and
        // one at 5 marks 10.
        mark(at == messages.begin() ? *at : *(at - 1), problem);
    }
}

}  // namespace

CallFlow BuildCallFlow(const Call& call, const FrameTable& table, const FrameFieldTable& fields,
                       bool namedInterface) {
    CallFlow flow;
    flow.title = Title(call, namedInterface);
    struct Direction {
        bool known = false;
        FlowSide from = FlowSide::kUser;
        FlowSide byWord = FlowSide::kUser;
    };
    std::vector<Direction> directions;
    for (const CallMessage& each : call.messages) {
        const std::size_t row = table.RowOfNumber(each.frame);
        // A message whose frame has no row in the table is left out of both lists, so directions
        // and flow.messages keep matching indexes.
        if (row >= table.Size()) continue;
        CallFlowMessage message;
        message.frame = each.frame;
        message.time = std::string(table.Text(row, FrameColumn::kTime));
        message.name = each.message;
        AppendValue(message.values, "from", fields.Field(row, "calling"));
        AppendValue(message.values, "to", fields.Field(row, "called"));
        AppendValue(message.values, "connected", fields.Field(row, "connected"));
        AppendValue(message.values, "cause", fields.Field(row, "cause"));
        AppendValue(message.values, "charging", Charging(fields, row));
        const std::string_view direction = table.Text(row, FrameColumn::kDirection);
        Direction side;
        if (direction.find("user->network") != std::string_view::npos) {
            side = {true, FlowSide::kUser};
        } else if (direction.find("network->user") != std::string_view::npos) {
            side = {true, FlowSide::kNetwork};
        }
        // Set after the branches above, because their assignments replace the whole struct. Any
        // text that does not start with "receive" counts as the user side.
        side.byWord = direction.starts_with("receive") ? FlowSide::kNetwork : FlowSide::kUser;
        // A single message without a known direction turns this false for good.
        flow.sidesKnown = flow.sidesKnown && side.known;
        directions.push_back(side);
        flow.messages.push_back(std::move(message));
    }
    // A second pass, because sidesKnown is settled only after the last message; one flow thus
    // never mixes the two readings.
    for (std::size_t m = 0; m < flow.messages.size(); ++m) {
        flow.messages[m].from = flow.sidesKnown ? directions[m].from : directions[m].byWord;
    }
    MarkProblems(call.problems, flow.messages);
    return flow;
}

}  // namespace linkscribe
