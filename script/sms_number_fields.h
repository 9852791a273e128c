#pragma once

#include <string_view>

#include "common/text_file.h"
#include "script/engine_state.h"

namespace linkscribe {

// "list sms" / "list ems": a length octet (for ems a header in front) and a text of 7-bit
// characters packed into octets (3GPP TS 23.038, default alphabet packing).
void DecodeShortMessage(std::string_view line, EngineState& state, std::string_view bits,
                        TextFileWriter& output);
enum class ShortMessageKind : unsigned char { Sms, Ems };  // ems: with a header
void DecodeShortMessage(ShortMessageKind kind, EngineState& state, std::string_view bits,
                        TextFileWriter& output);

// "number(k)": two digits per octet up to the end of the element whose length octet stands
// k octets back.
void DecodeNumber(std::string_view line, EngineState& state, std::string_view bits,
                  TextFileWriter& output);
// The k of a "number(" line: the decimal number behind the parenthesis when a ")" follows.
long long NumberOctetsBack(std::string_view line);
void DecodeNumberField(long long octetsBack, EngineState& state, std::string_view bits,
                       TextFileWriter& output);

// "danumber(k)": the length octet k octets back counts digits.
void DecodeAddressNumber(std::string_view line, EngineState& state, std::string_view bits,
                         TextFileWriter& output);
// The k of a "danumber(" line: the one digit behind the parenthesis, else 0.
long long AddressNumberOctetsBack(std::string_view line);
void DecodeAddressNumberField(long long octetsBack, EngineState& state, std::string_view bits,
                              TextFileWriter& output);

}  // namespace linkscribe
