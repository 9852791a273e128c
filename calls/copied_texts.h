#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace linkscribe {

// Texts copied one behind the other into one buffer, each found again by its span; the room
// is kept when the buffer is cleared and filled again.
class CopiedTexts {
  public:
    struct Span {
        std::uint32_t at = 0;
        std::uint32_t length = 0;
    };
    Span Keep(std::string_view text) {
        const Span span{static_cast<std::uint32_t>(bytes_.size()),
                        static_cast<std::uint32_t>(text.size())};
        bytes_.append(text);
        return span;
    }
    std::string_view Text(Span span) const { return {bytes_.data() + span.at, span.length}; }
    void Clear() { bytes_.clear(); }

  private:
    std::string bytes_;
};

}  // namespace linkscribe
