#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace linkscribe {

// The find options as the find dialog sets them (bit values: whole word 1, match case 2).
struct SearchOptions {
    bool wholeWord = false;
    bool matchCase = false;
};

// position is 1-based in the searched text; length 0 means no hit (position 0 then).
struct SearchHit {
    std::int32_t position = 0;
    std::uint16_t length = 0;
    bool operator==(const SearchHit&) const = default;
};

// Digits, ASCII letters and the Windows-1252 letters Ä Ö Ü ß ä ö ü; nothing else.
bool IsWordChar(char c);

// Searches text (bytes, line breaks as CR LF) forward for findText, trying every position
// from start (1-based) to the end; never wraps. Only ASCII letters fold without matchCase.
SearchHit SearchText(SearchOptions options, std::string_view findText, std::string_view text,
                     std::int64_t start);

// Searches text backward for findText: the hit that begins last, at lastStart (1-based) at the
// latest; the same hits as SearchText otherwise. Never wraps.
SearchHit SearchTextBackward(SearchOptions options, std::string_view findText,
                             std::string_view text, std::int64_t lastStart);

// The same searches over a text too long to hold, read in chunks: the same hits, and positions
// (1-based) that also reach beyond 2 GiB.
struct LongSearchHit {
    std::int64_t position = 0;
    std::uint16_t length = 0;
    bool operator==(const LongSearchHit&) const = default;
};
// Copies size bytes of the text from the 0-based offset to out.
using ReadSearchedText = std::function<void(std::int64_t offset, std::size_t size, char* out)>;
inline constexpr std::size_t kSearchChunk = std::size_t{1} << 20;
inline constexpr std::int64_t kAnyStart = INT64_MAX;
// Forward from start, a hit beginning at lastStart at the latest.
LongSearchHit SearchTextInChunks(SearchOptions options, std::string_view findText,
                                 std::int64_t textSize, const ReadSearchedText& read,
                                 std::int64_t start, std::size_t chunkSize = kSearchChunk,
                                 std::int64_t lastStart = kAnyStart);
// Backward from lastStart down to firstStart.
LongSearchHit SearchTextBackwardInChunks(SearchOptions options, std::string_view findText,
                                         std::int64_t textSize, const ReadSearchedText& read,
                                         std::int64_t lastStart, std::int64_t firstStart = 1,
                                         std::size_t chunkSize = kSearchChunk);

}  // namespace linkscribe
