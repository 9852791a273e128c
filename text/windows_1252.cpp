/*
 * Builds the two-way tables between Windows-1252 bytes and UTF-16 characters, one plain and one
 * with visible control characters, and encodes single characters as UTF-8. Both tables come from
 * the same constructor and are shared, read-only objects.
 */
#include "text/windows_1252.h"

namespace linkscribe {

namespace {
// 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t kControlPictures = 0x2400;  // U+2400 SYMBOL FOR NULL and its row
constexpr char16_t kSymbolForDelete = 0x2421;
}  // namespace

// The reverse table has an entry for each of the 65536 UTF-16 code units, so a lookup needs no
// range check.
ByteCharacters::ByteCharacters(bool visibleControls) : bytes_(0x10000, -1) {
    for (int b = 0; b < 256; ++b) {
        char16_t c = static_cast<char16_t>(b);
        if (b >= 0x80 && b <= 0x9F) c = kHighControls[static_cast<size_t>(b - 0x80)];
        // CR (13) becomes U+240D, for example.
        if (visibleControls && b < 0x20 && b != '\t')
            c = static_cast<char16_t>(kControlPictures + b);
        if (visibleControls && b == 0x7F) c = kSymbolForDelete;
        characters_[static_cast<size_t>(b)] = c;
        // Uses the replaced character: in the view table U+240D leads back to 13, while U+000D
        // stays at -1.
        bytes_[c] = static_cast<std::int16_t>(b);
    }
}

const ByteCharacters& Windows1252() {
    // Built on the first call and kept until the program ends.
    static const ByteCharacters characters(false);
    return characters;
}

const ByteCharacters& Windows1252View() {
    static const ByteCharacters characters(true);
    return characters;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Replaced before the length is chosen, so U+FFFD takes the three-byte branch.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // U+20AC gives E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace linkscribe
