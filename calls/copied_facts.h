#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "calls/copied_texts.h"
#include "calls/frame_facts.h"

namespace linkscribe {

// The facts of frames, read where the frames are told and copied for a thread that takes them
// in later: their texts one behind the other, the rest as it was. The room is kept when the
// batch is cleared and filled again.
class CopiedFacts {
  public:
    void Add(const FrameFacts& facts);
    std::size_t Size() const { return frames_.size(); }
    bool Empty() const { return frames_.empty(); }
    void Clear();
    // Each frame's facts as they were added, in order; their texts are the batch's.
    template <typename Visit>
    void ForEach(Visit visit) const;

  private:
    static constexpr std::string_view FrameFacts::*kTexts[] = {
        &FrameFacts::time,           &FrameFacts::teiText,
        &FrameFacts::teiMessage,     &FrameFacts::ri,
        &FrameFacts::message,        &FrameFacts::callReference,
        &FrameFacts::flag,           &FrameFacts::calling,
        &FrameFacts::called,         &FrameFacts::connected,
        &FrameFacts::cause,          &FrameFacts::causeLocation,
        &FrameFacts::charging,       &FrameFacts::chargingKind,
        &FrameFacts::chargingAmount, &FrameFacts::chargingCurrency,
        &FrameFacts::chargingUnits,  &FrameFacts::chargingState,
    };
    static constexpr std::size_t kTextCount = std::size(kTexts);
    // Every text of the facts is in kTexts: a new member of FrameFacts is to be named there
    // if it is a text (its numbers are copied as they are).
    static_assert(sizeof(void*) != 8 || sizeof(FrameFacts) == 328,
                  "a new member of FrameFacts: is it a text, to be named in kTexts?");
    struct Frame {
        FrameFacts facts;  // its texts left empty
        CopiedTexts::Span texts[kTextCount];
    };

    CopiedTexts texts_;
    std::vector<Frame> frames_;
};

template <typename Visit>
void CopiedFacts::ForEach(Visit visit) const {
    for (const Frame& frame : frames_) {
        FrameFacts facts = frame.facts;
        for (std::size_t i = 0; i < kTextCount; ++i) facts.*kTexts[i] = texts_.Text(frame.texts[i]);
        visit(static_cast<const FrameFacts&>(facts));
    }
}

}  // namespace linkscribe
