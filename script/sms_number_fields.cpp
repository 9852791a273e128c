#include "script/sms_number_fields.h"

#include <array>

#include "script/bit_values.h"
#include "script/engine_output.h"
#include "script/script_constants.h"

namespace linkscribe {

namespace {

constexpr int kSeptetBits = 7;
constexpr int kCharactersPerLine = 40;
constexpr int kLabelColumns = 36;
// A length octet claims at most 255 characters: 224 octets of packed text.
constexpr int kMaxTextOctets = (255 * kSeptetBits + kOctetBits - 1) / kOctetBits;
constexpr std::string_view kNumberLabel = "        number              : ";
// Digit strings longer than this behave alike (every read falls before the bit string).
constexpr long long kMaxOctetsBack = 1'000'000'000;

// Length and header-length lines: hex column (or blanks after "hex off"), bits, label, number.
void WriteCountLine(const EngineState& state, std::string_view bits, std::string_view label,
                    int count, TextFileWriter& output) {
    const std::string_view octet = BitText(bits, state.BitPos, kOctetBits);
    if (state.HexOff) {
        WriteBlanks(output, 4);
    } else {
        WriteHexPair(output, octet);
        output.Write(std::string_view("  "));
    }
    output.Write(octet);
    output.Write(label);
    WriteDecimal(output, count);
    output.WriteLineEnd();
}

// One digit octet: the low half first; a high half of f after an odd digit count is filler.
void WriteDigitOctet(EngineState& state, std::string_view bits, TextFileWriter& output) {
    const std::array<char, 2> pair = HexPair(BitText(bits, state.BitPos, kOctetBits));
    output.Write(pair[1]);
    if (pair[0] != 'f') output.Write(pair[0]);
    state.BitPos += kOctetBits;
}

// A number line: the first and the last digit octet in hexadecimal, the label, then the
// digits of count octets from BitPos on (none when count is 0 or less).
void WriteDigitOctets(EngineState& state, std::string_view bits, long long count,
                      TextFileWriter& output) {
    const long long first = state.BitPos;
    WriteHexPair(output, BitText(bits, first, kOctetBits));
    output.Write(std::string_view(".."));
    WriteHexPair(output, BitText(bits, first + kOctetBits * (count - 1), kOctetBits));
    output.Write(kNumberLabel);
    for (long long i = 0; i < count; ++i) WriteDigitOctet(state, bits, output);
    output.WriteLineEnd();
}

// Decimal digits after any leading blanks, up to the first other character.
long long ReadOctetsBack(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kMaxOctetsBack) value = kMaxOctetsBack;
    }
    return value;
}

}  // namespace

void DecodeShortMessage(std::string_view line, EngineState& state, std::string_view bits,
                        TextFileWriter& output) {
    DecodeShortMessage(line.starts_with("list ems") ? ShortMessageKind::Ems : ShortMessageKind::Sms,
                       state, bits, output);
}

void DecodeShortMessage(ShortMessageKind kind, EngineState& state, std::string_view bits,
                        TextFileWriter& output) {
    const bool withHeader = kind == ShortMessageKind::Ems;
    int characters = BitValue(bits, state.BitPos, kOctetBits);
    WriteCountLine(state, bits, "  SMS_LENGTH          : ", characters, output);
    state.BitPos += kOctetBits;
    if (characters == 0) return;
    if (withHeader) {
        const int headerLength = BitValue(bits, state.BitPos, kOctetBits);
        WriteCountLine(state, bits, "  HEADER_LENGTH       : ", headerLength, output);
        state.BitPos += kOctetBits;
        output.Write(std::string_view("              HEADER              : "));
        for (int i = 0; i < headerLength; ++i) {
            WriteHexPair(output, BitText(bits, state.BitPos, kOctetBits));
            output.Write(' ');
            state.BitPos += kOctetBits;
        }
        output.WriteLineEnd();
        characters -= headerLength + 1;
    }
    output.Write(std::string_view("              SMS_TEXT            : "));

    // The octets in reverse order, so that the septets read right to left from the end.
    const int octets =
        characters > 0 ? (characters * kSeptetBits + kOctetBits - 1) / kOctetBits : 0;
    std::array<char, kMaxTextOctets * kOctetBits> buffer;
    size_t gathered = 0;
    for (int i = octets - 1; i >= 0; --i) {
        const std::string_view octet =
            BitText(bits, static_cast<long long>(state.BitPos) + 8LL * i, kOctetBits);
        octet.copy(buffer.data() + gathered, octet.size());
        gathered += octet.size();
    }
    state.BitPos += kOctetBits * octets;
    const std::string_view text(buffer.data(), gathered);
    const long long end = static_cast<long long>(gathered);
    for (int g = 1; g <= characters - 1; ++g) {
        output.Write(static_cast<char>(BitValue(text, end - kSeptetBits * g + 1, kSeptetBits)));
        if (g % kCharactersPerLine == 0) {
            output.WriteLineEnd();
            WriteBlanks(output, kLabelColumns);
        }
    }
    output.WriteLineEnd();
}

long long NumberOctetsBack(std::string_view line) {
    constexpr size_t kArgument = 7;  // behind "number("
    return line.find(')', kArgument) != std::string_view::npos
               ? ReadOctetsBack(line.substr(kArgument))
               : 0;
}

void DecodeNumber(std::string_view line, EngineState& state, std::string_view bits,
                  TextFileWriter& output) {
    DecodeNumberField(NumberOctetsBack(line), state, bits, output);
}

void DecodeNumberField(long long back, EngineState& state, std::string_view bits,
                       TextFileWriter& output) {
    const long long position = state.BitPos;
    const long long length = BitValue(bits, position - kOctetBits * back, kOctetBits);
    if (length == back - 1) return;
    WriteDigitOctets(state, bits, length - back + 1, output);
}

long long AddressNumberOctetsBack(std::string_view line) {
    constexpr size_t kArgument = 9;  // behind "danumber("
    return line.size() > kArgument && line[kArgument] >= '0' && line[kArgument] <= '9'
               ? line[kArgument] - '0'
               : 0;
}

void DecodeAddressNumber(std::string_view line, EngineState& state, std::string_view bits,
                         TextFileWriter& output) {
    DecodeAddressNumberField(AddressNumberOctetsBack(line), state, bits, output);
}

void DecodeAddressNumberField(long long back, EngineState& state, std::string_view bits,
                              TextFileWriter& output) {
    const long long position = state.BitPos;
    const int digits = BitValue(bits, position - kOctetBits * back, kOctetBits);
    if (digits == 0) return;
    WriteDigitOctets(state, bits, (digits + 1) / 2, output);
}

}  // namespace linkscribe
