#include "script/element_values.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "script/asn1_values.h"
#include "script/bit_values.h"
#include "script/engine_output.h"
#include "script/frame_summary.h"

namespace linkscribe {

namespace {

constexpr int kOctetBits = 8;
constexpr int kDecimalBits = 64;  // wider numbers are shown in hexadecimal only
// Counts larger than this behave alike: they claim more than any frame holds.
constexpr long long kMaxCount = 1'000'000'000;
constexpr int kDescriptionColumn = 14;  // blanks in front of a line without octet columns
constexpr int kMaxScale = 18;           // decimalvalue: powers of ten beyond behave alike

std::string_view KeywordOf(ValueForm form) {
    switch (form) {
        case ValueForm::Text:
            return kIa5String;
        case ValueForm::Digits:
            return kBcdDigits;
        case ValueForm::Unsigned:
            return kUnsignedInt;
        case ValueForm::Signed:
            return kSignedInt;
        case ValueForm::EscapedText:
            return kIa5Escaped;
        case ValueForm::ObjectIdentifier:
            return kObjectIdentifier;
        case ValueForm::Base128:
            return kBase128Int;
        case ValueForm::Length:
            return kAsn1Length;
    }
    return kIa5String;
}

// The octets of a bit text (a whole number of octets) as bytes.
std::string OctetBytes(std::string_view bits) {
    std::string octets(bits.size() / kOctetBits, '\0');
    for (size_t k = 0; k < octets.size(); ++k) {
        unsigned value = 0;
        for (size_t i = k * kOctetBits; i < (k + 1) * kOctetBits; ++i)
            value = value * 2 + (bits[i] == '1' ? 1 : 0);
        octets[k] = static_cast<char>(value);
    }
    return octets;
}

// Decimal digits after any leading blanks; returns false when there is none.
bool ReadCount(std::string_view text, size_t& i, long long& count) {
    while (i < text.size() && text[i] == ' ') ++i;
    // A failed read leaves count as it was, so the caller keeps its default: "(,4)" still means
    // the rest of the element, and the comma is found at i.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    count = 0;
    // Clamping at each digit keeps the product near ten thousand million at most, so a long run of
    // digits cannot overflow, and i still ends behind the last digit.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        count = std::min(count * 10 + (text[i] - '0'), kMaxCount);
    return true;
}

// Positions start at 1, so a frame of 24 bits ends at 25.
long long FrameEnd(std::string_view bits) {
    return static_cast<long long>(bits.size()) + 1;
}

char HexDigit(unsigned value) {
    return "0123456789abcdef"[value & 15];
}

// The bits as hexadecimal digits, zeros put in front up to a whole number of digits.
std::string HexDigits(std::string_view bits) {
    std::string hex;
    // The outer remainder turns 4 into 0 when the digits are already whole. Six bits 110101 get
    // two leading zeros and give "35".
    const size_t lead = (4 - bits.size() % 4) % 4;
    unsigned nibble = 0;
    for (size_t i = 0; i < lead + bits.size(); ++i) {
        nibble = nibble * 2 + (i >= lead && bits[i - lead] == '1' ? 1 : 0);
        if (i % 4 == 3) {
            hex.push_back(HexDigit(nibble));
            nibble = 0;
        }
    }
    return hex;
}

template <typename Number>
void AppendDecimal(std::string& text, Number number) {
    // The longest 64-bit number has 20 digits, so the conversion always fits and its error code
    // needs no check.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    text.append(digits, end);
}

// The value text of a number made of the given bits; sets LastValue when it fits. Without
// withHex, a number that fits is given without its hexadecimal in brackets.
std::string NumberText(std::string_view bits, bool isSigned, bool withHex, EngineState& state) {
    if (bits.size() > static_cast<size_t>(kDecimalBits)) return "0x" + HexDigits(bits);
    std::uint64_t value = 0;
    for (char bit : bits) value = value * 2 + (bit == '1' ? 1 : 0);
    std::string text;
    if (isSigned && !bits.empty() && bits[0] == '1') {
        // Two's complement: 2 to the bit count less the value, worked out without overflow.
        const std::uint64_t magnitude = bits.size() == static_cast<size_t>(kDecimalBits)
                                            ? ~value + 1
                                            : (std::uint64_t{1} << bits.size()) - value;
        text.push_back('-');
        AppendDecimal(text, magnitude);
        if (magnitude <= std::uint64_t{1} << 31)
            state.LastValue = static_cast<int>(-static_cast<long long>(magnitude));
    } else {
        AppendDecimal(text, value);
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            state.LastValue = static_cast<int>(value);
    }
    if (!withHex) return text;
    return text + " (0x" + HexDigits(bits) + ")";
}

void KeepLastValue(std::uint64_t value, EngineState& state) {
    const auto most = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    state.LastValue = static_cast<int>(std::min(value, most));
}

// The value text of the octets, and how much of it is the value a summary takes.
std::string ValueText(ValueForm form, std::string_view octets, int lastBits, EngineState& state,
                      size_t& valueLength) {
    // Without text only the value part is read.
    const bool withHex = state.WriteText;
    std::string text;
    valueLength = std::string::npos;
    switch (form) {
        case ValueForm::Text:
            text = OctetBytes(octets);
            break;
        case ValueForm::EscapedText:
            text = EscapedIa5Text(OctetBytes(octets), &valueLength);
            break;
        case ValueForm::Digits:
            for (char digit : HexDigits(octets)) {
                if (digit != 'f') text.push_back(digit);
            }
            break;
        case ValueForm::Unsigned:
        case ValueForm::Signed:
            text = NumberText(octets.substr(octets.size() - static_cast<size_t>(lastBits)),
                              form == ValueForm::Signed, withHex, state);
            valueLength = text.find(" (0x");
            break;
        case ValueForm::ObjectIdentifier:
            text = ObjectIdentifierText(OctetBytes(octets));
            valueLength = text.find(' ');
            break;
        case ValueForm::Base128: {
            std::uint64_t value = 0;
            if (Base128Value(OctetBytes(octets), value)) {
                AppendDecimal(text, value);
                KeepLastValue(value, state);
            } else {
                text = "? (more than 64 bits)";
                valueLength = 1;
            }
            break;
        }
        case ValueForm::Length:
            break;  // read with the contents behind it: LengthText
    }
    if (valueLength == std::string::npos) valueLength = text.size();
    return text;
}

// asn1length: the text of the length octets, the contents behind them up to contentsEnd.
std::string LengthText(std::string_view lengthBits, std::string_view bits, long long contents,
                       long long contentsEnd, EngineState& state, size_t& valueLength,
                       std::uint64_t& length) {
    const std::string lengthOctets = OctetBytes(lengthBits);
    const std::string behind = OctetBytes(
        BitText(bits, contents, std::max(0LL, (contentsEnd - contents) / kOctetBits * 8)));
    const Asn1Length read = ReadAsn1Length(lengthOctets, behind);
    length = read.fits ? read.value : std::numeric_limits<std::uint64_t>::max();
    KeepLastValue(length, state);
    return Asn1LengthText(read, valueLength);
}

// The note of a length outside what the type allows.
void WriteLengthNote(const ValueLine& value, std::uint64_t length, TextFileWriter& output) {
    const bool tooShort = length < static_cast<std::uint64_t>(value.least);
    const bool tooLong = value.most >= 0 && length > static_cast<std::uint64_t>(value.most);
    if (!tooShort && !tooLong) return;
    WriteBlanks(output, kDescriptionColumn);
    output.Write(std::string_view("malformed: "));
    WriteDecimal(output, static_cast<long long>(std::min<std::uint64_t>(length, kMaxCount)));
    output.Write(length == 1 ? std::string_view(" contents octet, the type takes ")
                             : std::string_view(" contents octets, the type takes "));
    if (value.most == value.least) {
        WriteDecimal(output, value.least);
    } else if (value.most < 0) {
        output.Write(std::string_view("at least "));
        WriteDecimal(output, value.least);
    } else {
        WriteDecimal(output, value.least);
        output.Write(std::string_view(" to "));
        WriteDecimal(output, value.most);
    }
    output.Write(std::string_view(" (X.690)"));
    output.WriteLineEnd();
}

}  // namespace

ValueLine ParseValueLine(ValueForm form, std::string_view line) {
    ValueLine value;
    value.form = form;
    size_t i = KeywordOf(form).size();
    if (i < line.size() && line[i] == '(') {
        const size_t close = line.find(')', i);
        const std::string_view arguments = line.substr(
            i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
        size_t at = 0;
        long long count = 0;
        long long second = -1;
        const bool first = ReadCount(arguments, at, count);
        if (at < arguments.size() && arguments[at] == ',') {
            ++at;
            if (!ReadCount(arguments, at, second)) second = -1;
        }
        if (form == ValueForm::Length) {
            if (first) value.least = static_cast<std::int32_t>(count);
            value.most = static_cast<std::int32_t>(second);
        } else {
            if (first) value.octets = count;
            if (second >= 0) value.bits = static_cast<int>(std::min(second, kMaxCount));
        }
        i = close == std::string_view::npos ? line.size() : close + 1;
    }
    while (i < line.size() && line[i] == ' ') ++i;
    value.description = static_cast<std::uint32_t>(i);
    return value;
}

void OpenElement(ScriptLevel& entry, EngineState& state, std::string_view bits,
                 TextFileWriter& output) {
    const long long start = state.BitPos;
    // A negative number decoded before counts as length 0: the element is empty and never marked
    // as cut.
    const long long claimed = std::max(state.LastValue, 0);
    const long long frameEnd = FrameEnd(bits);
    // Outside any element ContainerEnd is kNoElement, so the frame is the limit.
    const long long container = std::min<long long>(entry.ContainerEnd, frameEnd);
    long long end = start + kOctetBits * claimed;
    entry.ElementCut = claimed > 0 && end > container;
    // With start 17, length 5 and a container ending at 41, the claimed end is 57. The note then
    // says 3 octets are left, and the element ends at 41.
    if (entry.ElementCut) {
        WriteBlanks(output, kDescriptionColumn);
        output.Write(container < frameEnd ? kMalformedPastContainer : kMalformedPastFrame);
        output.Write(std::string_view(" (length "));
        WriteDecimal(output, claimed);
        output.Write(std::string_view(", "));
        // BitPos may already lie behind the container; the count then stays at 0 instead of going
        // negative.
        const long long left = std::max(0LL, (container - start) / kOctetBits);
        WriteDecimal(output, left);
        output.Write(left == 1 ? std::string_view(" octet left)")
                               : std::string_view(" octets left)"));
        output.WriteLineEnd();
        end = std::max(container, start);
    }
    // Fits an int, because end is by now no larger than the greater of start and container.
    entry.ElementEnd = static_cast<int>(end);
}

bool ElementHasBitsLeft(const ScriptLevel& entry, const EngineState& state, std::string_view bits) {
    // The frame end matters when no element was opened, since ElementEnd is then far behind the
    // last bit.
    return state.BitPos < std::min<long long>(entry.ElementEnd, FrameEnd(bits));
}

namespace {

// How many octets from start a base128int or asn1length takes, given the octets there are;
// cut when they end before the encoding does.
long long EncodedOctets(ValueForm form, std::string_view bits, long long start, long long there,
                        bool& cut) {
    cut = false;
    if (there <= 0) return 0;
    long long needed = 0;
    if (form == ValueForm::Base128) {
        // Bits missing from the last octet count as 0, as everywhere.
        needed = there + 1;  // not finished within them
        for (long long i = 0; i < there; ++i) {
            if (BitValue(bits, start + kOctetBits * i, 1) == 0) {
                needed = i + 1;
                break;
            }
        }
    } else {
        needed = static_cast<long long>(
            LengthOctets(static_cast<unsigned char>(BitValue(bits, start, kOctetBits))));
    }
    cut = needed > there;
    return cut ? there : needed;
}

// The printed form of a value line: hex column or blanks, the bits of a one-octet field or the
// blanks of a longer one, the description and the value text, and a length's note.
void WriteValueLine(const ValueLine& value, std::string_view line, long long start,
                    std::string_view field, long long octets, int lastBits, std::string_view text,
                    std::uint64_t length, bool cut, bool hexColumn, std::string_view bits,
                    TextFileWriter& output) {
    if (octets == 1) {
        if (hexColumn) {
            WriteHexPair(output, field);
            output.Write(std::string_view("  "));
        } else {
            WriteBlanks(output, 4);
        }
        // Right-aligned, the bits in front of the last ones shown as '-'.
        char shown[kOctetBits];
        const size_t blanks = static_cast<size_t>(kOctetBits) - field.size();
        std::memset(shown, ' ', blanks);
        std::memcpy(shown + blanks, field.data(), field.size());
        for (int i = 0; i < kOctetBits - lastBits; ++i) {
            if (shown[i] != ' ') shown[i] = '-';
        }
        output.Write(std::string_view(shown, sizeof shown));
        output.Write(std::string_view("  "));
    } else if (hexColumn) {
        WriteHexPair(output, BitText(bits, start, kOctetBits));
        output.Write(std::string_view(".."));
        WriteHexPair(output, BitText(bits, start + kOctetBits * (octets - 1), kOctetBits));
        WriteBlanks(output, kDescriptionColumn - 6);
    } else {
        WriteBlanks(output, kDescriptionColumn);
    }
    const std::string_view description =
        line.substr(std::min<size_t>(value.description, line.size()));
    if (!description.empty()) {
        output.Write(description);
        output.Write(' ');
    }
    output.Write(text);
    output.WriteLineEnd();
    if (value.form == ValueForm::Length && !cut) WriteLengthNote(value, length, output);
}

}  // namespace

void DecodeValueLine(const ValueLine& value, std::string_view line, ScriptLevel& entry,
                     EngineState& state, std::string_view bits, TextFileWriter& output) {
    const long long start = state.BitPos;
    const long long frameEnd = FrameEnd(bits);
    const long long elementEnd = std::min<long long>(entry.ElementEnd, frameEnd);
    long long octets = value.form == ValueForm::Length ? ValueLine::kRestOfElement : value.octets;
    const bool toElementEnd = octets == ValueLine::kRestOfElement;
    if (toElementEnd) octets = std::max(0LL, (elementEnd - start) / 8);
    // Never more than the frame holds: what lies behind it would only read as 0.
    const long long inFrame = (frameEnd - start + kOctetBits - 1) / kOctetBits;
    // A number without its last octets is no number: a text or digits still show what is there.
    const bool number = value.form == ValueForm::Unsigned || value.form == ValueForm::Signed;
    const bool encoded = value.form == ValueForm::Base128 || value.form == ValueForm::Length;
    bool cut = number && (toElementEnd ? entry.ElementCut : octets > inFrame);
    octets = std::min(octets, inFrame);
    if (encoded) octets = EncodedOctets(value.form, bits, start, octets, cut);
    if (octets <= 0) return;

    const int width = static_cast<int>(kOctetBits * octets);
    const std::string_view field = BitText(bits, start, width);
    std::string missing;  // missing bits count as 0
    std::string_view padded = field;
    if (field.size() < static_cast<size_t>(width)) {
        missing.assign(field);
        missing.resize(static_cast<size_t>(width), '0');
        padded = missing;
    }
    const int lastBits = value.bits > 0 ? std::min(value.bits, width) : width;
    size_t valueLength = 0;
    std::uint64_t length = 0;
    std::string text;
    if (cut) {
        text = kCutNumber;
        valueLength = 1;
        if (value.form == ValueForm::Length) state.LastValue = 0;
    } else if (value.form == ValueForm::Length) {
        text = LengthText(padded, bits, start + width, elementEnd, state, valueLength, length);
    } else {
        text = ValueText(value.form, padded, lastBits, state, valueLength);
    }

    // Without text the line is only carried out: its value and position still count.
    if (state.WriteText)
        WriteValueLine(value, line, start, field, octets, lastBits, text, length, cut,
                       start != state.LastPrintedPos && !state.HexOff, bits, output);

    if (start != state.LastPrintedPos) ++state.FieldCount;
    state.LastPrintedPos = state.BitPos;
    if (!entry.InChoice) state.BitPos += width;
    state.LastText.swap(text);  // the text is not read again here
    // A number's summary value is its decimal part, without the hexadecimal in brackets.
    state.LastTextValue = valueLength;
    state.LastFromValueLine = true;
}

DecimalLine ParseDecimalLine(std::string_view line) {
    DecimalLine decimal;
    const size_t close = line.find(')', kDecimalValue.size());
    if (close == std::string_view::npos) return decimal;
    decimal.closed = true;
    size_t i = kDecimalValue.size();
    while (i < close && line[i] == ' ') ++i;
    const bool negative = i < close && line[i] == '-';
    if (i < close && (line[i] == '-' || line[i] == '+')) ++i;
    int scale = 0;
    for (; i < close && line[i] >= '0' && line[i] <= '9'; ++i)
        scale = std::min(scale * 10 + (line[i] - '0'), kMaxScale);
    decimal.scale = negative ? -scale : scale;
    size_t description = close + 1;
    while (description < line.size() && line[description] == ' ') ++description;
    decimal.description = static_cast<std::uint32_t>(description);
    return decimal;
}

void DecodeDecimalLine(const DecimalLine& decimal, std::string_view line, EngineState& state,
                       TextFileWriter& output) {
    if (!decimal.closed) return;
    char digits[16];
    const std::string_view last = LastDecodedValue(state, digits);
    // An optional minus, digits, and a fraction behind a point: the digits without the point
    // and where the point stands, moved by the power of ten.
    const bool negative = last.starts_with('-');
    const std::string_view magnitude = last.substr(negative ? 1 : 0);
    const size_t point = magnitude.find('.');
    const std::string_view whole = magnitude.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : magnitude.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        return part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    std::string text;
    if (whole.empty() || !allDigits(whole) || !allDigits(fraction) ||
        (point != std::string_view::npos && fraction.empty())) {
        text = "?";
    } else {
        std::string number(whole);
        number.append(fraction);
        const long long exponent = decimal.scale - static_cast<long long>(fraction.size());
        if (exponent >= 0) {
            number.append(static_cast<size_t>(exponent), '0');
        } else {
            const size_t places = static_cast<size_t>(-exponent);
            if (number.size() <= places) number.insert(0, places + 1 - number.size(), '0');
            number.insert(number.size() - places, 1, '.');
        }
        // No leading zeros, but for one in front of the point or standing alone.
        size_t lead = 0;
        while (lead + 1 < number.size() && number[lead] == '0' && number[lead + 1] != '.') ++lead;
        number.erase(0, lead);
        text = negative ? "-" + number : number;
    }
    if (state.WriteText) {
        WriteBlanks(output, kDescriptionColumn);
        const std::string_view description =
            line.substr(std::min<size_t>(decimal.description, line.size()));
        if (!description.empty()) {
            output.Write(description);
            output.Write(' ');
        }
        output.Write(text);
        output.WriteLineEnd();
    }
    state.LastText = text;
    state.LastTextValue = text.size();
    state.LastFromValueLine = true;
}

void WriteAnnotation(std::string_view line, TextFileWriter& output) {
    std::string_view text = line.substr(std::min(kAnnotation.size(), line.size()));
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(' ')));
    WriteBlanks(output, kDescriptionColumn);
    output.Write(text);
    output.WriteLineEnd();
}

}  // namespace linkscribe
