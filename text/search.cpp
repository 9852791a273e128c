#include "text/search.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace linkscribe {

namespace {

unsigned char Fold(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

// The first hit whose 0-based position lies in [first, last] of a text of textSize bytes, of
// which window holds the bytes from windowStart on: at least one before first (unless first
// is 0) up to one behind last + the find text (or the text's end). -1 when there is none.
// Horspool's skips over the compared bytes find every match in ascending order, so the first
// one that also passes the whole-word test is the hit a position-by-position scan finds.
std::int64_t FindInWindow(SearchOptions options, std::string_view findText, const char* window,
                          std::int64_t windowStart, std::int64_t textSize, std::int64_t first,
                          std::int64_t last) {
    const auto l = static_cast<std::int64_t>(findText.size());
    last = std::min(last, textSize - l);
    if (l == 0 || first > last) return -1;
    const auto fold = [&](char c) {
        const auto b = static_cast<unsigned char>(c);
        return options.matchCase ? b : Fold(b);
    };
    std::array<std::int64_t, 256> skip;
    skip.fill(l);
    for (std::int64_t i = 0; i + 1 < l; ++i)
        skip[fold(findText[static_cast<size_t>(i)])] = l - 1 - i;
    std::vector<unsigned char> pattern(findText.size());
    for (size_t i = 0; i < findText.size(); ++i) pattern[i] = fold(findText[i]);

    for (std::int64_t p = first; p <= last;) {
        const char* at = window + (p - windowStart);
        std::int64_t i = l - 1;
        while (i >= 0 && fold(at[i]) == pattern[static_cast<size_t>(i)]) --i;
        if (i < 0) {
            if (!options.wholeWord) return p;
            const bool leftBounded = p == 0 || !IsWordChar(at[-1]);
            const bool rightBounded = p + l == textSize || !IsWordChar(at[l]);
            if (leftBounded && rightBounded) return p;
        }
        p += skip[fold(at[l - 1])];
    }
    return -1;
}

// The same as FindInWindow, backward: the last hit whose position lies in [first, last]. The
// mirror of Horspool's skips: a mismatch moves left by the distance from the pattern's start to
// the next occurrence of the byte under it.
std::int64_t FindLastInWindow(SearchOptions options, std::string_view findText, const char* window,
                              std::int64_t windowStart, std::int64_t textSize, std::int64_t first,
                              std::int64_t last) {
    const auto l = static_cast<std::int64_t>(findText.size());
    last = std::min(last, textSize - l);
    first = std::max<std::int64_t>(first, 0);
    if (l == 0 || first > last) return -1;
    const auto fold = [&](char c) {
        const auto b = static_cast<unsigned char>(c);
        return options.matchCase ? b : Fold(b);
    };
    std::vector<unsigned char> pattern(findText.size());
    for (size_t i = 0; i < findText.size(); ++i) pattern[i] = fold(findText[i]);
    std::array<std::int64_t, 256> skip;
    skip.fill(l);
    for (std::int64_t i = l - 1; i >= 1; --i) skip[pattern[static_cast<size_t>(i)]] = i;

    for (std::int64_t p = last; p >= first;) {
        const char* at = window + (p - windowStart);
        std::int64_t i = 0;
        while (i < l && fold(at[i]) == pattern[static_cast<size_t>(i)]) ++i;
        if (i == l) {
            if (!options.wholeWord) return p;
            const bool leftBounded = p == 0 || !IsWordChar(at[-1]);
            const bool rightBounded = p + l == textSize || !IsWordChar(at[l]);
            if (leftBounded && rightBounded) return p;
        }
        p -= skip[fold(at[0])];
    }
    return -1;
}

// The first (or, backward, the last) hit beginning in [first, last], 0-based, read into window.
std::int64_t SearchChunk(SearchOptions options, std::string_view findText, std::int64_t textSize,
                         const ReadSearchedText& read, std::int64_t first, std::int64_t last,
                         bool backward, std::vector<char>& window) {
    // One byte before for the left word boundary, the find text and one more behind.
    const std::int64_t from = first > 0 ? first - 1 : 0;
    const std::int64_t to =
        std::min(textSize, last + static_cast<std::int64_t>(findText.size()) + 1);
    window.resize(static_cast<size_t>(to - from));
    read(from, window.size(), window.data());
    return backward
               ? FindLastInWindow(options, findText, window.data(), from, textSize, first, last)
               : FindInWindow(options, findText, window.data(), from, textSize, first, last);
}

}  // namespace

bool IsWordChar(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= '0' && b <= '9') return true;
    if (b >= 'A' && b <= 'Z') return true;
    if (b >= 'a' && b <= 'z') return true;
    switch (b) {
        case 196:  // Ä
        case 214:  // Ö
        case 220:  // Ü
        case 223:  // ß
        case 228:  // ä
        case 246:  // ö
        case 252:  // ü
            return true;
        default:
            return false;
    }
}

