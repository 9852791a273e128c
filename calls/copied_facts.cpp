/*
 * Copies each frame's facts, their texts gathered in one buffer.
 */
#include "calls/copied_facts.h"

namespace linkscribe {

void CopiedFacts::Add(const FrameFacts& facts) {
    Frame& copy = frames_.emplace_back();
    copy.facts = facts;
    for (std::size_t i = 0; i < kTextCount; ++i) {
        copy.texts[i] = texts_.Keep(facts.*kTexts[i]);
        // The caller's text may be gone by the time of the visit.
        copy.facts.*kTexts[i] = {};
    }
}

void CopiedFacts::Clear() {
    texts_.Clear();
    frames_.clear();
}

}  // namespace linkscribe
