#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "calls/call.h"
#include "calls/link_monitor.h"
#include "conversion/frame_record.h"

namespace linkscribe {

struct OverviewOptions {
    // Every frame of each data link is there: no filter but the receiver-ready one dropped
    // frames, so gaps in the sequence numbers are errors of the link.
    bool allFrames = true;
};

// Groups the frames that carry a call control message into calls: a call reference means
// something only on its own interface (Q.931 4.3), so a call is the frames of one interface,
// TEI, call reference and side that chose it. A call begins at SETUP or at the first frame
// of its reference, and ends at RELEASE COMPLETE or when a new SETUP takes the reference; a
// terminal's answer to a SETUP on the broadcast TEI 127 begins its call with that SETUP.
// Messages on the global and the dummy call reference are events of the interface. Beside
// that, the layer-2 frames are followed for problems (LinkMonitor).
//
// Each call goes to the sink once it is over, and is forgotten: memory grows with the calls
// open at once, not with the trace.
class CallOverview : public FrameObserver {
  public:
    explicit CallOverview(CallSink& sink, OverviewOptions options = {});

    void FrameDecoded(const FrameRecord& frame) override;
    // The same for facts read from the frame already.
    void Take(const FrameFacts& frame);
    // After the last frame: the calls still open, in the order they began, then the
    // interfaces that had events or problems.
    void Finish();

    // Whether the overview reads anything of a frame: a LAPD frame or a call control message.
    static bool TakesIn(const FrameRecord& frame);

    std::size_t OpenCalls() const { return open_.size(); }

  private:
    struct OpenCall {
        Call call;
        std::uint64_t order = 0;  // when it began
        // The call's clock, in microseconds: the time of day, counted on past midnight.
        std::int64_t clockDay = 0;
        std::int64_t lastClock = -1;
        std::int64_t setupAt = -1;
        std::int64_t connectAt = -1;
        Party setupSender = Party::kUnknown;
        Party clearingSender = Party::kUnknown;
        bool setupSeen = false;
        bool responded = false;
        bool answered = false;
        bool clearingSeen = false;
        bool onlySetups = true;
        bool offered = false;          // a SETUP on the broadcast TEI
        bool takenByTerminal = false;  // ... that a terminal answered: shown with its call
        std::int32_t firstSetup = 0;
        int digits = 6;                  // the fewest fraction digits of its time texts
        std::uint64_t resetsBefore = 0;  // of its link, when it began

        // The clock at a frame's time text, -1 when the text has no time of day.
        std::int64_t Clock(std::string_view time);
    };
    // Each open call apart from its entry: the table's entries stay small to search.
    using OpenTable = std::unordered_map<std::string, std::unique_ptr<OpenCall>>;
    using Open = OpenTable::iterator;

    void TakeMessage(const FrameFacts& frame, const LinkVerdict& verdict);
    void TakeEvent(const FrameFacts& frame);
    void Apply(OpenCall& open, const FrameFacts& frame, bool repeated);
    // Hands the call on; takenBy: the frame of the SETUP that took its reference, 0 if none.
    void Close(Open open, std::int32_t takenBy);
    void Note(InterfaceId interface, Problem problem);
    // Link resets are kept by link, and each call takes those of its time when it is over:
    // a reset costs the same however many calls are open.
    struct LinkResets {
        static constexpr std::size_t kRecent = 256;
        std::uint64_t count = 0;
        std::deque<std::pair<std::uint64_t, Problem>> recent;  // numbered from 1
    };
    using LinkId = std::pair<InterfaceId, std::string>;  // interface, TEI
    void NoteLinkReset(const FrameFacts& frame, const Problem& problem);
    void TakeLinkResets(OpenCall& open);
    void RememberClosed(const std::string& key, std::int32_t frame);
    InterfaceReport& Report(InterfaceId interface);

    CallSink& sink_;
    OverviewOptions options_;
    LinkMonitor links_;
    OpenTable open_;
    // References whose call ended with RELEASE COMPLETE, and in which frame; the oldest are
    // forgotten once kClosedKept are known.
    std::unordered_map<std::string, std::int32_t> closed_;
    std::deque<std::pair<std::string, std::int32_t>> closedOrder_;
    std::map<InterfaceId, InterfaceReport> interfaces_;
    std::map<LinkId, LinkResets> resets_;
    std::vector<std::pair<InterfaceId, Problem>> found_;  // the frame's, room kept
    std::uint64_t begun_ = 0;
    std::int32_t written_ = 0;
};

}  // namespace linkscribe
