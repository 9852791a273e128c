#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace linkscribe {

// The texts of the value lines that read octets by the rules of IA5 (T.50) and ASN.1's basic
// encoding (X.690). They work on the octets as bytes.

// IA5 characters that keep a decode line on its line: printable ones as they are, "\" doubled,
// controls as \t \n \r or \xhh, octets above 7f (no IA5) as \xhh, named after the text.
// textLength receives the length of the text without that note.
std::string EscapedIa5Text(std::string_view octets, std::size_t* textLength = nullptr);

// How many octets a base-128 number (X.690 8.1.2.4.2, 8.19.2) starting at octets[0] takes:
// up to the first octet whose bit 8 is 0. 0 when none of the given octets ends it.
std::size_t Base128Octets(std::string_view octets);

// The number of the base-128 octets, or false when it needs more than 64 bits.
bool Base128Value(std::string_view octets, std::uint64_t& value);

// An OBJECT IDENTIFIER's contents (X.690 8.19) as dotted arcs: 0.4.0.359.1.26.
std::string ObjectIdentifierText(std::string_view octets);

// The length octets (X.690 8.1.3) that start with the given octet: 1 for the short, the
// indefinite and the reserved form, 1 + n for the long form with n octets.
std::size_t LengthOctets(unsigned char first);

// What the length octets say.
struct Asn1Length {
    enum class Form { Short, Long, Indefinite, Reserved } form = Form::Short;
    bool fits = true;         // the length fits 64 bits (long form)
    std::uint64_t value = 0;  // the contents octets (indefinite: up to the end-of-contents)
    bool endFound = false;    // indefinite: the end-of-contents octets were found
};

// Reads length octets (all of them present); for the indefinite form, contents are the
// octets behind them, searched for the end-of-contents octets that close the element.
Asn1Length ReadAsn1Length(std::string_view lengthOctets, std::string_view contents);

// The text a length line shows, and how much of it is the number (for the summary).
std::string Asn1LengthText(const Asn1Length& length, std::size_t& numberLength);

}  // namespace linkscribe
