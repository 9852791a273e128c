/*
 * Prints length-prefixed fields of a frame and moves the shared read position behind them. A list
 * starts with a length octet, shown first, and its elements follow as bits, characters or an
 * amount; a bitmap has a six-bit length. Data that ends early yields shorter text, while the
 * position still moves by the claimed length.
 */
#include "script/element_lists.h"

#include "script/bit_values.h"
#include "script/engine_output.h"
#include "script/script_constants.h"

namespace linkscribe {

namespace {

constexpr int kBitmapLengthBits = 6;

// Up to three element octets, least significant first; other lengths show the length itself.
long long Amount(std::string_view bits, long long position, int length) {
    if (length < 1 || length > 3) return length;
    long long amount = 0;
    // Element i lies 8 * i behind the length octet, and the last one weighs most: octets 16 and 1
    // give 1 * 256 + 16 = 272.
    for (int i = length; i >= 1; --i) amount = amount * 256 + BitValue(bits, position + 8LL * i, 8);
    return amount;
}

}  // namespace

ListKind ElementListKind(std::string_view line) {
    // The whole line must match, so a keyword followed by anything else is listed octet by octet.
    if (line == "list ascii") return ListKind::Ascii;
    if (line == "list amount") return ListKind::Amount;
    return ListKind::BitsPerOctet;
}

void WriteLengthLine(std::string_view bits, long long position, TextFileWriter& output) {
    const std::string_view octet = BitText(bits, position, kOctetBits);
    WriteHexPair(output, octet);
    output.Write(std::string_view("  "));
    output.Write(octet);
    output.Write(std::string_view("  length="));
    WriteDecimal(output, BitValue(bits, position, kOctetBits));
    output.WriteLineEnd();
}

void DecodeElementList(std::string_view line, EngineState& state, std::string_view bits,
                       TextFileWriter& output) {
    DecodeElementList(ElementListKind(line), state, bits, output);
}

void DecodeElementList(ListKind kind, EngineState& state, std::string_view bits,
                       TextFileWriter& output) {
    const long long position = state.BitPos;
    const int length = BitValue(bits, position, kOctetBits);
    WriteLengthLine(bits, position, output);
    if (kind != ListKind::BitsPerOctet) {
        output.Write(BitText(bits, position + kOctetBits, kOctetBits));
        if (length >= 2) {
            output.Write(std::string_view(".."));
            output.Write(BitText(bits, position + 8LL * length, kOctetBits));
        }
        output.Write(std::string_view("  "));
        if (kind == ListKind::Amount) {
            WriteDecimal(output, Amount(bits, position, length));
            output.WriteLineEnd();
        }
    }
    // Stepping before reading skips the length octet first and ends on the last element, so one
    // more step is needed after the loop: from 1 with length 2 the reads are at 9 and 17, and the
    // position ends at 25.
    for (int i = 1; i <= length; ++i) {
        state.BitPos += kOctetBits;
        if (kind == ListKind::BitsPerOctet) {
            output.WriteLine(BitText(bits, state.BitPos, kOctetBits));
        } else if (kind == ListKind::Ascii) {
            // Raw bytes: control characters and zero bytes are written unchanged.
            output.Write(static_cast<char>(BitValue(bits, state.BitPos, kOctetBits)));
        }
    }
    if (kind == ListKind::Ascii) output.WriteLineEnd();
    state.BitPos += kOctetBits;
}

void DecodeBitmap(EngineState& state, std::string_view bits, TextFileWriter& output) {
    const int length = BitValue(bits, state.BitPos, kBitmapLengthBits);
    WriteBlanks(output, 6);
    output.Write(BitText(bits, state.BitPos, kBitmapLengthBits));
    output.Write(std::string_view("  BITMAP_LENGTH       : "));
    WriteDecimal(output, length);
    output.WriteLine(std::string_view("+1"));
    state.BitPos += kBitmapLengthBits;
    output.Write(std::string_view("              BITMAP              : "));
    // The stored length is one less than the number of bits: 000011 shows 3+1 and four bits,
    // moving the position by 10 in all.
    for (int i = 0; i <= length; ++i) {
        output.Write(BitText(bits, state.BitPos, 1));
        ++state.BitPos;
    }
    output.WriteLineEnd();
}

}  // namespace linkscribe
