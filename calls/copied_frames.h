#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "calls/copied_texts.h"
#include "conversion/frame_record.h"

namespace linkscribe {

// Frames as a conversion tells of them, copied for a thread that takes them in later: their
// texts one behind the other, and where each one's are. The copy costs the telling thread a
// few bytes a frame; the room is kept when the batch is cleared and filled again.
class CopiedFrames {
  public:
    void Add(const FrameRecord& frame);
    std::size_t Size() const { return frames_.size(); }
    bool Empty() const { return frames_.empty(); }
    void Clear();
    // Each frame as it was told, in order; the record and its summary are valid during the
    // visit.
    template <typename Visit>
    void ForEach(Visit visit) const;

  private:
    using Span = CopiedTexts::Span;
    struct Frame {
        std::uint64_t headerOffset = 0;
        std::int32_t number = 0;
        std::uint8_t card = 0;
        std::uint8_t port = 0;
        Span time;
        Span direction;
        Span summary;
        std::uint32_t firstField = 0;  // in fields_: name and text, a pair a field
        std::uint32_t fieldCount = 0;
    };
    void Read(const Frame& frame, FrameRecord& record, FrameSummary& summary) const;

    CopiedTexts texts_;
    std::vector<Frame> frames_;
    std::vector<Span> fields_;
};

template <typename Visit>
void CopiedFrames::ForEach(Visit visit) const {
    FrameSummary summary;  // its strings keep their room from frame to frame
    FrameRecord record;
    record.summary = &summary;
    for (const Frame& frame : frames_) {
        Read(frame, record, summary);
        visit(static_cast<const FrameRecord&>(record));
    }
}

}  // namespace linkscribe
