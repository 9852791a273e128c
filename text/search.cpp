#include "text/search.h"

#include <limits>

namespace linkscribe {

namespace {

unsigned char Fold(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
}

bool SameChar(char a, char b, bool matchCase) {
    const auto x = static_cast<unsigned char>(a);
    const auto y = static_cast<unsigned char>(b);
    return matchCase ? x == y : Fold(x) == Fold(y);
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
    for (std::int64_t p = start; p + l - 1 <= n; ++p) {
        const char* at = text.data() + (p - 1);
        std::int64_t i = 0;
        while (i < l && SameChar(findText[static_cast<size_t>(i)], at[i], options.matchCase)) ++i;
        if (i < l) continue;
        if (options.wholeWord) {
            const bool leftBounded = p == 1 || !IsWordChar(at[-1]);
            const bool rightBounded = p + l - 1 == n || !IsWordChar(at[l]);
            if (!leftBounded || !rightBounded) continue;
        }
        return {static_cast<std::int32_t>(p), static_cast<std::uint16_t>(l)};
    }
    return {};
}

}  // namespace linkscribe
