// The desktop program's Qt-free text pieces: the RTF reader of the help window and the text
// search.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"

#ifdef LINKSCRIBE_FUZZ_HAVE_RTF_READER
#include "text/rtf_reader.h"
#endif
#ifdef LINKSCRIBE_FUZZ_HAVE_SEARCH
#include "text/search.h"
#endif

namespace linkscribe::fuzz {

namespace {

// The view takes the reader's runs as UTF-8; anything else would show as garbage.
[[maybe_unused]] bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int follow = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xc2 && lead <= 0xdf) {
            follow = 1;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            follow = 2;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            follow = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + static_cast<std::size_t>(follow) >= text.size()) return false;
        for (int k = 1; k <= follow; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        const std::uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (code < minimum[follow] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += static_cast<std::size_t>(follow) + 1;
    }
    return true;
}

}  // namespace

#ifdef LINKSCRIBE_FUZZ_HAVE_RTF_READER
int FuzzRtfReader(const std::uint8_t* data, std::size_t size) {
    const RtfText text = ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const RtfParagraph& paragraph : text.paragraphs) {
        for (const RtfRun& run : paragraph.runs) {
            if (!IsValidUtf8(run.text)) Fail("a run is no valid UTF-8", run.text);
        }
    }
    (void)text.PlainText();
    return 0;
}
#endif

#ifdef LINKSCRIBE_FUZZ_HAVE_SEARCH
namespace {

char FoldAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The search rule written out the slow way, position by position.
SearchHit ReferenceSearch(SearchOptions options, std::string_view find, std::string_view text,
                          std::int64_t start) {
    const auto n = static_cast<std::int64_t>(text.size());
    const auto l = static_cast<std::int64_t>(find.size());
    if (l == 0) return {};
    for (std::int64_t p = start; p + l - 1 <= n; ++p) {
        bool equal = true;
        for (std::int64_t i = 0; i < l && equal; ++i) {
            const char a = find[static_cast<std::size_t>(i)];
            const char b = text[static_cast<std::size_t>(p - 1 + i)];
            equal = options.matchCase ? a == b : FoldAscii(a) == FoldAscii(b);
        }
        if (!equal) continue;
        if (options.wholeWord) {
            if (p > 1 && IsWordChar(text[static_cast<std::size_t>(p - 2)])) continue;
            if (p + l - 1 < n && IsWordChar(text[static_cast<std::size_t>(p + l - 1)])) continue;
        }
        return {static_cast<std::int32_t>(p), static_cast<std::uint16_t>(l)};
    }
    return {};
}

}  // namespace

// byte 0: options (bit 1 whole word, bit 2 match case); bytes 1-2: start, signed, so starts
// before the text and behind it come up; byte 3: length of the find text; then the find text;
// the rest is the text.
int FuzzSearchText(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    SearchOptions options;
    options.wholeWord = (data[0] & 1) != 0;
    options.matchCase = (data[0] & 2) != 0;
    const auto start = static_cast<std::int16_t>(data[1] | (data[2] << 8));
    std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::size_t findLength = std::min<std::size_t>(data[3], rest.size());
    const std::string_view find = rest.substr(0, findLength);
    const std::string_view text = rest.substr(findLength);

    const SearchHit hit = SearchText(options, find, text, start);
    // Starts before the first character are not reachable from the view; only crashes count.
    if (start >= 1 && !(hit == ReferenceSearch(options, find, text, start))) {
        Fail("SearchText differs from the search rule");
    }
    if (hit.length != 0 && (hit.position < 1 || hit.position + hit.length - 1 >
                                                    static_cast<std::int64_t>(text.size()))) {
        Fail("a hit outside the text");
    }
    // The view's search reads its text in chunks; bits 3-6 choose a chunk of 1 to 16 bytes.
    const std::size_t chunk = 1 + ((data[0] >> 2) & 15);
    const ReadSearchedText read = [&](std::int64_t offset, std::size_t n, char* out) {
        if (offset < 0 ||
            offset + static_cast<std::int64_t>(n) > static_cast<std::int64_t>(text.size())) {
            Fail("a chunk read outside the text");
        }
        text.copy(out, n, static_cast<std::size_t>(offset));
    };
    const LongSearchHit chunked = SearchTextInChunks(
        options, find, static_cast<std::int64_t>(text.size()), read, start, chunk);
    if (chunked.position != hit.position || chunked.length != hit.length) {
        Fail("SearchTextInChunks differs from SearchText");
    }
    // Backward from start: the last hit at or before it, as a scan down from there finds it.
    const SearchHit back = SearchTextBackward(options, find, text, start);
    SearchHit scanned;
    for (std::int64_t p = std::min<std::int64_t>(start, static_cast<std::int64_t>(text.size()));
         p >= 1 && scanned.length == 0; --p) {
        const SearchHit at = ReferenceSearch(options, find, text, p);
        if (at.position == p) scanned = at;
    }
    if (!(back == scanned)) Fail("SearchTextBackward differs from the search rule");
    const LongSearchHit backChunked = SearchTextBackwardInChunks(
        options, find, static_cast<std::int64_t>(text.size()), read, start, 1, chunk);
    if (backChunked.position != back.position || backChunked.length != back.length) {
        Fail("SearchTextBackwardInChunks differs from SearchTextBackward");
    }
    return 0;
}
#endif

}  // namespace linkscribe::fuzz
