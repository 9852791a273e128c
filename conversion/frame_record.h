#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "script/engine_state.h"

namespace linkscribe {

// One kept frame as a list of frames shows it: what the reader said of it, where its block
// begins in the output, and what the scripts' summary lines made of it.
struct FrameRecord {
    std::int32_t number = 0;         // as in the frame's header
    std::uint64_t headerOffset = 0;  // output offset of the header line
    std::string_view timeText;
    std::string_view directionWord;  // "receive", "send" or empty
    int cardNumber = 0;
    int portNumber = 0;
    const FrameSummary* summary = nullptr;

    std::string_view Field(std::string_view name) const { return summary->Field(name); }
    // user->network or network->user, where the scripts could tell: the field that the
    // "frame" field names ("command" or "response").
    std::string_view Side() const {
        const std::string_view kind = Field("frame");
        return kind.empty() ? std::string_view() : Field(kind);
    }
};

// Told of every kept frame right after its decode, in frame order.
class FrameObserver {
  public:
    virtual ~FrameObserver() = default;
    virtual void FrameDecoded(const FrameRecord& frame) = 0;

    // An observer that makes a text of each frame from the frame alone (its headerOffset
    // aside) may have it made beside the decoding: Prepare appends it to text, on any thread
    // and in any order, and FramePrepared is then told of it in frame order instead of
    // FrameDecoded.
    virtual bool Prepares() const { return false; }
    virtual void Prepare(const FrameRecord& /*frame*/, std::string& /*text*/) const {}
    virtual void FramePrepared(std::string_view /*text*/) {}
};

}  // namespace linkscribe