SearchHit SearchText(SearchOptions options, std::string_view findText, std::string_view text,
                     std::int64_t start) {
    const auto n = static_cast<std::int64_t>(text.size());
    const auto l = static_cast<std::int64_t>(findText.size());
    // A hit's length and position must fit the hit record's fields.
    if (l == 0 || l > std::numeric_limits<std::uint16_t>::max()) return {};
    if (n > std::numeric_limits<std::int32_t>::max()) return {};
    if (start < 1) start = 1;
    const std::int64_t p = FindInWindow(options, findText, text.data(), 0, n, start - 1, n);
    if (p < 0) return {};
    return {static_cast<std::int32_t>(p + 1), static_cast<std::uint16_t>(l)};
}

SearchHit SearchTextBackward(SearchOptions options, std::string_view findText,
                             std::string_view text, std::int64_t lastStart) {
    const auto n = static_cast<std::int64_t>(text.size());
    const auto l = static_cast<std::int64_t>(findText.size());
    if (l == 0 || l > std::numeric_limits<std::uint16_t>::max()) return {};
    if (n > std::numeric_limits<std::int32_t>::max() || lastStart < 1) return {};
    const std::int64_t p =
        FindLastInWindow(options, findText, text.data(), 0, n, 0, std::min(lastStart, n) - 1);
    if (p < 0) return {};
    return {static_cast<std::int32_t>(p + 1), static_cast<std::uint16_t>(l)};
}

LongSearchHit SearchTextInChunks(SearchOptions options, std::string_view findText,
                                 std::int64_t textSize, const ReadSearchedText& read,
                                 std::int64_t start, std::size_t chunkSize,
                                 std::int64_t lastStart) {
    const auto l = static_cast<std::int64_t>(findText.size());
    if (l == 0 || l > std::numeric_limits<std::uint16_t>::max()) return {};
    if (start < 1) start = 1;
    const auto chunk = static_cast<std::int64_t>(std::max<std::size_t>(chunkSize, 1));
    // 0-based, as the windows count.
    const std::int64_t lastFirst = std::min(lastStart, textSize) - 1;
    std::vector<char> window;
    for (std::int64_t first = start - 1; first + l <= textSize && first <= lastFirst;
         first += chunk) {
        const std::int64_t last = std::min(first + chunk - 1, lastFirst);
        const std::int64_t p =
            SearchChunk(options, findText, textSize, read, first, last, false, window);
        if (p >= 0) return {p + 1, static_cast<std::uint16_t>(l)};
    }
    return {};
}

LongSearchHit SearchTextBackwardInChunks(SearchOptions options, std::string_view findText,
                                         std::int64_t textSize, const ReadSearchedText& read,
                                         std::int64_t lastStart, std::int64_t firstStart,
                                         std::size_t chunkSize) {
    const auto l = static_cast<std::int64_t>(findText.size());
    if (l == 0 || l > std::numeric_limits<std::uint16_t>::max()) return {};
    const auto chunk = static_cast<std::int64_t>(std::max<std::size_t>(chunkSize, 1));
    const std::int64_t lowest = std::max<std::int64_t>(firstStart, 1) - 1;
    std::vector<char> window;
    for (std::int64_t last = std::min(lastStart, textSize - l + 1) - 1; last >= lowest;
         last -= chunk) {
        const std::int64_t first = std::max(lowest, last - chunk + 1);
        const std::int64_t p =
            SearchChunk(options, findText, textSize, read, first, last, true, window);
        if (p >= 0) return {p + 1, static_cast<std::uint16_t>(l)};
    }
    return {};
}

}  // namespace linkscribe
