// The oracle's value lines: their arguments, their octets, and the texts of every form (IA5,
// digits, numbers of any size, and the ASN.1 forms of X.690). Written from the language's
// description, as plainly as it reads.
#include <algorithm>
#include <string>
#include <vector>

#include "oracle_parts.h"

namespace linkscribe::oracle {

namespace {

const std::string kBlanks14(14, ' ');
constexpr long long kHuge = 1'000'000'000;  // counts beyond it claim more than any frame

// ---- numbers of any size, as text

std::string Doubled(const std::string& decimal, int plus) {
    std::string result;
    int carry = plus;
    for (size_t i = decimal.size(); i-- > 0;) {
        const int d = (decimal[i] - '0') * 2 + carry;
        result.insert(result.begin(), static_cast<char>('0' + d % 10));
        carry = d / 10;
    }
    if (carry) result.insert(result.begin(), '1');
    return result;
}

std::string DecimalOfBits(const std::string& binary) {
    std::string decimal = "0";
    for (char bit : binary) decimal = Doubled(decimal, bit == '1' ? 1 : 0);
    return decimal;
}

std::string HexOfBits(std::string binary) {
    while (binary.size() % 4 != 0) binary = "0" + binary;
    std::string hex;
    for (size_t i = 0; i < binary.size(); i += 4)
        hex += "0123456789abcdef"[ValueOf(binary, static_cast<long long>(i) + 1, 4)];
    return hex;
}

// -(two's complement) of a negative number's bits: inverted, plus one.
std::string Negated(std::string binary) {
    for (char& bit : binary) bit = bit == '1' ? '0' : '1';
    for (size_t i = binary.size(); i-- > 0;) {
        if (binary[i] == '0') {
            binary[i] = '1';
            return binary;
        }
        binary[i] = '0';
    }
    return binary;
}

// Whether a decimal text stands for a number that an int holds; sets it then.
bool AsInt(const std::string& decimal, bool negative, int& value) {
    std::string digits = decimal;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    const std::string limit = negative ? "2147483648" : "2147483647";
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit))
        return false;
    const long long magnitude = std::stoll(digits);
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

// ---- the octets of a value, as bytes

std::vector<int> BytesOf(std::string_view bits, long long from, long long octets) {
    std::vector<int> bytes;
    for (long long i = 0; i < octets; i++)
        bytes.push_back(static_cast<int>(ValueOf(bits, from + 8 * i, 8)));
    return bytes;
}

std::string HexByte(int byte) {
    std::string text = "\\x";
    text += "0123456789abcdef"[byte / 16];
    text += "0123456789abcdef"[byte % 16];
    return text;
}

std::string Escaped(const std::vector<int>& bytes, size_t& valueLength) {
    std::string text;
    std::vector<int> strangers;
    for (int byte : bytes) {
        if (byte == '\\') {
            text += "\\\\";
        } else if (byte == '\r') {
            text += "\\r";
        } else if (byte == '\n') {
            text += "\\n";
        } else if (byte == '\t') {
            text += "\\t";
        } else if (byte < 32 || byte >= 127) {
            text += HexByte(byte);
            if (byte >= 128 && std::count(strangers.begin(), strangers.end(), byte) == 0)
                strangers.push_back(byte);
        } else {
            text += static_cast<char>(byte);
        }
    }
    valueLength = text.size();
    if (!strangers.empty()) {
        text += " (not IA5:";
        for (int byte : strangers) text += " " + HexByte(byte);
        text += ")";
    }
    return text;
}

// A base-128 number of the given octets (each with its bit 8 cut off); false past 64 bits.
bool SevenBitGroups(const std::vector<int>& bytes, unsigned long long& value) {
    std::string binary;
    for (int byte : bytes) {
        for (int bit = 6; bit >= 0; bit--) binary += (byte >> bit & 1) ? '1' : '0';
    }
    binary.erase(0, std::min(binary.find('1'), binary.size()));
    if (binary.size() > 64) return false;
    value = 0;
    for (char bit : binary) value = value * 2 + (bit == '1' ? 1 : 0);
    return true;
}

std::string Dotted(const std::vector<int>& bytes) {
    std::string text;
    size_t i = 0;
    bool firstArc = true;
    while (i < bytes.size()) {
        std::vector<int> group;
        while (i < bytes.size() && bytes[i] >= 128) group.push_back(bytes[i++]);
        if (i == bytes.size()) {
            return text + (firstArc ? "?" : ".?") +
                   " (malformed: the last subidentifier is not finished)";
        }
        group.push_back(bytes[i++]);
        unsigned long long value = 0;
        const bool fits = SevenBitGroups(group, value);
        if (!firstArc) text += ".";
        if (!fits) {
            text += "?";
        } else if (firstArc) {
            const unsigned long long x = value >= 80 ? 2 : value / 40;
            text += std::to_string(x) + "." + std::to_string(value - 40 * x);
        } else {
            text += std::to_string(value);
        }
        firstArc = false;
    }
    return text;
}

// X.690 8.1.3: what length octets starting at bytes[at] say. Returns the octets they take;
// sets definite (or -1 for the indefinite form, -2 for the reserved one, -3 past 64 bits).
size_t ReadLength(const std::vector<int>& bytes, size_t at, long long& length,
                  unsigned long long& big) {
    const int first = bytes[at];
    if (first < 128) {
        length = first;
        big = static_cast<unsigned long long>(first);
        return 1;
    }
    if (first == 128) {
        length = -1;
        return 1;
    }
    if (first == 255) {
        length = -2;
        return 1;
    }
    const size_t count = static_cast<size_t>(first - 128);
    big = 0;
    bool fits = true;
    for (size_t k = 1; k <= count; k++) {
        if (big > 0x00ffffffffffffffULL) fits = false;
        big =
            big * 256 + static_cast<unsigned long long>(at + k < bytes.size() ? bytes[at + k] : 0);
    }
    length =
        fits ? (big > static_cast<unsigned long long>(kHuge) * 1000 ? kHuge * 1000
                                                                    : static_cast<long long>(big))
             : -3;
    return 1 + count;
}

// The end-of-contents search: elements from bytes[at], up to end, until the octets 00 00.
// Returns where they stand, or -1.
long long FindEnd(const std::vector<int>& bytes, size_t at, size_t end, int depth);

// The index behind one element at bytes[at], or -1.
long long SkipElement(const std::vector<int>& bytes, size_t at, size_t end, int depth) {
    size_t i = at + 1;
    if ((bytes[at] & 31) == 31) {
        while (i < end && bytes[i] >= 128) i++;
        if (i >= end) return -1;
        i++;
    }
    if (i >= end) return -1;
    const int first = bytes[i];
    if (first == 255) return -1;
    if (first == 128) {
        if (depth >= 32) return -1;
        const long long close = FindEnd(bytes, i + 1, end, depth + 1);
        return close < 0 ? -1 : close + 2;
    }
    const size_t count = first < 128 ? 0 : static_cast<size_t>(first - 128);
    if (i + 1 + count > end) return -1;
    unsigned long long length = first < 128 ? static_cast<unsigned long long>(first) : 0;
    for (size_t k = 1; k <= count; k++) {
        if (length > 0x00ffffffffffffffULL) return -1;
        length = length * 256 + static_cast<unsigned long long>(bytes[i + k]);
    }
    const size_t contents = i + 1 + count;
    if (length > end - contents) return -1;
    return static_cast<long long>(contents + length);
}

long long FindEnd(const std::vector<int>& bytes, size_t at, size_t end, int depth) {
    while (at + 1 < end) {
        if (bytes[at] == 0 && bytes[at + 1] == 0) return static_cast<long long>(at);
        const long long next = SkipElement(bytes, at, end, depth);
        if (next < 0) return -1;
        at = static_cast<size_t>(next);
    }
    return -1;
}

}  // namespace

