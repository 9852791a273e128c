/*
 * Groups call control messages into calls and hands each one to a CallSink once it is over. Take
 * first gives the frame to the link monitor, notes the problems left in found_, then routes a
 * message to the interface's events or to a call in open_. Apply updates that call's timings,
 * numbers, causes and charges; Close settles its outcome and hands it on. found_ holds one frame's
 * problems and is read again in TakeMessage, so it must stay intact until then. Finish has to
 * follow the last frame: calls still open and the interface reports reach the sink only there.
 */
#include "calls/call_overview.h"

#include <algorithm>

#include "conversion/capture_writer.h"

namespace linkscribe {

namespace {
constexpr std::string_view kSetup = "SETUP";
constexpr std::string_view kAlerting = "ALERTING";
constexpr std::string_view kConnect = "CONNECT";
constexpr std::string_view kDisconnect = "DISCONNECT";
constexpr std::string_view kRelease = "RELEASE";
constexpr std::string_view kReleaseComplete = "RELEASE COMPLETE";
constexpr std::string_view kInformation = "INFORMATION";
constexpr std::string_view kStatus = "STATUS";
constexpr std::string_view kBroadcastTei = "127";
// Microseconds in a day, 86,400,000,000: more than 32 bits hold, hence the long long product.
constexpr std::int64_t kDay = 86400LL * 1000000;
// Bounds closed_ and closedOrder_, so ended references do not pile up over a long trace.
constexpr std::size_t kClosedKept = 65536;
// Problems past this number are only counted, which bounds the record of a call that keeps
// failing.
constexpr std::size_t kMostCallProblems = 100;

// Q.850 causes the overview reads.
constexpr int kUserBusy = 17;
constexpr int kNoUserResponding = 18;         // T303, T310
constexpr int kNoAnswer = 19;                 // T301
constexpr int kNonSelectedUserClearing = 26;  // another terminal took the call
constexpr int kResponseToStatusEnquiry = 30;
constexpr int kFirstAbnormalCause = 32;  // classes 010 to 111: not the normal class
constexpr int kRecoveryOnTimerExpiry = 102;

bool IsClearing(std::string_view message) {
    return message == kDisconnect || message == kRelease || message == kReleaseComplete;
}

// The global call reference (value 0) and the dummy one (length 0) stand for no call.
bool IsInterfaceReference(std::string_view reference) {
    return reference == "0" || reference == "dummy";
}

// " from the user side", " sent", or nothing.
std::string From(Party sender) {
    const std::string side = FromSide(sender);
    return side.empty() ? side : " " + side;
}

std::string FrameText(std::int32_t frame) {
    return "frame " + std::to_string(frame);
}

// Tells an I frame's layer-3 content from another's (FNV-1a); 0 when there is none.
std::uint32_t ContentHash(const FrameFacts& frame) {
    // The message alone decides: a frame without one gets 0 whatever its other fields hold.
    if (frame.message.empty()) return 0;
    std::uint32_t hash = 2166136261u;
    for (const std::string_view part :
         {frame.message, frame.callReference, frame.flag, frame.called, frame.cause}) {
        for (const char c : part) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        // A 0xff closes each part, so the same characters divided differently hash differently:
        // parts "1" and "23" do not run together into the same input as "12" and "3".
        hash = (hash ^ 0xffu) * 16777619u;
    }
    // 0 is reserved for no content, so a real hash that comes out as 0 is moved to 1.
    return hash == 0 ? 1 : hash;
}

// Makes the lookup key of open_ and closed_. With a known originator the flag is left out, so both
// directions of a call meet under one key: flag 0 from the user and flag 1 from the network both
// name the user as originator. With an unknown originator the flag itself has to tell two equal
// references apart.
std::string Key(InterfaceId interface, std::string_view tei, std::string_view reference,
                Party originator, char flag) {
    std::string key;
    key.reserve(8 + tei.size() + reference.size());
    key.push_back(static_cast<char>(interface.card));
    key.push_back(static_cast<char>(interface.port));
    key.push_back(static_cast<char>(originator));
    key.push_back(originator == Party::kUnknown ? flag : '-');
    // The zero byte parts the two texts of varying length: without it TEI 6 with reference 41
    // would equal TEI 64 with reference 1.
    key.append(tei).push_back('\0');
    key.append(reference);
    return key;
}

// A stable sort by the first frame named; mostly only the problem added last is out of place.
void SortByFirstFrame(std::vector<Problem>& problems) {
    // A problem that names no frame counts as frame 0 and so comes before those with real frame
    // numbers.
    const auto earlier = [](const Problem& a, const Problem& b) {
        return (a.frames.empty() ? 0 : a.frames.front()) <
               (b.frames.empty() ? 0 : b.frames.front());
    };
    if (problems.size() < 2) return;
    // Points at the newest entry; the size check above guarantees there is one. If the entries
    // before it are in order, it alone is moved: first frames 3, 7, 9 and a new 7 become 3, 7, 7,
    // 9, with the new 7 behind the old.
    const auto last = problems.end() - 1;
    if (!std::is_sorted(problems.begin(), last, earlier)) {
        std::stable_sort(problems.begin(), problems.end(), earlier);
        return;
    }
    // Behind every problem that does not come after it, as the stable sort puts it.
    std::rotate(std::upper_bound(problems.begin(), last, *last, earlier), last, problems.end());
}

// Keeps the earliest problems added, up to kMostCallProblems, and counts the rest in
// problemsLeftOut so that the writers can say how many are missing.
void AddProblem(Call& call, Problem problem) {
    if (call.problems.size() < kMostCallProblems) {
        call.problems.push_back(std::move(problem));
    } else {
        ++call.problemsLeftOut;
    }
}
}  // namespace

// Turns a time of day into a clock that does not run backwards. A time smaller than the last one
// is taken as past midnight: 23:59:59 gives 86,399 s, and 00:00:01 after it gives 86,401 s.
// clockDay keeps the added day for the later frames. A text without a time leaves the clock
// untouched.
std::int64_t CallOverview::OpenCall::Clock(std::string_view time) {
    const std::optional<std::int64_t> ofDay = TimeOfDayMicroseconds(time);
    if (!ofDay) return -1;
    std::int64_t at = clockDay + *ofDay;
    if (lastClock >= 0 && at < lastClock) {
        clockDay += kDay;
        at += kDay;
    }
    lastClock = at;
    return at;
}

// The sink is kept by reference and must stay alive until Finish has returned, as Finish still
// calls it.
CallOverview::CallOverview(CallSink& sink, OverviewOptions options)
    : sink_(sink), options_(options), links_(options.allFrames) {}

bool CallOverview::TakesIn(const FrameRecord& frame) {
    return !frame.Field("tei").empty() || !frame.Field("message").empty();
}

// Creates the interface's report on first use. Only Note and TakeEvent come here, so an interface
// without events or problems gets no entry.
InterfaceReport& CallOverview::Report(InterfaceId interface) {
    InterfaceReport& report = interfaces_[interface];
    report.interface = interface;
    return report;
}

void CallOverview::Note(InterfaceId interface, Problem problem) {
    InterfaceReport& report = Report(interface);
    if (report.problems.size() < InterfaceReport::kMostNotes) {
        report.problems.push_back(std::move(problem));
    } else {
        ++report.problemsLeftOut;
    }
}

void CallOverview::FrameDecoded(const FrameRecord& record) {
    Take(ReadFrameFacts(record));
}

void CallOverview::Take(const FrameFacts& frame) {
    found_.clear();
    // The content hash goes along with the frame, and the verdict that comes back tells
    // TakeMessage whether the frame is a repeat. Problems are appended to found_, which is why it
    // is cleared first.
    const LinkVerdict verdict = links_.Take(frame, ContentHash(frame), found_);
    for (const auto& [interface, problem] : found_) {
        if (problem.kind == ProblemKind::kLinkReset) NoteLinkReset(frame, problem);
        // Passes a copy, because TakeMessage goes through found_ again to add this frame's
        // retransmissions and sequence errors to the call.
        Note(interface, problem);
    }
    // Frames without a call message end here; the link monitor has already had its look at them.
    if (frame.message.empty() || frame.callReference.empty()) return;
    if (IsInterfaceReference(frame.callReference)) {
        TakeEvent(frame);
        return;
    }
    // Without the flag there is no telling which side chose the reference, and TakeMessage reads
    // the flag's first character, so it must not be empty.
    if (frame.flag.empty()) return;
    TakeMessage(frame, verdict);
}

// Q.921 5.5.3.2 and Q.931 5.8.9: a link reset while calls are up hits each of them.
void CallOverview::NoteLinkReset(const FrameFacts& frame, const Problem& problem) {
    LinkResets& resets = resets_[{frame.interface, std::string(frame.teiText)}];
    // Numbers start at 1 and rise by one for each reset of the link, so a call can find its own
    // resets by comparing them with the count at its start.
    resets.recent.emplace_back(++resets.count, problem);
    if (resets.recent.size() > LinkResets::kRecent) resets.recent.pop_front();
}

void CallOverview::TakeLinkResets(OpenCall& open) {
    constexpr std::size_t kFramesNamed = 10;
    Call& call = open.call;
    const auto resets = resets_.find({call.interface, call.tei});
    // An unchanged count means that the link was not reset while the call was open.
    if (resets == resets_.end() || resets->second.count == open.resetsBefore) return;
    const std::uint64_t during = resets->second.count - open.resetsBefore;
    // One problem however often the link was reset while the call was up.
    Problem problem;
    const auto& recent = resets->second.recent;
    // The resets are numbered one after the other: those of the call are the last ones.
    const std::uint64_t first = recent.empty() ? 0 : recent.front().first;
    // Steps over the resets from before the call. With resets 1 to 5 kept and resetsBefore 3,
    // skipped is 3 + 1 - 1 = 3 and the walk starts at reset 4. If the oldest one kept is already
    // later than resetsBefore, nothing is skipped.
    const std::size_t skipped =
        open.resetsBefore >= first ? static_cast<std::size_t>(open.resetsBefore + 1 - first) : 0;
    for (auto each = recent.begin() + static_cast<std::ptrdiff_t>(std::min(skipped, recent.size()));
         each != recent.end() && problem.frames.size() < kFramesNamed; ++each) {
        const Problem& reset = each->second;
        // The first reset lends its kind, text and frames; later ones add only their first frame,
        // and not when it repeats the frame named last.
        if (problem.frames.empty()) {
            problem = reset;
        } else if (problem.frames.back() != reset.frames.front()) {
            problem.frames.push_back(reset.frames.front());
        }
    }
    if (problem.frames.empty()) return;
    if (call.problems.size() >= kMostCallProblems) {
        ++call.problemsLeftOut;  // counted only: no text to make
        SortByFirstFrame(call.problems);
        return;
    }
    // A single reset keeps its own text. For several, the text gives the full number but lists at
    // most the frames collected above, so 12 resets with 10 frames named end in ", ...".
    if (during > 1) {
        std::string frames;
        for (const std::int32_t frame : problem.frames)
            frames += (frames.empty() ? "" : ", ") + std::to_string(frame);
        problem.text = "link re-established while up " + std::to_string(during) +
                       " times during the call (frames " + frames +
                       (during > problem.frames.size() ? ", ...)" : ")");
    }
    AddProblem(call, std::move(problem));
    // A reset can lie before problems the call already has, so the one just added has to be moved
    // to its place by frame.
    SortByFirstFrame(call.problems);
}

// Messages on the global or dummy reference never open a call. The STATUS check stands apart from
// the event limit, so its problem is noted even when the event itself was only counted.
void CallOverview::TakeEvent(const FrameFacts& frame) {
    InterfaceReport& report = Report(frame.interface);
    if (report.events.size() < InterfaceReport::kMostNotes) {
        report.events.push_back({frame.number, std::string(frame.message),
                                 std::string(frame.teiText), std::string(frame.callReference),
                                 frame.Sender(), std::string(frame.cause)});
    } else {
        ++report.eventsLeftOut;
    }
    if (frame.message == kStatus && !frame.cause.empty() &&
        CauseValue(frame.cause) != kResponseToStatusEnquiry) {
        Note(frame.interface,
             {ProblemKind::kStatusCause,
              "STATUS on the " + std::string(frame.callReference == "0" ? "global" : "dummy") +
                  " call reference with cause " + std::string(frame.cause) + From(frame.Sender()) +
                  " (" + FrameText(frame.number) + ")",
              {frame.number}});
    }
}

// The map answers lookups and the queue remembers the age of the entries. If a key ended in frame
// 40 and again in frame 90, the queue holds both while the map holds 90; dropping the older queue
// entry then leaves the map's entry in place.
void CallOverview::RememberClosed(const std::string& key, std::int32_t frame) {
    closed_.insert_or_assign(key, frame);
    closedOrder_.emplace_back(key, frame);
    while (closedOrder_.size() > kClosedKept) {
        const auto& [oldest, when] = closedOrder_.front();
        // Only the entry this one made: the reference may have ended again since.
        if (const auto known = closed_.find(oldest);
            known != closed_.end() && known->second == when)
            closed_.erase(known);
        // Comes last, since oldest and when refer into the entry removed here.
        closedOrder_.pop_front();
    }
}

void CallOverview::TakeMessage(const FrameFacts& frame, const LinkVerdict& verdict) {
    const Party sender = frame.Sender();
    // Flag 0 marks a message from the side that chose the reference, any other flag one sent to
    // it, so the originator follows from the sender.
    const Party originator = frame.flag == "0" ? sender : OtherParty(sender);
    const char flag = frame.flag.front();
    const std::string key =
        Key(frame.interface, frame.teiText, frame.callReference, originator, flag);
    const bool setup = frame.message == kSetup;
    bool repeated = verdict.repeated;

    auto open = open_.find(key);
    if (open != open_.end() && setup && !repeated) {
        OpenCall& call = *open->second;
        // A second SETUP counts as a retry only while nothing but SETUPs was seen and the same
        // side sends it. Otherwise the reference has been taken by a new call, and the old one is
        // closed as not ended.
        if (call.onlySetups && call.setupSeen && call.setupSender == sender) {
            // No answer within T303 (Q.931 5.1.1): the same SETUP once more.
            repeated = true;
            AddProblem(
                call.call,
                {ProblemKind::kTimerExpiry,
                 "SETUP" + From(sender) + " sent again without an answer (frames " +
                     std::to_string(call.firstSetup) + ", " + std::to_string(frame.number) + ")",
                 {call.firstSetup, frame.number}});
        } else {
            Close(open, frame.number);
            // Close erased the entry and made the iterator invalid; the end value lets the code
            // below begin the new call.
            open = open_.end();
        }
    }
    if (open == open_.end()) {
        if (repeated) return;  // a frame of a call that is over, sent again: a layer-2 matter
        if (const auto closed = closed_.find(key); closed != closed_.end()) {
            if (!setup) {
                Note(
                    frame.interface,
                    {ProblemKind::kAfterReleaseComplete,
                     std::string(frame.message) + " on CR " + std::string(frame.callReference) +
                         " (TEI " + std::string(frame.teiText) + ")" + From(sender) +
                         " after the call's RELEASE COMPLETE (frames " +
                         std::to_string(closed->second) + ", " + std::to_string(frame.number) + ")",
                     {closed->second, frame.number}});
                return;
            }
            // A SETUP puts the reference to use again, so later messages on it belong to the new
            // call and are no longer reported as late.
            closed_.erase(closed);
        }
        OpenCall fresh;
        // A SETUP offered on the broadcast TEI is answered on the terminals' own TEIs: each
        // answering terminal's call begins with it.
        if (!setup && frame.teiText != kBroadcastTei) {
            const auto offered = open_.find(
                Key(frame.interface, kBroadcastTei, frame.callReference, originator, flag));
            if (offered != open_.end() && offered->second->offered) {
                // The copy brings along the SETUP's message, time and sender, so the terminal's
                // timings count from the offer. takenByTerminal is cleared because an earlier
                // terminal may have set it on the offer; setting it there keeps Close from handing
                // over the offer as a call of its own.
                fresh = *offered->second;
                fresh.takenByTerminal = false;
                offered->second->takenByTerminal = true;
            }
        }
        // Also clears the mark copied from an offer: a terminal's own call must not serve as an
        // offer to others.
        fresh.offered = setup && frame.teiText == kBroadcastTei;
        fresh.order = begun_++;
        // Resets reported with this very frame are already counted here, because Take files them
        // before the message is handled; they fall before the call.
        if (const auto resets = resets_.find({frame.interface, std::string(frame.teiText)});
            resets != resets_.end())
            fresh.resetsBefore = resets->second.count;
        Call& call = fresh.call;
        call.interface = frame.interface;
        call.tei = std::string(frame.teiText);
        call.callReference = std::string(frame.callReference);
        call.originator = originator;
        call.flag = flag;
        open = open_.emplace(key, std::make_unique<OpenCall>(std::move(fresh))).first;
    }
    OpenCall& call = *open->second;
    Apply(call, frame, repeated);
    for (const auto& [interface, problem] : found_) {
        if (problem.kind == ProblemKind::kRetransmission ||
            problem.kind == ProblemKind::kSequenceError)
            AddProblem(call.call, problem);
    }
    // A repeated RELEASE COMPLETE does not end a call. ended has to be set before Close, which
    // would otherwise add a "not ended" problem.
    if (frame.message == kReleaseComplete && !repeated) {
        call.call.ended = true;
        RememberClosed(key, frame.number);
        Close(open, 0);
    }
}

void CallOverview::Apply(OpenCall& open, const FrameFacts& frame, bool repeated) {
    Call& call = open.call;
    const Party sender = frame.Sender();
    if (call.messages.empty()) call.firstTime = std::string(frame.time);
    call.lastTime = std::string(frame.time);
    call.messages.push_back({frame.number, std::string(frame.message), sender, repeated});
    // A repeat is listed and moves lastTime, but must not touch timings, digits, causes or
    // charges: overlap digits, for one, would be appended twice.
    if (repeated) return;

    const std::string_view message = frame.message;
    const std::int64_t at = open.Clock(frame.time);
    // The coarsest time text sets the precision: one time with 3 fraction digits among others with
    // 6 limits the call's timings to 3.
    if (at >= 0) open.digits = std::min(open.digits, FractionDigits(frame.time));
    auto since = [](std::int64_t from, std::int64_t to) {
        return from < 0 || to < 0 ? -1 : to - from;
    };
    if (message != kSetup) open.onlySetups = false;
    // Later SETUPs do not move the start, so timings run from the first one. The response is the
    // first message from the other side after it, whatever its name.
    if (message == kSetup && !open.setupSeen) {
        open.setupSeen = true;
        open.setupAt = at;
        open.setupSender = sender;
        open.firstSetup = frame.number;
    } else if (open.setupSeen && !open.responded && sender != open.setupSender) {
        open.responded = true;
        call.timings.response = since(open.setupAt, at);
    }
    if (message == kAlerting && call.timings.alerting < 0)
        call.timings.alerting = since(open.setupAt, at);
    if (message == kConnect && !open.answered) {
        open.answered = true;
        open.connectAt = at;
        call.timings.answer = since(open.setupAt, at);
    }
    // The first clearing message stops the duration: CONNECT at 10 s, DISCONNECT at 70 s and
    // RELEASE COMPLETE at 71 s give 60 s. An unanswered call has no duration.
    if (IsClearing(message) && !open.clearingSeen) {
        open.clearingSeen = true;
        open.clearingSender = sender;
        if (open.answered) call.timings.duration = since(open.connectAt, at);
    }

    if (call.calling.empty()) call.calling = std::string(frame.calling);
    // The called number from the calling side: SETUP, then overlap digits in INFORMATION.
    const bool fromCaller = sender == call.originator || sender == Party::kUnknown;
    // A first number is taken from whichever message has it, and after that only INFORMATION adds
    // to it: "30" in SETUP, then "1" and "2", give "3012".
    if (fromCaller && (call.called.empty() || message == kInformation))
        call.called.append(frame.called);
    if (call.connected.empty()) call.connected = std::string(frame.connected);

    if (!frame.cause.empty()) {
        CallCause cause{std::string(frame.cause), std::string(frame.causeLocation),
                        std::string(message), frame.number, sender};
        // Read before the cause is moved away below; the texts made by said need the cause intact
        // as well.
        const int value = cause.Value();
        const auto said = [&] {
            return "cause " + cause.cause + " in " + cause.message + From(sender) + " (" +
                   FrameText(frame.number) + ")";
        };
        // One cause yields at most one problem, so the order matters: 102 is also above
        // kFirstAbnormalCause, but is reported as a timer expiry.
        if (message == kStatus && value != kResponseToStatusEnquiry) {
            AddProblem(call, {ProblemKind::kStatusCause,
                              "STATUS with cause " + cause.cause + From(sender) + " (" +
                                  FrameText(frame.number) + ")",
                              {frame.number}});
        } else if (value == kNoUserResponding || value == kNoAnswer ||
                   value == kRecoveryOnTimerExpiry) {
            AddProblem(call,
                       {ProblemKind::kTimerExpiry, "timer expiry: " + said(), {frame.number}});
        } else if (IsClearing(message) && value >= kFirstAbnormalCause) {
            AddProblem(
                call,
                {ProblemKind::kAbnormalClearing, "abnormal clearing: " + said(), {frame.number}});
        }
        // The first cause in a clearing message is the call's cause, which Close reads for the
        // outcome. Later ones, and those in other messages, go to otherCauses.
        if (IsClearing(message) && !call.cause) {
            call.cause = std::move(cause);
        } else {
            call.otherCauses.push_back(std::move(cause));
        }
    }

    if (!frame.charging.empty()) {
        // Scripts that name no kind write the kind as the text and the units apart.
        const bool named = !frame.chargingKind.empty();
        Charge charge;
        charge.text = std::string(frame.charging);
        // Without a named kind the first five characters serve, so a text starting with "AOC-D"
        // gives the kind "AOC-D"; other texts leave the kind empty.
        charge.kind = named ? std::string(frame.chargingKind)
                      : frame.charging.starts_with("AOC-")
                          ? std::string(frame.charging.substr(0, 5))
                          : std::string();
        charge.units = std::string(frame.chargingUnits);
        if (named) {
            charge.amount = std::string(frame.chargingAmount);
            charge.currency = std::string(frame.chargingCurrency);
        } else if (!charge.units.empty()) {
            charge.text += " " + charge.units + " units";
        }
        charge.state = std::string(frame.chargingState);
        charge.frame = frame.number;
        if (charge.kind == "AOC-S") {
            call.tariff = charge.text;
        } else if (charge.kind == "AOC-E" || call.charge.kind != "AOC-E") {
            // After AOC-D, AOC-E and another AOC-D the AOC-E charge remains, while a second AOC-E
            // replaces the first.
            call.charge = std::move(charge);  // the final charge stands; a running one until then
        }
    }
}

void CallOverview::Close(Open open, std::int32_t takenBy) {
    // Taking ownership first keeps the call alive once its table entry is erased; the caller's
    // iterator is invalid from here on.
    const std::unique_ptr<OpenCall> taken = std::move(open->second);
    open_.erase(open);
    OpenCall& closing = *taken;
    if (closing.takenByTerminal) return;  // shown with the calls of the terminals that answered
    // Runs before the "not ended" problem is added, so that one, which names the last message,
    // stays behind the sorted problems.
    TakeLinkResets(closing);
    Call& call = closing.call;
    // An answer outweighs whatever cause came later. For the rest, busy and answered elsewhere go
    // by the cause, then come calls whose SETUP was not seen, and last the clearing side decides:
    // the originator abandons, the other side rejects. With neither answer nor clearing the
    // outcome keeps its initial value.
    if (closing.answered) {
        call.outcome = CallOutcome::kAnswered;
    } else if (closing.clearingSeen) {
        const int cause = call.cause ? call.cause->Value() : -1;
        if (cause == kUserBusy) {
            call.outcome = CallOutcome::kBusy;
        } else if (cause == kNonSelectedUserClearing) {
            call.outcome = CallOutcome::kAnsweredElsewhere;
        } else if (!closing.setupSeen) {
            call.outcome = CallOutcome::kCleared;
        } else if (closing.clearingSender != Party::kUnknown &&
                   closing.clearingSender == call.originator) {
            call.outcome = CallOutcome::kAbandoned;
        } else {
            call.outcome = CallOutcome::kRejected;
        }
    }
    call.timings.digits = closing.lastClock >= 0 ? closing.digits : 0;
    if (!call.ended) {
        // There is a last message to read, because TakeMessage applies one to each call it opens.
        const std::int32_t last = call.messages.back().frame;
        AddProblem(
            call,
            {ProblemKind::kNotEnded,
             takenBy > 0 ? "not ended: the SETUP of " + FrameText(takenBy) +
                               " took its call reference after frame " + std::to_string(last)
                         : "not ended: no RELEASE COMPLETE after frame " + std::to_string(last),
             {last}});
    }
    // Numbers follow the order in which calls are handed over, not the order in which they began.
    call.number = ++written_;
    sink_.CallHandedOver(std::move(call));
}

void CallOverview::Finish() {
    // Collected up front because Close erases from open_; erasing one entry of an unordered_map
    // leaves iterators to the others valid. The sort then restores the order of beginning, which
    // the table does not keep.
    std::vector<Open> left;
    left.reserve(open_.size());
    for (auto open = open_.begin(); open != open_.end(); ++open) left.push_back(open);
    std::sort(left.begin(), left.end(),
              [](const Open& a, const Open& b) { return a->second->order < b->second->order; });
    for (const Open& open : left) Close(open, 0);
    // Drops the last frame's problems, which Take has noted already, before the link monitor adds
    // its closing ones.
    found_.clear();
    links_.Finish(found_);
    for (auto& [interface, problem] : found_) Note(interface, std::move(problem));
    for (const auto& [interface, report] : interfaces_) {
        if (!report.Empty()) sink_.InterfaceWritten(report);
    }
    interfaces_.clear();
}

}  // namespace linkscribe
