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
    Text,      // ia5string: the octets as characters
    Digits,    // bcddigits: two digits an octet, the high half first; f is a filler
    Unsigned,  // unsignedint: one unsigned number, in decimal and hexadecimal
    Signed,    // signedint: one two's-complement number, in decimal and hexadecimal
};

// A value line as written: keyword, optional "(octets[,bits])", then the description.
struct ValueLine {
    static constexpr long long kRestOfElement = -1;
    ValueForm form = ValueForm::Text;
    long long octets = kRestOfElement;
    int bits = 0;                   // numbers only: the last bits of the octets (0: all)
    std::uint32_t description = 0;  // offset of the description in the line
};

// Reads the arguments and finds the description of a line beginning with a value keyword.
ValueLine ParseValueLine(ValueForm form, std::string_view line);

// "initlength": the running file's element is the next LastValue octets. An element longer
// than the frame or the caller's element is cut to it, with a note.
void OpenElement(ScriptLevel& entry, EngineState& state, std::string_view bits,
                 TextFileWriter& output);

// "checklength": whether the current element has bits left at BitPos.
bool ElementHasBitsLeft(const ScriptLevel& entry, const EngineState& state, std::string_view bits);

// A value line over its octets from BitPos; like a matched pattern line it shows the
// hexadecimal column only at a new bit position, counts as a field there and moves on only
// outside a choice group. An empty range writes nothing.
void DecodeValueLine(const ValueLine& value, std::string_view line, ScriptLevel& entry,
                     EngineState& state, std::string_view bits, TextFileWriter& output);

}  // namespace linkscribe
