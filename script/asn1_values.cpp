#include "script/asn1_values.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace linkscribe {

namespace {

constexpr unsigned char kMoreOctets = 0x80;     // bit 8 of a base-128 octet: another follows
constexpr unsigned char kHighTagNumber = 0x1f;  // X.690 8.1.2.4: the tag number follows
constexpr unsigned char kIndefinite = 0x80;     // X.690 8.1.3.6
constexpr unsigned char kReserved = 0xff;       // X.690 8.1.3.5 c
constexpr int kDeepestNesting = 32;             // indefinite elements inside each other
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

void AppendHexEscape(std::string& text, unsigned char octet) {
    text += "\\x";
    text.push_back("0123456789abcdef"[octet >> 4]);
    text.push_back("0123456789abcdef"[octet & 15]);
}

template <typename Number>
void AppendDecimal(std::string& text, Number number) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

std::size_t EndOfContents(std::string_view octets, int depth);

// The octets an element at the start of octets takes, tag to contents (and, in the
// indefinite form, its end-of-contents octets); kNotFound when it does not end in them.
std::size_t ElementSize(std::string_view octets, int depth) {
    if (octets.empty()) return kNotFound;
    std::size_t at = 1;
    if ((static_cast<unsigned char>(octets[0]) & kHighTagNumber) == kHighTagNumber) {
        const std::size_t number = Base128Octets(octets.substr(1));
        if (number == 0) return kNotFound;
        at += number;
    }
    if (at >= octets.size()) return kNotFound;
    const unsigned char first = static_cast<unsigned char>(octets[at]);
    const std::size_t lengthOctets = LengthOctets(first);
    if (first == kReserved || at + lengthOctets > octets.size()) return kNotFound;
    if (first == kIndefinite) {
        if (depth >= kDeepestNesting) return kNotFound;
        const std::size_t contents = at + 1;
        const std::size_t end = EndOfContents(octets.substr(contents), depth + 1);
        return end == kNotFound ? kNotFound : contents + end + 2;
    }
    const Asn1Length length = ReadAsn1Length(octets.substr(at, lengthOctets), {});
    const std::size_t contents = at + lengthOctets;
    if (!length.fits || length.value > octets.size() - contents) return kNotFound;
    return contents + static_cast<std::size_t>(length.value);
}

// Where the end-of-contents octets (00 00) close the elements at the start of octets.
std::size_t EndOfContents(std::string_view octets, int depth) {
    std::size_t at = 0;
    while (at + 1 < octets.size()) {
        if (octets[at] == 0 && octets[at + 1] == 0) return at;
        const std::size_t size = ElementSize(octets.substr(at), depth);
        if (size == kNotFound) return kNotFound;
        at += size;
    }
    return kNotFound;
}

}  // namespace

std::string EscapedIa5Text(std::string_view octets, std::size_t* textLength) {
    std::string text;
    std::vector<unsigned char> notIa5;
    for (const char c : octets) {
        const auto octet = static_cast<unsigned char>(c);
        if (octet == '\\') {
            text += "\\\\";
        } else if (octet >= 0x20 && octet < 0x7f) {
            text.push_back(c);
        } else if (octet == '\t') {
            text += "\\t";
        } else if (octet == '\n') {
            text += "\\n";
        } else if (octet == '\r') {
            text += "\\r";
        } else {
            AppendHexEscape(text, octet);
            if (octet >= 0x80 && std::find(notIa5.begin(), notIa5.end(), octet) == notIa5.end())
                notIa5.push_back(octet);
        }
    }
    if (textLength != nullptr) *textLength = text.size();
    if (!notIa5.empty()) {
        text += " (not IA5:";
        for (const unsigned char octet : notIa5) {
            text.push_back(' ');
            AppendHexEscape(text, octet);
        }
        text.push_back(')');
    }
    return text;
}

std::size_t Base128Octets(std::string_view octets) {
    for (std::size_t i = 0; i < octets.size(); ++i) {
        if ((static_cast<unsigned char>(octets[i]) & kMoreOctets) == 0) return i + 1;
    }
    return 0;
}

bool Base128Value(std::string_view octets, std::uint64_t& value) {
    value = 0;
    for (const char c : octets) {
        if (value >> 57 != 0) return false;  // seven more bits would not fit
        value = value << 7 | (static_cast<unsigned char>(c) & 0x7f);
    }
    return true;
}

std::string ObjectIdentifierText(std::string_view octets) {
    std::string text;
    bool first = true;
    while (!octets.empty()) {
        const std::size_t size = Base128Octets(octets);
        if (size == 0) {
            // The last subidentifier goes on past the contents (X.690 8.19.2).
            text += first ? "?" : ".?";
            text += " (malformed: the last subidentifier is not finished)";
            return text;
        }
        std::uint64_t value = 0;
        const bool fits = Base128Value(octets.substr(0, size), value);
        if (!first) text.push_back('.');
        if (!fits) {
            text.push_back('?');
        } else if (first) {
            // The first subidentifier holds two arcs: 40 X + Y (X.690 8.19.4).
            const std::uint64_t arc = value < 40 ? 0 : value < 80 ? 1 : 2;
            AppendDecimal(text, arc);
            text.push_back('.');
            AppendDecimal(text, value - 40 * arc);
        } else {
            AppendDecimal(text, value);
        }
        first = false;
        octets.remove_prefix(size);
    }
    return text;
}

std::size_t LengthOctets(unsigned char first) {
    if (first <= kIndefinite || first == kReserved) return 1;
    return 1 + (first & 0x7f);
}

Asn1Length ReadAsn1Length(std::string_view lengthOctets, std::string_view contents) {
    Asn1Length length;
    const unsigned char first = static_cast<unsigned char>(lengthOctets[0]);
    if (first < kIndefinite) {
        length.value = first;
    } else if (first == kIndefinite) {
        length.form = Asn1Length::Form::Indefinite;
        const std::size_t end = EndOfContents(contents, 1);
        length.endFound = end != kNotFound;
        length.value = length.endFound ? end : contents.size();
    } else if (first == kReserved) {
        length.form = Asn1Length::Form::Reserved;
        length.value = contents.size();
    } else {
        length.form = Asn1Length::Form::Long;
        for (const char c : lengthOctets.substr(1)) {
            if (length.value >> 56 != 0) length.fits = false;
            length.value = length.value << 8 | static_cast<unsigned char>(c);
        }
    }
    return length;
}

std::string Asn1LengthText(const Asn1Length& length, std::size_t& numberLength) {
    std::string text;
    switch (length.form) {
        case Asn1Length::Form::Short:
            AppendDecimal(text, length.value);
            numberLength = text.size();
            return text;
        case Asn1Length::Form::Long:
            if (length.fits) {
                AppendDecimal(text, length.value);
            } else {
                text = "?";
            }
            numberLength = text.size();
            text += length.fits ? " (long form)" : " (long form, more than 64 bits)";
            return text;
        case Asn1Length::Form::Indefinite:
            text = "indefinite";
            numberLength = text.size();
            if (length.endFound) {
                text += " (";
                AppendDecimal(text, length.value);
                text += length.value == 1 ? " octet" : " octets";
                text += " up to the end-of-contents octets)";
            } else {
                text += " (malformed: no end-of-contents octets before the end)";
            }
            return text;
        case Asn1Length::Form::Reserved:
            text = "? (reserved form ff, malformed: X.690 8.1.3.5)";
            numberLength = 1;
            return text;
    }
    return text;
}

}  // namespace linkscribe
