#pragma once

#include <cstdint>
#include <string_view>

#include "common/text_file.h"
#include "script/engine_state.h"

namespace linkscribe {

// Elements bounded by their length, and values that read as one. Every keyword here is nine
// characters or more without a blank at its start, so no line beginning with one has the
// shape of a pattern line: before these keywords such lines did nothing at all.
inline constexpr std::string_view kInitLength = "initlength";
inline constexpr std::string_view kCheckLength = "checklength";
inline constexpr std::string_view kIa5String = "ia5string";
inline constexpr std::string_view kBcdDigits = "bcddigits";
inline constexpr std::string_view kUnsignedInt = "unsignedint";
inline constexpr std::string_view kSignedInt = "signedint";
inline constexpr std::string_view kIa5Escaped = "ia5escaped";
inline constexpr std::string_view kObjectIdentifier = "objectidentifier";
inline constexpr std::string_view kBase128Int = "base128int";
inline constexpr std::string_view kAsn1Length = "asn1length";
// Lines of their own, without octets: the value decoded last times a power of ten; a text.
inline constexpr std::string_view kDecimalValue = "decimalvalue(";
inline constexpr std::string_view kAnnotation = "annotation";

// The text of the note "initlength" writes for an element longer than what holds it.
inline constexpr std::string_view kMalformedPastFrame =
    "malformed: the element runs past the frame";
inline constexpr std::string_view kMalformedPastContainer =
    "malformed: the element runs past its container";
// What unsignedint and signedint show for a number whose last octets the frame, or an
// element cut short, does not hold; the summary takes its "?".
inline constexpr std::string_view kCutNumber = "? (cut short)";

// How a value line shows its octets.
enum class ValueForm : std::uint8_t {
    Text,              // ia5string: the octets as characters
    EscapedText,       // ia5escaped: the same, controls and octets beyond IA5 escaped
    Digits,            // bcddigits: two digits an octet, the high half first; f is a filler
    Unsigned,          // unsignedint: one unsigned number, in decimal and hexadecimal
    Signed,            // signedint: one two's-complement number, in decimal and hexadecimal
    ObjectIdentifier,  // objectidentifier: an OBJECT IDENTIFIER's contents as dotted arcs
    Base128,           // base128int: octets up to one with bit 8 = 0, seven bits each
    Length,            // asn1length: X.690 length octets, as many as their form takes
};

// A value line as written: keyword, optional "(octets[,bits])", then the description. For
// asn1length the parentheses hold the fewest and the most contents octets the type allows.
struct ValueLine {
    static constexpr long long kRestOfElement = -1;
    ValueForm form = ValueForm::Text;
    long long octets = kRestOfElement;
    int bits = 0;                   // numbers only: the last bits of the octets (0: all)
    std::uint32_t description = 0;  // offset of the description in the line
    std::int32_t least = 0;         // asn1length: fewer contents octets are noted
    std::int32_t most = -1;         // asn1length: more are noted (-1: any number)
};

// Reads the arguments and finds the description of a line beginning with a value keyword.
ValueLine ParseValueLine(ValueForm form, std::string_view line);

// "decimalvalue(k)  description": the power of ten k (-18 to 18) and the description; a line
// without its ")" does nothing.
struct DecimalLine {
    bool closed = false;
    int scale = 0;
    std::uint32_t description = 0;
};
DecimalLine ParseDecimalLine(std::string_view line);

// Writes the description and the value decoded last (a decimal integer) times 10 to the k in
// decimal notation, in the place of a line without octet columns; makes it the value decoded
// last. A value that is no integer shows as "?".
void DecodeDecimalLine(const DecimalLine& decimal, std::string_view line, EngineState& state,
                       TextFileWriter& output);

// "annotation  text": the text, its leading blanks left out, in the place of a line without
// octet columns. Unlike "#" it writes nothing inside a skipped block.
void WriteAnnotation(std::string_view line, TextFileWriter& output);

// "initlength": the running file's element is the next LastValue octets. An element longer
// than the frame or the caller's element is cut to it, with a note.
void OpenElement(ScriptLevel& entry, EngineState& state, std::string_view bits,
                 TextFileWriter& output);

// "checklength": whether the current element has bits left at BitPos.
bool ElementHasBitsLeft(const ScriptLevel& entry, const EngineState& state, std::string_view bits);

// A value line over its octets from BitPos; like a matched pattern line it shows the
// hexadecimal column only at a new bit position, counts as a field there and moves on only
// outside a choice group. An empty range writes nothing. base128int and asn1length take as
// many octets as their encoding says, within the element.
void DecodeValueLine(const ValueLine& value, std::string_view line, ScriptLevel& entry,
                     EngineState& state, std::string_view bits, TextFileWriter& output);

}  // namespace linkscribe
