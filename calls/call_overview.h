#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/text_file.h"
#include "conversion/frame_record.h"

namespace linkscribe {

// One call as the frames' summary fields show it.
struct Call {
    std::string tei;
    std::string callReference;
    std::string originator;  // who chose the reference: user, network, send or receive (side)
    std::string firstTime;
    std::string lastTime;
    std::string calling;
    std::string called;
    std::string connected;  // the answering party's number (COLP), when the network gave it
    std::vector<std::int32_t> frames;   // frame numbers, in order
    std::vector<std::string> messages;  // in order
    std::string cause;                  // the last one seen, with its text
    std::string charging;               // the last charging information seen
    bool ended = false;                 // RELEASE COMPLETE was seen
    bool answered = false;  // a SETUP on the broadcast TEI that terminals answered on their own
};

// Groups the frames that carry a call control message (fields "message" and "call
// reference") into calls by TEI, call reference and the side that originated the reference.
// A call begins at SETUP or at the first frame of its reference, and ends at RELEASE
// COMPLETE or when a SETUP reuses its reference. A terminal's answer to a SETUP on the
// broadcast TEI 127 begins its call with that SETUP.
class CallOverview : public FrameObserver {
  public:
    void FrameDecoded(const FrameRecord& frame) override;
    // The fields a frame must carry for the overview to take it in: the others are passed over.
    struct CallFields {
        std::string_view message;
        std::string_view reference;
        std::string_view flag;
        bool Complete() const { return !message.empty() && !reference.empty() && !flag.empty(); }
    };
    static CallFields CallFieldsOf(const FrameRecord& frame) {
        return {frame.Field("message"), frame.Field("call reference"), frame.Field("flag")};
    }
    // The calls in the order they began.
    const std::vector<Call>& Calls() const { return calls_; }
    // The calls, leaving the overview empty.
    std::vector<Call> TakeCalls() {
        open_.clear();
        return std::exchange(calls_, {});
    }

  private:
    using Key = std::tuple<std::string, std::string, std::string>;  // TEI, reference, originator
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    std::vector<Call> calls_;
    std::unordered_map<Key, size_t, KeyHash> open_;  // the open call of each key
};

// The overview as text: a block of lines a call.
void WriteCallOverview(const std::vector<Call>& calls, TextFileWriter& output);

}  // namespace linkscribe
