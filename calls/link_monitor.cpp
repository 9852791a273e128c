/*
 * Checks the layer-2 traffic of a trace frame by frame and turns what goes wrong into problems,
 * each with a text and the numbers of the frames concerned. Take expects the frames in trace
 * order: it learns the sides, handles TEI management, then finds the link and moves its state,
 * handing N(S) and N(R) to the two sequence checks. Both checks share the link's pair of Side
 * records, one for what each side sent. A removed or newly assigned TEI drops its links, so the
 * next frame there starts from unknown numbers. Finish comes last, for the busy conditions still
 * open.
 */
#include "calls/link_monitor.h"

namespace linkscribe {

namespace {
constexpr int kSapiTeiManagement = 63;
// Stands for all TEIs in a TEI message and for no single link, so Take opens no link under it.
constexpr int kGroupTei = 127;

std::string FrameText(std::int32_t frame) {
    return "frame " + std::to_string(frame);
}

std::string FramesText(std::int32_t first, std::int32_t second) {
    return "frames " + std::to_string(first) + ", " + std::to_string(second);
}

// How far to is ahead of from, modulo 128.
int Ahead(int from, int to) {
    // The % of C++ keeps the sign of the dividend, so 128 is added before the second one: from 126
    // to 2 gives -124, then 4.
    return ((to - from) % 128 + 128) % 128;
}

Problem Made(ProblemKind kind, std::string text, std::vector<std::int32_t> frames) {
    return {kind, std::move(text), std::move(frames)};
}
}  // namespace

// The direction word is asked first, so a frame that has both is numbered by direction: a sent
// frame is 0 even when it comes from the network side.
int LinkMonitor::SideIndex(const FrameFacts& frame) {
    if (frame.direction != Party::kUnknown) return frame.direction == Party::kSend ? 0 : 1;
    if (frame.side != Party::kUnknown) return frame.side == Party::kUser ? 0 : 1;
    return -1;
}

// Only a frame that shows both words can tie a direction to a side; a later such frame overwrites
// the tie.
void LinkMonitor::Learn(const FrameFacts& frame) {
    if (frame.direction == Party::kUnknown || frame.side == Party::kUnknown) return;
    sideOfDirection_[frame.direction == Party::kSend ? 0 : 1] = frame.side;
}

// Index 0 means the user side only while no direction word was seen. After that it means sent, and
// is named by the side learned for that direction, or by the direction itself while none is known.
std::string LinkMonitor::FromIndex(int side) const {
    if (side < 0) return {};
    if (!sawDirections_) return FromSide(side == 0 ? Party::kUser : Party::kNetwork);
    const Party known = sideOfDirection_[side];
    return FromSide(known != Party::kUnknown ? known : side == 0 ? Party::kSend : Party::kReceive);
}

std::string LinkMonitor::From(const FrameFacts& frame) const {
    return frame.side != Party::kUnknown ? FromSide(frame.side) : FromIndex(SideIndex(frame));
}

void LinkMonitor::ForgetLinks(InterfaceId interface, int tei) {
    for (auto link = links_.begin(); link != links_.end();) {
        const auto& [where, linkTei, sapi] = link->first;
        // The test reads linkTei before erase destroys the node it refers to. Since erase hands
        // back the next link, the loop head must not step again.
        link = where == interface && (tei == kGroupTei || linkTei == tei) ? links_.erase(link)
                                                                          : std::next(link);
    }
}

void LinkMonitor::EndBusy(Link& link, int side, std::int32_t frame,
                          std::vector<Problem>& found) const {
    Side& busy = link.sides[side];
    // A side that is not busy is left alone, so callers need not ask first.
    if (busy.busyFrom == 0) return;
    found.push_back(Made(ProblemKind::kReceiverNotReady,
                         "receiver not ready " + FromIndex(side) + ", frames " +
                             std::to_string(busy.busyFrom) + " to " + std::to_string(frame),
                         {busy.busyFrom, frame}));
    // Cleared so that neither a later frame nor Finish reports the same condition again.
    busy.busyFrom = 0;
}

// N(S) of an I frame against V(S) and V(A) of its sender (Q.921 5.6.2, 5.6.7).
void LinkMonitor::TakeSendNumber(Link& link, int side, const FrameFacts& frame,
                                 std::uint32_t content, LinkVerdict& verdict,
                                 std::vector<Problem>& found) {
    Side& sender = link.sides[side];
    const int ns = frame.ns;
    // While V(S) is unknown the first N(S) is taken as it comes, since a trace may begin in the
    // middle of a link.
    if (sender.sendState >= 0 && ns != sender.sendState) {
        // Sent and not yet acknowledged: V(A) <= N(S) < V(S); while V(A) is unknown, the
        // frame sent last.
        const int oldest = sender.acknowledged >= 0 ? sender.acknowledged
                                                    : (sender.sendState + kModulus - 1) % kModulus;
        // With V(A)=5 and V(S)=8, N(S)=6 is 1 ahead of V(A) and V(S) is 3 ahead, so 6 is
        // outstanding; N(S)=4 is 127 ahead and is not. Distances, unlike plain comparisons, also
        // hold across the wrap from 127 to 0.
        const bool outstanding = Ahead(oldest, ns) < Ahead(oldest, sender.sendState);
        const std::uint32_t before = sender.contentOf[static_cast<std::size_t>(ns)];
        const std::int32_t earlier = sender.frameOf[static_cast<std::size_t>(ns)];
        // A hash of 0 on either side cannot disprove a repeat, so the number alone decides. Two
        // known hashes that differ mean another frame under the same number.
        if (outstanding && earlier != 0 && (content == 0 || before == 0 || content == before)) {
            verdict.repeated = true;
            found.push_back(Made(ProblemKind::kRetransmission,
                                 "I frame N(S)=" + std::to_string(ns) + " " + From(frame) +
                                     " sent again (" + FramesText(earlier, frame.number) + ")",
                                 {earlier, frame.number}));
            // V(S) stays where it is: when 6 is sent again with V(A)=5 and V(S)=8, a following 7
            // counts as a repeat too and 8 is still the next one due.
            return;
        }
        if (checkSequence_) {
            found.push_back(Made(ProblemKind::kSequenceError,
                                 "N(S)=" + std::to_string(ns) + " " + From(frame) +
                                     " where N(S)=" + std::to_string(sender.sendState) +
                                     " was due (" + FrameText(frame.number) + ")",
                                 {frame.number}));
        }
    }
    // Follows the frame even after a gap, so one gap gives one problem and the next frame is
    // measured from here.
    sender.sendState = (ns + 1) % kModulus;
    sender.frameOf[static_cast<std::size_t>(ns)] = frame.number;
    sender.contentOf[static_cast<std::size_t>(ns)] = content;
}

// N(R) acknowledges the other side's I frames up to N(R) - 1: V(A) <= N(R) <= V(S).
void LinkMonitor::TakeReceiveNumber(Link& link, int side, const FrameFacts& frame,
                                    std::vector<Problem>& found) {
    // N(R) speaks of what the other side sent, so the peer's numbers are checked and moved, not
    // those of the frame's sender.
    Side& peer = link.sides[1 - side];
    const int nr = frame.nr;
    // With V(A)=5 and V(S)=8, N(R) may be 5 to 8: 9 is 4 ahead where 3 is the most. An N(R) behind
    // V(A) fails as well, since 4 counts as 127 ahead.
    if (peer.sendState >= 0 && peer.acknowledged >= 0 &&
        Ahead(peer.acknowledged, nr) > Ahead(peer.acknowledged, peer.sendState)) {
        if (checkSequence_) {
            found.push_back(Made(
                ProblemKind::kSequenceError,
                "N(R)=" + std::to_string(nr) + " " + From(frame) +
                    " acknowledges frames never sent, V(A)=" + std::to_string(peer.acknowledged) +
                    " V(S)=" + std::to_string(peer.sendState) + " (" + FrameText(frame.number) +
                    ")",
                {frame.number}));
        }
        peer.sendState = nr;
    }
    peer.acknowledged = nr;
}

// Messages are told apart by their exact wording; one with any other text changes nothing here.
void LinkMonitor::TakeTeiManagement(const FrameFacts& frame, std::vector<Problem>& found) {
    TeiTable& table = teis_[frame.interface];
    const std::string ri = frame.ri.empty() ? "" : "Ri " + std::string(frame.ri) + ", ";
    if (frame.teiMessage == "ID assigned" && frame.ai >= 0 && frame.ai < kGroupTei) {
        // An entry already there is left untouched by try_emplace, so earlier still holds the
        // previous assignment for the text below.
        const auto [earlier, fresh] =
            table.assigned.try_emplace(frame.ai, Assignment{frame.number, std::string(frame.ri)});
        if (!fresh) {
            found.push_back(Made(ProblemKind::kTeiAssignedTwice,
                                 "TEI " + std::to_string(frame.ai) + " assigned twice, to Ri " +
                                     earlier->second.ri + " and Ri " + std::string(frame.ri) +
                                     " (" + FramesText(earlier->second.frame, frame.number) + ")",
                                 {earlier->second.frame, frame.number}));
            // Overwritten only after the text is built from the old values. A third assignment is
            // then reported against the second.
            earlier->second = {frame.number, std::string(frame.ri)};
        }
        // The TEI starts afresh, so numbers and state kept from its earlier use must not be held
        // against the new frames.
        ForgetLinks(frame.interface, frame.ai);
    } else if (frame.teiMessage == "ID denied") {
        // Ai 127: the request was for any TEI, and none was given.
        const std::string what = frame.ai >= 0 && frame.ai != kGroupTei
                                     ? "TEI " + std::to_string(frame.ai) + " denied"
                                     : "TEI request denied";
        found.push_back(Made(ProblemKind::kTeiDenied,
                             what + " (" + ri + FrameText(frame.number) + ")", {frame.number}));
    } else if (frame.teiMessage == "ID remove" && frame.ai >= 0) {
        const std::string what = frame.ai == kGroupTei
                                     ? "all TEIs removed"
                                     : "TEI " + std::to_string(frame.ai) + " removed";
        found.push_back(Made(ProblemKind::kTeiRemoved, what + " (" + FrameText(frame.number) + ")",
                             {frame.number}));
        // With its entry gone, a TEI can be assigned again without counting as assigned twice.
        if (frame.ai == kGroupTei) {
            table.assigned.clear();
        } else {
            table.assigned.erase(frame.ai);
        }
        ForgetLinks(frame.interface, frame.ai);
    } else if (frame.teiMessage == "ID check request" && frame.ai >= 0) {
        // A TEI that no response names is freed without a remove (Q.921 5.3.5.3.2): from here
        // on what was assigned is unknown.
        if (frame.ai == kGroupTei) {
            table.assigned.clear();
        } else {
            table.assigned.erase(frame.ai);
        }
    }
}

LinkVerdict LinkMonitor::Take(const FrameFacts& frame, std::uint32_t contentHash,
                              std::vector<std::pair<InterfaceId, Problem>>& found) {
    LinkVerdict verdict;
    // Set, like the tie that Learn keeps, before any text is built: FromIndex reads both to name a
    // side.
    if (frame.direction != Party::kUnknown) sawDirections_ = true;
    Learn(frame);
    std::vector<Problem>& problems = scratch_;
    problems.clear();
    if (!frame.teiMessage.empty() && frame.sapi == kSapiTeiManagement)
        TakeTeiManagement(frame, problems);
    const int side = SideIndex(frame);
    // UI frames carry no sequence numbers to follow, and a side of -1 would index outside the
    // link's sides.
    if (frame.kind != FrameKind::kNone && frame.kind != FrameKind::kUI && frame.tei >= 0 &&
        frame.tei != kGroupTei && side >= 0) {
        // The first frame of a link creates it, with its state and numbers unknown.
        Link& link = links_[{frame.interface, frame.tei, frame.sapi}];
        switch (frame.kind) {
            case FrameKind::kI:
                if (link.state == State::kUnknown || link.state == State::kDown)
                    link.state = State::kUp;
                if (frame.ns >= 0)
                    TakeSendNumber(link, side, frame, contentHash, verdict, problems);
                // The N(R) of a repeated frame is not taken: one older than V(A) would look far
                // ahead modulo 128 and be reported.
                if (frame.nr >= 0 && !verdict.repeated)
                    TakeReceiveNumber(link, side, frame, problems);
                break;
            case FrameKind::kRR:
            case FrameKind::kREJ:
            case FrameKind::kSREJ:
            case FrameKind::kRNR:
                if (frame.nr >= 0) TakeReceiveNumber(link, side, frame, problems);
                if (frame.kind == FrameKind::kRNR) {
                    // Further RNRs prolong the same condition, so the first one stays its start.
                    if (link.sides[side].busyFrom == 0) link.sides[side].busyFrom = frame.number;
                    break;
                }
                // Reached by RR, REJ and SREJ alike: each ends the busy condition of the side that
                // sent it.
                EndBusy(link, side, frame.number, problems);
                if (frame.kind != FrameKind::kRR) {
                    problems.push_back(
                        Made(ProblemKind::kReject,
                             std::string(frame.kind == FrameKind::kREJ ? "REJ" : "SREJ") +
                                 " N(R)=" + std::to_string(frame.nr) + " " + From(frame) + " (" +
                                 FrameText(frame.number) + ")",
                             {frame.number}));
                }
                break;
            case FrameKind::kSABME:
                if (link.state == State::kUp) {
                    verdict.linkReset = true;
                    problems.push_back(Made(ProblemKind::kLinkReset,
                                            "link re-established while up: SABME " + From(frame) +
                                                " (" + FrameText(frame.number) + ")",
                                            {frame.number}));
                } else if (link.state == State::kEstablishing && link.sabmeSide == side) {
                    // Only a second SABME from the same side is a repeat; one from the other side
                    // is not reported.
                    problems.push_back(Made(ProblemKind::kRetransmission,
                                            "SABME " + From(frame) + " sent again without UA (" +
                                                FramesText(link.pendingSabme, frame.number) + ")",
                                            {link.pendingSabme, frame.number}));
                }
                // The link starts over, which ends a busy condition on either side, whoever sent
                // the SABME.
                EndBusy(link, 0, frame.number, problems);
                EndBusy(link, 1, frame.number, problems);
                link.state = State::kEstablishing;
                // Moves on with each SABME, so a third one is paired with the second, not with the
                // first.
                link.pendingSabme = frame.number;
                link.sabmeSide = side;
                break;
            case FrameKind::kUA:
                if (link.state == State::kEstablishing) {
                    // Q.921 5.5.1.2: both sides start again at 0.
                    link.state = State::kUp;
                    // Whole new records, so that frame numbers, hashes and busy marks of the old
                    // numbering go as well and cannot pass for earlier sendings in the new one.
                    for (Side& each : link.sides) each = Side{.sendState = 0, .acknowledged = 0};
                } else if (link.state == State::kReleasing) {
                    link.state = State::kDown;
                }
                break;
            case FrameKind::kDISC:
                EndBusy(link, 0, frame.number, problems);
                EndBusy(link, 1, frame.number, problems);
                link.state = State::kReleasing;
                break;
            case FrameKind::kDM: {
                std::string what = "DM " + From(frame);
                if (link.state == State::kEstablishing) {
                    what +=
                        ": the SABME of frame " + std::to_string(link.pendingSabme) + " refused";
                } else if (link.state != State::kReleasing) {
                    what += ": the link is not established";
                }
                // After a DISC a DM is an ordinary answer and no problem. The state must be read
                // here, before it becomes kDown below.
                if (link.state != State::kReleasing) {
                    problems.push_back(Made(ProblemKind::kDisconnectedMode,
                                            what + " (" + FrameText(frame.number) + ")",
                                            {frame.number}));
                }
                EndBusy(link, 0, frame.number, problems);
                EndBusy(link, 1, frame.number, problems);
                link.state = State::kDown;
                break;
            }
            case FrameKind::kFRMR:
                problems.push_back(Made(
                    ProblemKind::kFrameReject,
                    "FRMR " + From(frame) + " (" + FrameText(frame.number) + ")", {frame.number}));
                break;
            default:
                break;
        }
    }
    for (Problem& problem : problems) found.emplace_back(frame.interface, std::move(problem));
    return verdict;
}

// Leaves busyFrom set, so a second call would report the same conditions again. The problems come
// in the order of the link keys, not of their frames.
void LinkMonitor::Finish(std::vector<std::pair<InterfaceId, Problem>>& found) {
    for (auto& [key, link] : links_) {
        for (int side = 0; side < 2; ++side) {
            const std::int32_t from = link.sides[side].busyFrom;
            if (from == 0) continue;
            found.emplace_back(std::get<0>(key),
                               Made(ProblemKind::kReceiverNotReady,
                                    "receiver not ready " + FromIndex(side) + " from frame " +
                                        std::to_string(from) + " to the end of the trace",
                                    {from}));
        }
    }
}

}  // namespace linkscribe
