/*
 * Sorts call control frames into calls and prints them. FrameDecoded builds a key for each usable
 * frame, finds or begins the call that is open under it, and adds what the frame tells. open_
 * holds indexes into calls_, which stay valid as the vector grows; closing a key leaves its call
 * in calls_ for WriteCallOverview. Frames must come in trace order, since times, digits and the
 * reuse of references depend on it.
 */
#include "calls/call_overview.h"

namespace linkscribe {

namespace {
constexpr std::string_view kSetup = "SETUP";
constexpr std::string_view kReleaseComplete = "RELEASE COMPLETE";
constexpr std::string_view kInformation = "INFORMATION";
constexpr std::string_view kBroadcastTei = "127";

// Who chose the call reference: flag 0 is set by that side. Told as user or network side
// where the scripts found the frame's side, else as the trace's send or receive side.
std::string Originator(const FrameRecord& frame, std::string_view flag) {
    // Both directions of a call must give the same name. A user->network frame with flag 0 gives
    // "user", and so does the network->user answer with flag 1.
    const bool fromOriginator = flag == "0";
    const std::string_view side = frame.Side();
    if (side == "user->network" || side == "network->user")
        return (side == "user->network") == fromOriginator ? "user" : "network";
    if (frame.directionWord == "send" || frame.directionWord == "receive")
        return (frame.directionWord == "send") == fromOriginator ? "send" : "receive";
    return "flag " + std::string(flag);
}
}  // namespace

// Multiplying between the parts makes their order count, so swapped texts normally hash
// differently.
size_t CallOverview::KeyHash::operator()(const Key& key) const {
    const std::hash<std::string> hash;
    return (hash(std::get<0>(key)) * 1000003 ^ hash(std::get<1>(key))) * 1000003 ^
           hash(std::get<2>(key));
}

void CallOverview::FrameDecoded(const FrameRecord& frame) {
    const CallFields fields = CallFieldsOf(frame);
    if (!fields.Complete()) return;
    const auto [message, reference, flag] = fields;
    const Key key{std::string(frame.Field("tei")), std::string(reference), Originator(frame, flag)};

    auto open = open_.find(key);
    if (open != open_.end() && message == kSetup) {
        open_.erase(open);  // the reference is reused: a new call
        open = open_.end();
    }
    if (open == open_.end()) {
        Call call;
        // A SETUP offered on the broadcast TEI is answered on the terminals' own TEIs: each
        // answering terminal's call begins with it.
        const auto offered =
            open_.find({std::string(kBroadcastTei), std::get<1>(key), std::get<2>(key)});
        // The copy brings the offer's times, messages and numbers along. The offer stays open, so
        // further terminals can copy it too.
        if (message != kSetup && std::get<0>(key) != kBroadcastTei && offered != open_.end()) {
            Call& broadcast = calls_[offered->second];
            call = broadcast;
            // The first answer marks the offer as answered, so a second terminal's copy would
            // carry the mark and be left out of the text.
            call.answered = false;
            broadcast.answered = true;
        } else {
            call.firstTime = std::string(frame.timeText);
        }
        call.tei = std::get<0>(key);
        call.callReference = std::get<1>(key);
        call.originator = std::get<2>(key);
        // The index is taken before push_back and so names the entry about to be added.
        open = open_.emplace(key, calls_.size()).first;
        calls_.push_back(std::move(call));
    }
    Call& call = calls_[open->second];
    call.lastTime = std::string(frame.timeText);
    call.frames.push_back(frame.number);
    call.messages.emplace_back(message);
    if (call.calling.empty()) call.calling = std::string(frame.Field("calling"));
    // Overlap sending: INFORMATION messages bring further digits of the called number.
    const std::string_view called = frame.Field("called");
    // "12" in the SETUP and "3" in an INFORMATION give "123"; a repeat in another message is
    // ignored.
    if (call.called.empty() || message == kInformation) call.called.append(called);
    if (call.connected.empty()) call.connected = std::string(frame.Field("connected"));
    // Unlike the numbers above, a later cause replaces an earlier one, and a frame without one
    // leaves it alone.
    if (const std::string_view cause = frame.Field("cause"); !cause.empty())
        call.cause = std::string(cause);
    if (const std::string_view charging = frame.Field("charging"); !charging.empty()) {
        call.charging = std::string(charging);
        const std::string_view units = frame.Field("charging units");
        if (!units.empty()) call.charging.append(" ").append(units).append(" units");
        const std::string_view amount = frame.Field("charging amount");
        if (!amount.empty()) call.charging.append(" amount ").append(amount);
        const std::string_view currency = frame.Field("charging currency");
        if (!currency.empty()) call.charging.append(" ").append(currency);
    }
    if (message == kReleaseComplete) {
        call.ended = true;
        // Later frames with this key begin a new call.
        open_.erase(open);
    }
}

void WriteCallOverview(const std::vector<Call>& calls, TextFileWriter& output) {
    int number = 0;
    for (const Call& call : calls) {
        // Skipped before the number is raised, so the printed calls are numbered without gaps.
        if (call.answered) continue;  // shown with the calls of the terminals that answered
        std::string head = "call " + std::to_string(++number);
        if (!call.tei.empty()) head += "  TEI " + call.tei;
        head += "  CR " + call.callReference;
        head += call.originator.starts_with("flag")
                    ? "  " + call.originator
                    : "  chosen by the " + call.originator + " side";
        if (!call.ended) head += "  (not ended)";
        output.WriteLine(head);
        std::string times = "  time";
        if (!call.firstTime.empty()) times += " " + call.firstTime;
        if (call.lastTime != call.firstTime) times += " to " + call.lastTime;
        // The bare "  time" is 6 characters long, so the line is written only if a time was added.
        // Equal first and last times are shown once.
        if (times.size() > 6) output.WriteLine(times);
        if (!call.calling.empty()) output.WriteLine("  calling " + call.calling);
        if (!call.called.empty()) output.WriteLine("  called " + call.called);
        if (!call.connected.empty()) output.WriteLine("  connected " + call.connected);
        std::string messages = "  messages";
        for (size_t m = 0; m < call.messages.size(); ++m) {
            // FrameDecoded adds to messages and frames together, so one index fits both: "SETUP
            // (12), RELEASE COMPLETE (15)".
            messages += (m == 0 ? " " : ", ") + call.messages[m] + " (" +
                        std::to_string(call.frames[m]) + ")";
        }
        output.WriteLine(messages);
        if (!call.cause.empty()) output.WriteLine("  cause " + call.cause);
        if (!call.charging.empty()) output.WriteLine("  charging " + call.charging);
        output.WriteLineEnd();
    }
}

}  // namespace linkscribe