// ---- value lines

bool ValueLine(std::string_view text, Level& entry, EngineState& state, std::string_view bits,
               TextFileWriter& output) {
    static const char* const kWords[] = {"ia5string",  "bcddigits",  "unsignedint",
                                         "signedint",  "ia5escaped", "objectidentifier",
                                         "base128int", "asn1length"};
    std::string_view word;
    for (const char* candidate : kWords) {
        if (StartsWith(text, candidate)) word = candidate;
    }
    if (word.empty()) return false;
    if (!state.BlockActive || entry.ChoiceTaken) return true;

    // The arguments, then the description.
    long long first = -1;
    long long second = -1;
    std::string_view rest = text.substr(word.size());
    if (StartsWith(rest, "(")) {
        const size_t close = rest.find(')');
        const std::string_view inside =
            rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        size_t at = 0;
        if (!ReadNumber(inside, at, first)) first = -1;
        if (at < inside.size() && inside[at] == ',') {
            at++;
            if (!ReadNumber(inside, at, second)) second = -1;
        }
        rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
    }
    while (StartsWith(rest, " ")) rest.remove_prefix(1);
    const bool length = word == "asn1length";
    const bool tagNumber = word == "base128int";
    const bool number = word == "unsignedint" || word == "signedint";

    // The octets: a count, or the rest of the element; never more than the frame holds.
    const long long start = state.BitPos;
    const long long frameEnd = static_cast<long long>(bits.size()) + 1;
    const long long inFrame = (frameEnd - start + 7) / 8;
    long long octets = length || first < 0 ? (ElementEndOf(entry, bits) - start) / 8 : first;
    if (octets < 0) octets = 0;
    bool cut = number && (first < 0 ? entry.ElementCut : octets > inFrame);
    if (octets > inFrame) octets = inFrame;
    if (tagNumber || length) {
        // As many as the encoding takes, within those.
        long long needed = 0;
        if (octets > 0 && length) {
            const long long f = ValueOf(bits, start, 8);
            needed = f > 128 && f < 255 ? 1 + (f - 128) : 1;
        } else if (octets > 0) {
            needed = octets + 1;
            for (long long i = 0; i < octets; i++) {
                if (ValueOf(bits, start + 8 * i, 8) < 128) {
                    needed = i + 1;
                    break;
                }
            }
        }
        cut = needed > octets;
        if (!cut) octets = needed;
    }
    if (octets <= 0) return true;

    const long long width = 8 * octets;
    std::string valueBits;  // the octets, missing bits as 0
    for (long long p = start; p < start + width; p++) valueBits += BitAt(bits, p) ? '1' : '0';
    const std::vector<int> bytes = BytesOf(bits, start, octets);
    long long lastBits = second;
    if (lastBits <= 0 || lastBits > width || length) lastBits = width;

    std::string shown;
    size_t valueLength = std::string::npos;
    unsigned long long lengthValue = 0;
    bool lengthKnown = false;
    if (cut) {
        shown = "? (cut short)";
        valueLength = 1;
        if (length) state.LastValue = 0;
    } else if (word == "ia5string") {
        for (int byte : bytes) shown += static_cast<char>(byte);
    } else if (word == "ia5escaped") {
        shown = Escaped(bytes, valueLength);
    } else if (word == "bcddigits") {
        for (char digit : HexOfBits(valueBits))
            if (digit != 'f') shown += digit;
    } else if (word == "objectidentifier") {
        shown = Dotted(bytes);
        valueLength = shown.find(' ');
    } else if (tagNumber) {
        unsigned long long value = 0;
        if (SevenBitGroups(bytes, value)) {
            shown = std::to_string(value);
            state.LastValue = static_cast<int>(std::min<unsigned long long>(value, 2147483647));
        } else {
            shown = "? (more than 64 bits)";
            valueLength = 1;
        }
    } else if (length) {
        // The contents behind the length octets, up to the element's end, for the indefinite
        // form's end-of-contents octets.
        const long long contentsEnd = ElementEndOf(entry, bits);
        std::vector<int> all = bytes;
        const long long behind = std::max(0LL, (contentsEnd - start - width) / 8);
        for (int byte : BytesOf(bits, start + width, behind)) all.push_back(byte);
        long long definite = 0;
        unsigned long long big = 0;
        ReadLength(all, 0, definite, big);
        if (definite >= 0) {
            lengthValue = big;
            shown = std::to_string(big);
            valueLength = shown.size();
            if (octets > 1) shown += " (long form)";
        } else if (definite == -3) {
            lengthValue = ~0ULL;
            shown = "? (long form, more than 64 bits)";
            valueLength = 1;
        } else if (definite == -2) {
            lengthValue = static_cast<unsigned long long>(behind);
            shown = "? (reserved form ff, malformed: X.690 8.1.3.5)";
            valueLength = 1;
        } else {
            const long long close = FindEnd(all, 1, all.size(), 1);
            shown = "indefinite";
            valueLength = shown.size();
            if (close >= 0) {
                lengthValue = static_cast<unsigned long long>(close - 1);
                shown += " (" + std::to_string(lengthValue) +
                         (lengthValue == 1 ? " octet" : " octets") +
                         " up to the end-of-contents octets)";
            } else {
                lengthValue = static_cast<unsigned long long>(behind);
                shown += " (malformed: no end-of-contents octets before the end)";
            }
        }
        lengthKnown = true;
        state.LastValue = static_cast<int>(std::min<unsigned long long>(lengthValue, 2147483647));
    } else {
        const std::string numberBits = valueBits.substr(static_cast<size_t>(width - lastBits));
        const bool negative = word == "signedint" && numberBits[0] == '1';
        const std::string decimal =
            negative ? DecimalOfBits(Negated(numberBits)) : DecimalOfBits(numberBits);
        if (lastBits > 64) {
            shown = "0x" + HexOfBits(numberBits);
        } else {
            shown = (negative ? "-" : "") + decimal + " (0x" + HexOfBits(numberBits) + ")";
            valueLength = shown.find(" (0x");
            int fits = 0;
            if (AsInt(decimal, negative, fits)) state.LastValue = fits;
        }
    }
    if (valueLength == std::string::npos) valueLength = shown.size();

    const bool newPosition = start != state.LastPrintedPos;
    std::string line;
    if (octets == 1) {
        line = newPosition && !state.HexOff ? HexOf(TextOf(bits, start, 8)) + "  " : "    ";
        std::string field = TextOf(bits, start, 8);
        field = std::string(8 - field.size(), ' ') + field;
        for (long long i = 0; i < 8 - lastBits; i++)
            if (field[static_cast<size_t>(i)] != ' ') field[static_cast<size_t>(i)] = '-';
        line += field + "  ";
    } else if (newPosition && !state.HexOff) {
        line = HexOf(TextOf(bits, start, 8)) + ".." + HexOf(TextOf(bits, start + width - 8, 8)) +
               "        ";
    } else {
        line = kBlanks14;
    }
    if (!rest.empty()) line += std::string(rest) + " ";
    Emit(output, line + shown);
    if (lengthKnown && !cut) {
        // Fewer or more contents octets than the type takes.
        const long long least = first < 0 ? 0 : first;
        const bool under = lengthValue < static_cast<unsigned long long>(least);
        const bool over = second >= 0 && lengthValue > static_cast<unsigned long long>(second);
        if (under || over) {
            const long long said =
                static_cast<long long>(std::min<unsigned long long>(lengthValue, kHuge));
            std::string allowed = second == least ? Number(least)
                                  : second < 0    ? "at least " + Number(least)
                                                  : Number(least) + " to " + Number(second);
            Emit(output, kBlanks14 + "malformed: " + Number(said) +
                             (said == 1 ? " contents octet" : " contents octets") +
                             ", the type takes " + allowed + " (X.690)");
        }
    }
    if (newPosition) state.FieldCount++;
    state.LastPrintedPos = state.BitPos;
    if (!entry.InChoice) state.BitPos += static_cast<int>(width);
    state.LastText = shown;
    state.LastTextValue = valueLength;
    state.LastFromValueLine = true;
    return true;
}

}  // namespace linkscribe::oracle
