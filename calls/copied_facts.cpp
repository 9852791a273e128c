#include "calls/copied_facts.h"

namespace linkscribe {

void CopiedFacts::Add(const FrameFacts& facts) {
    Frame& copy = frames_.emplace_back();
    copy.facts = facts;
    for (std::size_t i = 0; i < kTextCount; ++i) {
        const std::string_view text = facts.*kTexts[i];
        copy.texts[i] = {static_cast<std::uint32_t>(bytes_.size()),
                         static_cast<std::uint32_t>(text.size())};
        bytes_.append(text);
        copy.facts.*kTexts[i] = {};
    }
}

void CopiedFacts::Clear() {
    bytes_.clear();
    frames_.clear();
}

}  // namespace linkscribe
