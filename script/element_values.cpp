/*
 * Decodes the value keywords and keeps elements inside the bounds their length gives.
 * ParseValueLine reduces a line to counts and a description offset; DecodeValueLine applies these
 * at BitPos, writes the output line and leaves the printed text in LastText for the summary.
 * OpenElement turns LastValue into ElementEnd, so the line that decodes the length has to run
 * before it. ElementHasBitsLeft and value lines without an octet count then depend on that bound.
 * Bit positions count from 1, and an end is the first position behind its range.
 */
#include "script/element_values.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "script/bit_values.h"
#include "script/engine_output.h"

namespace linkscribe {

namespace {

constexpr int kOctetBits = 8;
constexpr int kDecimalBits = 64;  // wider numbers are shown in hexadecimal only
// Counts larger than this behave alike: they claim more than any frame holds.
constexpr long long kMaxCount = 1'000'000'000;
constexpr int kDescriptionColumn = 14;  // blanks in front of a line without octet columns

// ParseValueLine needs only the length of the keyword, to find where the arguments start.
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
    }
    return kIa5String;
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

// The value text of a number made of the given bits; sets LastValue when it fits.
std::string NumberText(std::string_view bits, bool isSigned, EngineState& state) {
    const std::string hex = HexDigits(bits);
    // LastValue keeps its earlier value here, as it does below for numbers outside the range of
    // int.
    if (bits.size() > static_cast<size_t>(kDecimalBits)) return "0x" + hex;
    std::uint64_t value = 0;
    for (char bit : bits) value = value * 2 + (bit == '1' ? 1 : 0);
    std::string text;
    // The eight bits 11111110 are 254, and 256 - 254 gives "-2 (0xfe)". A full 64-bit number takes
    // the complement instead, because shifting by 64 is undefined.
    if (isSigned && !bits.empty() && bits[0] == '1') {
        // Two's complement: 2 to the bit count less the value, worked out without overflow.
        const std::uint64_t magnitude = bits.size() == static_cast<size_t>(kDecimalBits)
                                            ? ~value + 1
                                            : (std::uint64_t{1} << bits.size()) - value;
        text.push_back('-');
        AppendDecimal(text, magnitude);
        // A magnitude of 2 to the 31 is the lowest int. Negating it as a long long avoids the
        // overflow an int would have.
        if (magnitude <= std::uint64_t{1} << 31)
            state.LastValue = static_cast<int>(-static_cast<long long>(magnitude));
    } else {
        AppendDecimal(text, value);
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            state.LastValue = static_cast<int>(value);
    }
    return text + " (0x" + hex + ")";
}

std::string ValueText(ValueForm form, std::string_view octets, int lastBits, EngineState& state) {
    std::string text;
    switch (form) {
        case ValueForm::Text:
            // Expects whole octets, which the padding in DecodeValueLine ensures; the 1 is added
            // because BitValue counts positions from 1.
            for (size_t i = 0; i < octets.size(); i += kOctetBits)
                text.push_back(
                    static_cast<char>(BitValue(octets, static_cast<long long>(i) + 1, 8)));
            break;
        case ValueForm::Digits:
            for (char digit : HexDigits(octets)) {
                // Fillers are dropped wherever they stand, so the octets 21 f3 give "213"; the
                // digits a to e stay as letters.
                if (digit != 'f') text.push_back(digit);
            }
            break;
        case ValueForm::Unsigned:
        case ValueForm::Signed:
            // The caller caps lastBits at the width of the octets, otherwise the subtraction would
            // wrap. With 4 bits of 10100101 only 0101 is left, shown as "5 (0x5)".
            text = NumberText(octets.substr(octets.size() - static_cast<size_t>(lastBits)),
                              form == ValueForm::Signed, state);
            break;
    }
    return text;
}

}  // namespace

