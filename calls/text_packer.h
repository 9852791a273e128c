#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace linkscribe {

// Texts kept small where millions are alike but for their numbers, as a list of frames shows
// them ("I N(S)=12 N(R)=7  CR 463 dest  ALERTING"): a text is packed as its pattern (the text
// with its runs of digits taken out), kept once, and the runs as numbers. A text whose pattern
// is new once kMostPatterns are known, or longer than kLongestPattern, is kept as it is. The
// packed bytes go behind a caller's; reading them back gives the text byte for byte.
class TextPacker {
  public:
    static constexpr std::size_t kMostPatterns = 1 << 16;
    static constexpr std::size_t kLongestPattern = 255;

    // Appends the packed text to out.
    void Pack(std::string_view text, std::string& out);
    // The text packed at at, which moves behind it; in room, or in the packed bytes themselves.
    // With atLeast, only the text's start of that length (or more) where it has one: at is
    // then left anywhere.
    std::string_view Unpack(const unsigned char*& at, std::string& room,
                            std::size_t atLeast = SIZE_MAX) const;
    // Moves at behind the packed text.
    void Skip(const unsigned char*& at) const;

    std::size_t Patterns() const { return slots_.size(); }
    // Memory held for the patterns, about.
    std::size_t BytesHeld() const;

  private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    // A pattern as kept: its literal parts, each as its length and bytes, a number between
    // two of them.
    std::string patterns_;
    std::vector<std::uint32_t> starts_;  // of each pattern in patterns_
    std::vector<std::uint8_t> slots_;    // numbers in each pattern
    std::unordered_map<std::string, std::uint32_t, StringHash, std::equal_to<>> ids_;
    std::string pattern_;                 // the text's, room kept from text to text
    std::vector<std::uint64_t> numbers_;  // the same
};

// Variable-length unsigned numbers, seven bits a byte, low bits first.
inline void PutVarint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

inline std::uint64_t GetVarint(const unsigned char*& at) {
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *at++;
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) return value;
    }
}

}  // namespace linkscribe
