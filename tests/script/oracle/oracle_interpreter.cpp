/*
 * Interprets single script lines against a frame given as a string of 0 and 1 characters, and
 * writes the decoded text. InterpretOneLine tries the keywords in a fixed order; a line that none
 * of them claims is tried as a bit pattern, printed on a match and stepped over. EngineState
 * carries what one line leaves for the next: the 1-based bit position, the result of the last
 * test, the last number decoded and whether a block is being skipped. Level holds what belongs to
 * one script file, such as an open choice or element. A script call is only queued here.
 */
#include "oracle_engine.h"

#include <string>

#include "script/bit_values.h"
#include "script/element_lists.h"
#include "script/engine_output.h"
#include "script/sms_number_fields.h"

namespace linkscribe::oracle {

namespace {

constexpr int kMaxPatternWidth = 8;
constexpr int kOctetBits = 8;
constexpr std::string_view kScriptCall = "script(";
constexpr std::string_view kValueField = "value(";
constexpr size_t kValueFieldLength = 10;  // value(d,n)
// The spare-padding octet 2B of the L/H notation (CSN.1, 3GPP TS 24.007).
constexpr std::string_view kPaddingReference = "00101011";

int FindPatternWidth(std::string_view line);
bool MatchPattern(std::string& line, std::string_view bits, int position, int width);
void PrintPatternLine(std::string_view line, int width, bool hexColumnAllowed, EngineState& state,
                      std::string_view bits, TextFileWriter& output);

bool Begins(std::string_view line, std::string_view word) {
    return line.starts_with(word);
}

// The opening line itself counts as depth 1. Openers met while skipping add one and closers take
// one off, so the block's own closer brings the depth to 0 and work resumes.
void StartSkipping(EngineState& state) {
    state.SkipDepth = 1;
    state.BlockActive = false;
}

// Anything but a digit, or a place past the end of the line, counts as 0, so value(a,b) is read
// with d = 0 and n = 0.
int DigitAt(std::string_view line, size_t index) {
    if (index >= line.size() || line[index] < '0' || line[index] > '9') return 0;
    return line[index] - '0';
}

// A "{" line: reads, prints and steps over the length octet; a length 0 skips the block.
void OpenLengthBlock(EngineState& state, std::string_view bits, TextFileWriter& output) {
    if (!state.LastMatched) {
        StartSkipping(state);
        return;
    }
    const int length = BitValue(bits, state.BitPos, kOctetBits);
    WriteLengthLine(bits, state.BitPos, output);
    if (length == 0) StartSkipping(state);
    state.BitPos += kOctetBits;
}

// Moves to the next octet start (1, 9, 17 and so on) unless already on one: position 12 gives 8 *
// (11 / 8 + 1) + 1 = 17, position 9 stays.
void Pad(EngineState& state) {
    if ((state.BitPos - 1) % kOctetBits != 0)
        state.BitPos = kOctetBits * ((state.BitPos - 1) / kOctetBits + 1) + 1;
}

void InterpretPatternLine(int level, Level& entry, EngineState& state, std::string_view bits,
                          TextFileWriter& output, Runner& calls) {
    std::string& line = state.CurrentLine;
    const int width = FindPatternWidth(line);
    if (width == 0) return;
    // A pattern that needs more bits than are left is passed over and leaves LastMatched as it
    // was. With 24 bits and position 20, width 5 still fits (20 + 5 - 1 = 24), width 6 does not.
    if (static_cast<long long>(state.BitPos) + width - 1 > static_cast<long long>(bits.size()))
        return;
    if (!MatchPattern(line, bits, state.BitPos, width)) {
        state.LastMatched = false;
        return;
    }
    entry.LastWidth = width;
    const std::string_view text = line;
    const size_t description = static_cast<size_t>(width) + 2;
    if (text.substr(description, kScriptCall.size()) == kScriptCall) {
        // Every ")" ends a name; the one queued last (up to the last ")") is the one that runs.
        const size_t nameStart = description + kScriptCall.size();
        for (size_t j = nameStart; j < text.size(); ++j) {
            if (text[j] == ')') calls.QueueScriptCall(level, text.substr(nameStart, j - nameStart));
        }
        // The called script reads the same bits again, since a call changes neither the position
        // nor LastMatched. ChoiceTaken mutes the remaining alternatives and keeps eoc from adding
        // the width.
        if (entry.InChoice) entry.ChoiceTaken = true;
        return;
    }
    // Alternatives that match at the same position print one line each, but only the first shows
    // the hexadecimal column and counts for checkcount.
    if (state.BitPos != state.LastPrintedPos) {
        PrintPatternLine(text, width, true, state, bits, output);
        ++state.FieldCount;
    } else {
        PrintPatternLine(text, width, false, state, bits, output);
    }
    state.LastPrintedPos = state.BitPos;
    if (!entry.InChoice) state.BitPos += width;
    state.LastMatched = true;
}

// A pattern is followed by exactly two blanks, so "01x  text" gives 3. Three blanks or a field of
// nine characters give 0, no pattern. A single blank inside the field is let through, but it never
// equals a bit, so the match fails later unless the field starts with L or H.
int FindPatternWidth(std::string_view line) {
    for (size_t w = 1; w <= kMaxPatternWidth; ++w) {
        if (line.size() < w + 2) return 0;
        if (line[w - 1] == ' ' || line[w] != ' ' || line[w + 1] != ' ') continue;
        if (line.size() == w + 2 || line[w + 2] != ' ') return static_cast<int>(w);
    }
    return 0;
}

bool MatchPattern(std::string& line, std::string_view bits, int position, int width) {
    const size_t start = static_cast<size_t>(position - 1);
    const char first = line[0];
    // L and H are tested on the first bit alone, against the padding bit at the same place in the
    // octet. At position 3 that bit is 1, so L matches a 1 and H a 0; the rest of the field is not
    // looked at.
    if (first == 'L' || first == 'l' || first == 'H' || first == 'h') {
        const char bit = bits[start];
        const bool same = bit == kPaddingReference[start % kOctetBits];
        line[0] = bit;
        return (first == 'L' || first == 'l') ? same : !same;
    }
    bool matches = true;
    for (size_t i = 0; i < static_cast<size_t>(width); ++i) {
        const char bit = bits[start + i];
        // A dash takes either bit and stays a dash in the print, x takes either bit and is
        // replaced by it. Anything else has to equal the bit, so y never matches.
        if (line[i] == '-') continue;
        if (line[i] == 'x') {
            line[i] = bit;
            continue;
        }
        if (line[i] != bit) matches = false;
    }
    return matches;
}

void PrintPatternLine(std::string_view line, int width, bool hexColumnAllowed, EngineState& state,
                      std::string_view bits, TextFileWriter& output) {
    if (hexColumnAllowed && !state.HexOff) {
        WriteHexPair(output, BitText(bits, state.BitPos, width));
        output.Write(std::string_view("  "));
    } else {
        WriteBlanks(output, 4);
    }
    WriteBlanks(output, kMaxPatternWidth - width);
    size_t copied = 0;
    size_t i = 0;
    while (i < line.size()) {
        if (line.compare(i, kValueField.size(), kValueField) != 0) {
            ++i;
            continue;
        }
        output.Write(line.substr(copied, i - copied));
        // d: the field's lowest bit counted from the pattern's right end; n: its bit count.
        const int d = DigitAt(line, i + 6);
        const int n = DigitAt(line, i + 8);
        // At position 1 with width 8, value(5,4) starts at 1 + 8 - 5 - 4 + 1 = 1 and takes the
        // upper four bits; value(1,4) starts at 5 and takes the lower four.
        const int value =
            BitValue(bits, static_cast<long long>(state.BitPos) + width - d - n + 1, n);
        WriteDecimal(output, value);
        state.LastValue = value;
        state.LastFromValueLine = false;
        // Ten characters are dropped whatever they are. A field broken off at the line's end can
        // carry i past it, which is why copied is tested after the loop.
        i += kValueFieldLength;
        copied = i;
    }
    if (copied < line.size()) output.Write(line.substr(copied));
    output.WriteLineEnd();
}

// The bits as a decimal number, however many there are: doubling a string of digits.
std::string Decimal(std::string_view binary) {
    // Each bit doubles the number and adds itself, so 110 goes 0, 1, 3, 6. A doubled digit with
    // carry is at most 19, so the carry is 0 or 1.
    std::string digits = "0";  // least significant digit first
    for (char bit : binary) {
        int carry = bit == '1' ? 1 : 0;
        for (char& digit : digits) {
            const int doubled = (digit - '0') * 2 + carry;
            digit = static_cast<char>('0' + doubled % 10);
            carry = doubled / 10;
        }
        if (carry != 0) digits.push_back('1');
    }
    return std::string(digits.rbegin(), digits.rend());
}

std::string Hexadecimal(std::string binary) {
    while (binary.size() % 4 != 0) binary.insert(binary.begin(), '0');
    std::string hex;
    for (size_t i = 0; i < binary.size(); i += 4)
        hex.push_back("0123456789abcdef"[BitValue(binary, static_cast<long long>(i) + 1, 4)]);
    return hex;
}

// The magnitude of a negative two's-complement number: the bits inverted, plus one.
std::string Negated(std::string binary) {
    for (char& bit : binary) bit = bit == '1' ? '0' : '1';
    // Adds the one from the right: 11111110 inverts to 00000001 and becomes 00000010, so the
    // number is -2. 10000000 comes back as itself, the magnitude 128.
    for (size_t i = binary.size(); i-- > 0;) {
        if (binary[i] == '0') {
            binary[i] = '1';
            break;
        }
        binary[i] = '0';
    }
    return binary;
}

long long EffectiveEnd(const Level& entry, std::string_view bits) {
    const long long frameEnd = static_cast<long long>(bits.size()) + 1;
    return entry.ElementEnd < frameEnd ? entry.ElementEnd : frameEnd;
}

// Takes the last number decoded as a length in octets from the current position. At position 9
// with length 3 the element ends at 33; in a frame of 24 bits it is cut to 25 and the message
// reports 2 octets left. The end is never set before the position, and a length of 0 or less gives
// an empty element without a message.
void OpenElement(Level& entry, EngineState& state, std::string_view bits, TextFileWriter& output) {
    const long long frameEnd = static_cast<long long>(bits.size()) + 1;
    const long long container = entry.ContainerEnd < frameEnd ? entry.ContainerEnd : frameEnd;
    const long long claimed = state.LastValue > 0 ? state.LastValue : 0;
    long long end = state.BitPos + 8 * claimed;
    entry.ElementCut = false;
    if (claimed > 0 && end > container) {
        entry.ElementCut = true;
        long long left = (container - state.BitPos) / 8;
        if (left < 0) left = 0;
        const std::string where = container < frameEnd ? "its container" : "the frame";
        output.WriteLine(std::string(14, ' ') + "malformed: the element runs past " + where +
                         " (length " + std::to_string(claimed) + ", " + std::to_string(left) +
                         (left == 1 ? " octet left)" : " octets left)"));
        end = container > state.BitPos ? container : state.BitPos;
    }
    entry.ElementEnd = static_cast<int>(end);
}

void ValueLine(std::string_view keyword, std::string_view text, Level& entry, EngineState& state,
               std::string_view bits, TextFileWriter& output) {
    // keyword, "(" octets "," bits ")", blanks, description
    std::string_view rest = text.substr(keyword.size());
    long long octets = -1;
    long long lastBits = 0;
    if (Begins(rest, "(")) {
        const size_t close = rest.find(')');
        std::string_view arguments =
            rest.substr(1, close == std::string_view::npos ? rest.size() : close - 1);
        // Leaves its target alone when no digit follows, so (,3) keeps octets at -1, the rest of
        // the element, and still reads 3 as the bit count.
        auto number = [&arguments](long long& into) {
            while (Begins(arguments, " ")) arguments.remove_prefix(1);
            if (arguments.empty() || arguments[0] < '0' || arguments[0] > '9') return;
            into = 0;
            while (!arguments.empty() && arguments[0] >= '0' && arguments[0] <= '9') {
                into = into * 10 + (arguments[0] - '0');
                if (into > 1'000'000'000) into = 1'000'000'000;
                arguments.remove_prefix(1);
            }
        };
        number(octets);
        if (Begins(arguments, ",")) {
            arguments.remove_prefix(1);
            number(lastBits);
        }
        rest = close == std::string_view::npos ? std::string_view() : rest.substr(close + 1);
    }
    while (Begins(rest, " ")) rest.remove_prefix(1);

    const long long frameEnd = static_cast<long long>(bits.size()) + 1;
    const bool isNumber = keyword == "unsignedint" || keyword == "signedint";
    // A number that takes the rest of a cut element would be built from too few octets, so its
    // value is not shown. Text from the same element shows what is there.
    bool cut = isNumber && octets < 0 && entry.ElementCut;
    if (octets < 0) octets = (EffectiveEnd(entry, bits) - state.BitPos) / 8;
    // Rounds up, so a last octet with only some of its bits still counts: 20 bits at position 17
    // give (21 - 17 + 7) / 8 = 1.
    const long long inFrame = (frameEnd - state.BitPos + 7) / 8;
    if (octets > inFrame) {
        cut = cut || isNumber;
        octets = inFrame;
    }
    if (octets <= 0) return;

    const long long width = 8 * octets;
    std::string valueBits;
    for (long long p = state.BitPos; p < state.BitPos + width; ++p)
        valueBits.push_back(BitValue(bits, p, 1) == 1 ? '1' : '0');
    // The number is the low end of the octets: unsignedint(2,15) drops the top bit of 16. A bit
    // count of 0 or above the width means all the bits.
    if (lastBits <= 0 || lastBits > width) lastBits = width;
    const std::string numberBits = valueBits.substr(static_cast<size_t>(width - lastBits));

    std::string shown;
    if (keyword == "ia5string") {
        for (long long i = 0; i < octets; ++i)
            shown.push_back(static_cast<char>(BitValue(valueBits, 8 * i + 1, 8)));
    } else if (keyword == "bcddigits") {
        for (char digit : Hexadecimal(valueBits))
            if (digit != 'f') shown.push_back(digit);
    } else if (cut) {
        shown = "? (cut short)";
    } else {
        const bool negative = keyword == "signedint" && numberBits[0] == '1';
        const std::string decimal =
            negative ? "-" + Decimal(Negated(numberBits)) : Decimal(numberBits);
        if (lastBits > 64) {
            shown = "0x" + Hexadecimal(numberBits);
        } else {
            shown = decimal + " (0x" + Hexadecimal(numberBits) + ")";
            // Longer texts lie outside int in any case and could make stoll throw, so they are
            // swapped for 2 to the power 40, which fails the range test below. LastValue then
            // keeps its earlier number.
            const long long asNumber = decimal.size() <= 12 ? std::stoll(decimal) : 1LL << 40;
            if (asNumber >= -2147483648LL && asNumber <= 2147483647LL)
                state.LastValue = static_cast<int>(asNumber);
        }
    }

    const bool newPosition = state.BitPos != state.LastPrintedPos;
    std::string out;
    if (octets == 1) {
        out = newPosition && !state.HexOff
                  ? std::string(HexPair(BitText(bits, state.BitPos, 8)).data(), 2) + "  "
                  : "    ";
        std::string field(BitText(bits, state.BitPos, 8));
        while (field.size() < 8) field.insert(field.begin(), ' ');
        for (long long i = 0; i < 8 - lastBits; ++i)
            if (field[static_cast<size_t>(i)] != ' ') field[static_cast<size_t>(i)] = '-';
        out += field + "  ";
    } else if (newPosition && !state.HexOff) {
        out = std::string(HexPair(BitText(bits, state.BitPos, 8)).data(), 2) + ".." +
              std::string(HexPair(BitText(bits, state.BitPos + width - 8, 8)).data(), 2) +
              "        ";
    } else {
        out = std::string(14, ' ');
    }
    if (!rest.empty()) out += std::string(rest) + " ";
    output.WriteLine(out + shown);
    if (newPosition) ++state.FieldCount;
    state.LastPrintedPos = state.BitPos;
    if (!entry.InChoice) state.BitPos += static_cast<int>(width);
    state.LastText = shown;
    // The length of the part a summary shows: 1 for the ? of a cut number, 3 for 300 (0x012c). A
    // number of more than 64 bits has no bracket, so find returns npos and the minimum keeps the
    // whole text.
    state.LastTextValue = cut        ? 1
                          : isNumber ? std::min(shown.size(), shown.find(" (0x"))
                                     : shown.size();
    state.LastFromValueLine = true;
}

// The value a summary shows: a value line's text without a number's hexadecimal, or the
// number of the last value(d,n) field.
std::string SummaryValue(const EngineState& state) {
    if (!state.LastFromValueLine) return std::to_string(state.LastValue);
    return state.LastText.substr(0, state.LastTextValue);
}

// Returns false when the line is no summary line.
bool SummaryLineOf(std::string_view text, EngineState& state) {
    std::string piece;
    if (Begins(text, "summaryfield(")) {
        if (!state.BlockActive) return true;
        const size_t close = text.find(')');
        if (close == std::string_view::npos) return true;
        const std::string name(text.substr(13, close - 13));
        std::string_view words = text.substr(close + 1);
        while (Begins(words, " ")) words.remove_prefix(1);
        const std::string value = words.empty() ? SummaryValue(state) : std::string(words);
        // A name seen before gets the new value in its old place, so the fields keep the order of
        // their first appearance.
        for (auto& field : state.Summary.Fields) {
            if (field.first == name) {
                field.second = value;
                return true;
            }
        }
        state.Summary.Fields.emplace_back(name, value);
        return true;
    }
    if (Begins(text, "summaryadd")) {
        piece = text.substr(10);
    } else if (Begins(text, "summaryvalue")) {
        const std::string words(text.substr(12));
        const bool blank = words.empty() || words[words.size() - 1] != '=';
        piece = words + (blank ? " " : "") + SummaryValue(state);
    } else {
        return false;
    }
    if (!state.BlockActive) return true;
    std::string& summary = state.Summary.Text;
    summary += piece;
    while (!summary.empty() && summary[0] == ' ') summary.erase(0, 1);
    return true;
}

}  // namespace

void InterpretOneLine(int level, Level& entry, EngineState& state, std::string_view bits,
                      TextFileWriter& output, Runner& calls) {
    std::string& line = state.CurrentLine;
    // Everything decoded: the rest of the frame's lines are ignored, echo lines included, but
    // for an initlength read first after that.
    if (static_cast<long long>(bits.size()) < state.BitPos) {
        const size_t start = line.find_first_not_of(' ');
        if (!state.PastEndSeen && start != std::string::npos &&
            std::string_view(line).substr(start).starts_with("initlength") && state.BlockActive)
            OpenElement(entry, state, bits, output);
        state.PastEndSeen = true;
        // The summary lines right behind the end still act, up to any other line.
        if (!state.PastEndClosed) {
            const bool summary = start != std::string::npos &&
                                 SummaryLineOf(std::string_view(line).substr(start), state);
            if (!summary) state.PastEndClosed = true;
        }
        return;
    }
    const size_t firstNonBlank = line.find_first_not_of(' ');
    if (firstNonBlank == std::string::npos) {
        line.clear();
        return;
    }
    line.erase(0, firstNonBlank);
    const std::string_view text = line;

    if (Begins(text, "choice") && state.BlockActive) {
        entry.InChoice = true;
        return;
    }
    if (Begins(text, "eoc") && state.BlockActive) {
        entry.InChoice = false;
        // Steps over the group once, by the width of the last pattern matched at this level. After
        // a script call nothing is added; moving on is left to the called script.
        if (!entry.ChoiceTaken) state.BitPos += entry.LastWidth;
        entry.ChoiceTaken = false;
        return;
    }
    if (Begins(text, "rem")) return;
    // Echo lines are written inside a skipped block as well, since no test of BlockActive comes
    // first.
    if (Begins(text, "#")) {
        output.WriteLine(text.substr(1));
        return;
    }
    // After a match the bracket opens nothing and is not counted, so its closer finds BlockActive
    // true and has no depth to take off.
    if (Begins(text, "(") && state.BlockActive && !state.LastMatched) {
        StartSkipping(state);
        return;
    }
    // Counts nested openers, {n lines included: one opener inside a skipped block takes the depth
    // to 2, and work resumes at the second closer.
    if ((Begins(text, "{") || Begins(text, "(")) && !state.BlockActive) {
        ++state.SkipDepth;
        return;
    }
    if ((Begins(text, "}") || Begins(text, ")")) && !state.BlockActive) {
        if (--state.SkipDepth == 0) state.BlockActive = true;
        return;
    }
    if (Begins(text, "{") && (text.size() == 1 || text[1] != 'n') && state.BlockActive) {
        OpenLengthBlock(state, bits, output);
        return;
    }
    if (Begins(text, "space")) {
        output.WriteLineEnd();
        return;
    }
    if ((Begins(text, "list ascii") || Begins(text, "list amount")) && state.BlockActive) {
        DecodeElementList(text, state, bits, output);
        return;
    }
    if (Begins(text, "list bitmap")) {
        DecodeBitmap(state, bits, output);
        return;
    }
    if (Begins(text, "list sms") || Begins(text, "list ems")) {
        DecodeShortMessage(text, state, bits, output);
        return;
    }
    if (Begins(text, "initcount")) {
        state.FieldCount = 0;
        // The number just decoded is the count to expect. Its own line was counted before the
        // reset, so only the fields after it add up.
        state.ExpectedCount = state.LastValue;
        return;
    }
    if (Begins(text, "checkcount")) {
        // Holds while fields are still due, so a block behind it runs: with 2 expected it is true
        // after 0 and 1, false after 2.
        state.LastMatched = state.FieldCount < state.ExpectedCount;
        return;
    }
    if (Begins(text, "number(")) {
        DecodeNumber(text, state, bits, output);
        return;
    }
    if (Begins(text, "danumber(")) {
        DecodeAddressNumber(text, state, bits, output);
        return;
    }
    if (Begins(text, "extension")) {
        // The first bit of the octet just decoded: 0 when a further octet of the group follows.
        const long long position = static_cast<long long>(state.BitPos) - kOctetBits;
        if (position >= 1 && BitText(bits, position, 1) == "0") state.LastMatched = true;
        return;
    }
    if (Begins(text, "initlength")) {
        if (state.BlockActive) OpenElement(entry, state, bits, output);
        return;
    }
    if (Begins(text, "checklength")) {
        if (state.BlockActive) state.LastMatched = state.BitPos < EffectiveEnd(entry, bits);
        return;
    }
    for (const std::string_view keyword : {"ia5string", "bcddigits", "unsignedint", "signedint"}) {
        if (!Begins(text, keyword)) continue;
        if (state.BlockActive && !entry.ChoiceTaken)
            ValueLine(keyword, text, entry, state, bits, output);
        return;
    }
    if (SummaryLineOf(text, state)) return;
    // Mode lines go on to be tried as pattern lines, like any other line.
    if (Begins(text, "hex off")) {
        state.HexOff = true;
    } else if (Begins(text, "hex on")) {
        state.HexOff = false;
    } else if (Begins(text, "padding")) {
        Pad(state);
    }
    if (!state.BlockActive || entry.ChoiceTaken) return;
    InterpretPatternLine(level, entry, state, bits, output, calls);
}

void Runner::InterpretLine(int level, Level& entry) {
    InterpretOneLine(level, entry, state, bits_, output_, *this);
}

}  // namespace linkscribe::oracle
