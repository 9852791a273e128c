#pragma once

#include <string_view>

#include "common/text_file.h"
#include "script/engine_state.h"

namespace linkscribe {

enum class ListKind : unsigned char { Ascii, Amount, BitsPerOctet };

// Only the exact keyword lines decode; anything behind them turns the list into raw bits.
ListKind ElementListKind(std::string_view line);

// "list ascii" / "list amount" (and longer lines beginning so): a length octet and its
// element octets, as characters, a little-endian number, or one line of bits per octet.
void DecodeElementList(std::string_view line, EngineState& state, std::string_view bits,
                       TextFileWriter& output);
void DecodeElementList(ListKind kind, EngineState& state, std::string_view bits,
                       TextFileWriter& output);

// "list bitmap": a six-bit length n and n + 1 bits.
void DecodeBitmap(EngineState& state, std::string_view bits, TextFileWriter& output);

// The length-octet line of length blocks and element lists: hex, bits, "length=" and value.
void WriteLengthLine(std::string_view bits, long long position, TextFileWriter& output);

}  // namespace linkscribe
