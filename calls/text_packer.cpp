/*
 * Packs short texts by splitting each into a pattern, its literal parts, and the numbers between
 * them. Pack keeps each distinct pattern once in a shared table and writes the pattern's id and
 * the numbers as varints; a text that does not fit this scheme is written raw behind a 0. Unpack
 * and Skip read that form back and need the table of the packer that wrote it. Pack only appends
 * to the table, so ids already written stay valid.
 */
#include "calls/text_packer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace linkscribe {

namespace {
// A run of more significant digits than this stays part of the pattern.
constexpr std::size_t kLongestNumber = 18;
// A number's code: its value, and its leading zeros up to two (three: their count follows).
constexpr std::uint64_t kManyZeros = 3;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

// "port 007 up" gives the pattern 5 "port " 3 " up" with one slot, and the number 7 with two
// zeros: 7 << 2 | 2 = 30.
void TextPacker::Pack(std::string_view text, std::string& out) {
    const auto raw = [&] {
        PutVarint(out, 0);
        PutVarint(out, text.size());
        out.append(text);
    };
    if (text.size() > kLongestPattern) return raw();
    pattern_.clear();
    numbers_.clear();
    std::size_t slots = 0;
    std::size_t literal = 0;  // where the length of the literal part being built goes
    pattern_.push_back(0);
    const auto closeLiteral = [&] {
        // One byte holds the length, so kLongestPattern must not exceed 255.
        pattern_[literal] = static_cast<char>(pattern_.size() - literal - 1);
    };
    for (std::size_t i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            pattern_.push_back(text[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsDigit(text[end])) ++end;
        std::size_t zeros = 0;
        while (i + zeros + 1 < end && text[i + zeros] == '0') ++zeros;
        // 18 digits stay below 2^60, which leaves room for the two bits of the zeros' code.
        if (end - i - zeros > kLongestNumber) {
            pattern_.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        std::uint64_t value = 0;
        for (std::size_t k = i + zeros; k < end; ++k) {
            value = value * 10 + static_cast<std::uint64_t>(text[k] - '0');
        }
        numbers_.push_back(value << 2 | std::min<std::uint64_t>(zeros, kManyZeros));
        // "0007" gives 7 << 2 | 3 = 31, then 3. In a run of zeros alone the last one is the value:
        // "000" has two leading zeros and the value 0.
        if (zeros >= kManyZeros) numbers_.push_back(zeros);
        ++slots;
        closeLiteral();
        literal = pattern_.size();
        pattern_.push_back(0);
        i = end;
    }
    closeLiteral();
    auto known = ids_.find(pattern_);
    if (known == ids_.end()) {
        // A full table still serves the patterns it knows; only texts with new ones go raw.
        if (slots_.size() >= kMostPatterns) return raw();
        known = ids_.emplace(pattern_, static_cast<std::uint32_t>(slots_.size())).first;
        starts_.push_back(static_cast<std::uint32_t>(patterns_.size()));
        slots_.push_back(static_cast<std::uint8_t>(slots));
        patterns_.append(pattern_);
    }
    // Ids are written one higher, since 0 marks a raw text.
    PutVarint(out, std::uint64_t{known->second} + 1);
    for (const std::uint64_t number : numbers_) PutVarint(out, number);
}

// The result points into the packed bytes for a raw text, else into room, and holds only while
// these stay unchanged. With atLeast reached early, at is left inside the packed text; Skip from
// its start finds the end.
std::string_view TextPacker::Unpack(const unsigned char*& at, std::string& room,
                                    std::size_t atLeast) const {
    const std::uint64_t head = GetVarint(at);
    if (head == 0) {
        const auto size = static_cast<std::size_t>(GetVarint(at));
        const std::string_view text(reinterpret_cast<const char*>(at), size);
        at += size;
        return text;
    }
    const auto id = static_cast<std::size_t>(head - 1);
    const char* part = patterns_.data() + starts_[id];
    // A packed text is no longer than a pattern may be: written in place, room kept.
    if (room.size() < kLongestPattern) room.resize(kLongestPattern);
    char* const begin = room.data();
    char* out = begin;
    for (std::size_t slot = 0;; ++slot) {
        const auto length = static_cast<unsigned char>(*part++);
        std::memcpy(out, part, length);
        out += length;
        part += length;
        // There is one more literal part than there are slots, so the loop ends after a literal,
        // not after a number.
        if (slot == slots_[id] || static_cast<std::size_t>(out - begin) >= atLeast) break;
        const std::uint64_t code = GetVarint(at);
        const std::uint64_t zeros = (code & kManyZeros) == kManyZeros ? GetVarint(at) : code & 3;
        out = std::fill_n(out, zeros, '0');
        const std::uint64_t value = code >> 2;
        if (value < 10) {
            *out++ = static_cast<char>('0' + value);
        } else {
            out = std::to_chars(out, begin + kLongestPattern, value).ptr;
        }
    }
    return {begin, static_cast<std::size_t>(out - begin)};
}

void TextPacker::Skip(const unsigned char*& at) const {
    const std::uint64_t head = GetVarint(at);
    if (head == 0) {
        // The right side is evaluated first, so the size is added to the position behind the size
        // itself.
        at += GetVarint(at);
        return;
    }
    // The numbers have no total length in front, so each varint must be read to get past it, along
    // with the count of zeros where one follows.
    for (std::uint8_t slot = slots_[static_cast<std::size_t>(head - 1)]; slot > 0; --slot) {
        if ((GetVarint(at) & kManyZeros) == kManyZeros) GetVarint(at);
    }
}

std::size_t TextPacker::BytesHeld() const {
    // The map's nodes hold each pattern again, beside a pointer or two.
    return patterns_.capacity() * 2 + ids_.size() * 64 + starts_.capacity() * 4 + slots_.capacity();
}

}  // namespace linkscribe
