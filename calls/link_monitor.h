#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "calls/call.h"

namespace linkscribe {

// What the layer-2 checks say of one frame beyond the problems they find.
struct LinkVerdict {
    bool repeated = false;   // an I frame sent again: its message is no new one
    bool linkReset = false;  // a SABME reset a link that was up: its calls were hit
};

// Follows each data link (interface, TEI, SAPI) and the TEI management of each interface
// through the frames, as a protocol analyser's expert view does: the link's state (Q.921
// 5.5), the send and receive sequence numbers of both sides (Q.921 3.5.2), busy conditions,
// rejected frames, and the TEIs assigned and removed (Q.921 5.3). The sides are told by the
// trace's direction word where there is one, else by the side the scripts give.
class LinkMonitor {
  public:
    // checkSequence: every frame of each link is there (no filter drops any but RR), so a
    // gap in the numbers is an error and not a dropped frame.
    explicit LinkMonitor(bool checkSequence) : checkSequence_(checkSequence) {}

    // Takes the frame in; its problems go into found. contentHash tells an I frame's layer-3
    // content (0: unknown), so that a frame sent again is told from another one.
    LinkVerdict Take(const FrameFacts& frame, std::uint32_t contentHash,
                     std::vector<std::pair<InterfaceId, Problem>>& found);
    // After the last frame: the busy conditions that never ended.
    void Finish(std::vector<std::pair<InterfaceId, Problem>>& found);

  private:
    static constexpr int kModulus = 128;  // Q.921 3.5.2.2: sequence numbers modulo 128
    struct Side {
        int sendState = -1;         // V(S): the N(S) due next, -1 while unknown
        int acknowledged = -1;      // V(A): the oldest N(S) not acknowledged, -1 while unknown
        std::int32_t busyFrom = 0;  // the RNR that began a busy condition, 0: none
        std::array<std::int32_t, kModulus> frameOf{};
        std::array<std::uint32_t, kModulus> contentOf{};
    };
    enum class State : std::uint8_t { kUnknown, kEstablishing, kUp, kReleasing, kDown };
    struct Link {
        State state = State::kUnknown;
        std::int32_t pendingSabme = 0;
        int sabmeSide = -1;
        Side sides[2];
    };
    using LinkKey = std::tuple<InterfaceId, int, int>;  // interface, TEI, SAPI
    struct Assignment {
        std::int32_t frame = 0;
        std::string ri;
    };
    struct TeiTable {
        std::map<int, Assignment> assigned;
    };

    // 0 or 1 for the two sides of a link, -1 when the frame tells neither.
    static int SideIndex(const FrameFacts& frame);
    // "from the user side", "sent", ...: who sent a frame of side index.
    std::string From(const FrameFacts& frame) const;
    std::string FromIndex(int side) const;
    void Learn(const FrameFacts& frame);
    void TakeSendNumber(Link& link, int side, const FrameFacts& frame, std::uint32_t content,
                        LinkVerdict& verdict, std::vector<Problem>& found);
    void TakeReceiveNumber(Link& link, int side, const FrameFacts& frame,
                           std::vector<Problem>& found);
    void EndBusy(Link& link, int side, std::int32_t frame, std::vector<Problem>& found) const;
    void TakeTeiManagement(const FrameFacts& frame, std::vector<Problem>& found);
    void ForgetLinks(InterfaceId interface, int tei);

    bool checkSequence_;
    std::map<LinkKey, Link> links_;
    std::map<InterfaceId, TeiTable> teis_;
    // The side each direction word stands for, once a frame showed both.
    Party sideOfDirection_[2] = {Party::kUnknown, Party::kUnknown};
    bool sawDirections_ = false;    // the sides are numbered by direction words
    std::vector<Problem> scratch_;  // the frame's problems, room kept from frame to frame
};

}  // namespace linkscribe