// The line must already be known to begin with the keyword of form, as only the length of the
// keyword is used. "unsignedint(2,12) Cell" gives octets 2, bits 12 and description 18.
ValueLine ParseValueLine(ValueForm form, std::string_view line) {
    ValueLine value;
    value.form = form;
    size_t i = KeywordOf(form).size();
    if (i < line.size() && line[i] == '(') {
        // Without a ")" everything behind the "(" is read as arguments and the description is
        // empty.
        const size_t close = line.find(')', i);
        const std::string_view arguments = line.substr(
            i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
        size_t at = 0;
        long long count = 0;
        if (ReadCount(arguments, at, count)) value.octets = count;
        if (at < arguments.size() && arguments[at] == ',') {
            ++at;
            long long lastBits = 0;
            if (ReadCount(arguments, at, lastBits))
                value.bits = static_cast<int>(std::min(lastBits, kMaxCount));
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

void DecodeValueLine(const ValueLine& value, std::string_view line, ScriptLevel& entry,
                     EngineState& state, std::string_view bits, TextFileWriter& output) {
    const long long start = state.BitPos;
    const long long frameEnd = FrameEnd(bits);
    long long octets = value.octets;
    const bool toElementEnd = octets == ValueLine::kRestOfElement;
    // Rounds down, so bits at the end of the element that fill no octet are left unread.
    if (toElementEnd)
        octets = std::max(0LL, (std::min<long long>(entry.ElementEnd, frameEnd) - start) / 8);
    // Never more than the frame holds: what lies behind it would only read as 0.
    const long long inFrame = (frameEnd - start + kOctetBits - 1) / kOctetBits;
    // A number without its last octets is no number: a text or digits still show what is there.
    const bool number = value.form == ValueForm::Unsigned || value.form == ValueForm::Signed;
    // A number up to the element's end relies on the flag OpenElement set, since its own count was
    // already shortened. One with a written count is compared with the frame: 4 octets where 3
    // remain show as cut.
    const bool cut = number && (toElementEnd ? entry.ElementCut : octets > inFrame);
    octets = std::min(octets, inFrame);
    // Returns before any state changes, so the previous value stays the last one.
    if (octets <= 0) return;

    const int width = static_cast<int>(kOctetBits * octets);
    std::string field(BitText(bits, start, width));
    std::string padded = field;
    // The value reads the padded copy, while the bit column prints field and so shows only bits
    // that exist.
    padded.resize(static_cast<size_t>(width), '0');  // missing bits count as 0
    const int lastBits = value.bits > 0 ? std::min(value.bits, width) : width;
    const std::string text =
        cut ? std::string(kCutNumber) : ValueText(value.form, padded, lastBits, state);

    const bool hexColumn = start != state.LastPrintedPos && !state.HexOff;
    if (octets == 1) {
        if (hexColumn) {
            WriteHexPair(output, field);
            output.Write(std::string_view("  "));
        } else {
            WriteBlanks(output, 4);
        }
        // A short octet is aligned to the right. Bits outside the number then become dashes, so
        // the last 4 bits of 10100101 show as ----0101, while the blanks in front of a short octet
        // stay blank.
        field.insert(0, static_cast<size_t>(kOctetBits) - field.size(), ' ');
        for (int i = 0; i < kOctetBits - lastBits; ++i) {
            if (field[static_cast<size_t>(i)] != ' ') field[static_cast<size_t>(i)] = '-';
        }
        output.Write(field);
        output.Write(std::string_view("  "));
    } else if (hexColumn) {
        // Longer values show only their first and last octet, as in "0a..ff". These six characters
        // are taken off the column width so that descriptions line up.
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

    // The comparison has to come before LastPrintedPos is overwritten; a second value at the same
    // position is then not counted again.
    if (start != state.LastPrintedPos) ++state.FieldCount;
    state.LastPrintedPos = state.BitPos;
    if (!entry.InChoice) state.BitPos += width;
    state.LastText = text;
    // A number's summary value is its decimal part, without the hexadecimal in brackets.
    const size_t hex = number ? text.find(" (0x") : std::string::npos;
    // "5 (0x5)" keeps one character and a cut number only its "?". A number over 64 bits has no
    // bracket and is kept whole.
    state.LastTextValue = cut ? 1 : hex == std::string::npos ? text.size() : hex;
    state.LastFromValueLine = true;
}

}  // namespace linkscribe
