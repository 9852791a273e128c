#include "script/line_interpreter.h"

#include <array>
#include <cstring>

#include "script/bit_values.h"
#include "script/element_lists.h"
#include "script/engine_output.h"
#include "script/sms_number_fields.h"

namespace linkscribe {

namespace {

constexpr int kMaxPatternWidth = 8;
constexpr int kOctetBits = 8;
constexpr size_t kValueFieldLength = 10;  // value(d,n)
constexpr size_t kCallNameOffset = 9;     // the two blanks and "script(" behind the field
// The spare-padding octet 2B of the L/H notation (CSN.1, 3GPP TS 24.007).
constexpr std::string_view kPaddingReference = "00101011";

void StartSkipping(EngineState& state) {
    state.SkipDepth = 1;
    state.BlockActive = false;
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

void Pad(EngineState& state) {
    if ((state.BitPos - 1) % kOctetBits != 0)
        state.BitPos = kOctetBits * ((state.BitPos - 1) / kOctetBits + 1) + 1;
}

// The hexadecimal pair of the w matched bits (all inside the bit string).
void WriteMatchedHex(const char* matched, int width, TextFileWriter& output) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    unsigned value = 0;
    for (int i = 0; i < width; ++i) value = value * 2 + (matched[i] == '1' ? 1 : 0);
    const char pair[2] = {kDigits[(value >> 4) & 15], kDigits[value & 15]};
    output.Write(std::string_view(pair, 2));
}

// Writes characters begin .. end of the line as shown: the field with the actual bits in
// place of x (or of the leading L/H), the rest as written.
void WriteShown(const CompiledLine& line, const char* shownField, size_t begin, size_t end,
                TextFileWriter& output) {
    const size_t width = line.width;
    if (begin < width) {
        const size_t stop = end < width ? end : width;
        output.Write(std::string_view(shownField + begin, stop - begin));
        begin = stop;
    }
    if (begin < end) output.Write(std::string_view(line.text).substr(begin, end - begin));
}

// A matched pattern line: hex column, right-aligned field, value fields as numbers.
void PrintMatchedLine(const CompiledLine& line, std::uint64_t loaded, bool hexColumnAllowed,
                      EngineState& state, std::string_view bits, TextFileWriter& output) {
    const int width = line.width;
    const char* matched = bits.data() + (state.BitPos - 1);
    if (hexColumnAllowed && !state.HexOff) {
        WriteMatchedHex(matched, width, output);
        WriteBlanks(output, 2);
    } else {
        WriteBlanks(output, 4);
    }
    WriteBlanks(output, kMaxPatternWidth - width);
    const std::uint64_t shown = (line.field & ~line.rewrite) | (loaded & line.rewrite);
    char shownField[8];
    std::memcpy(shownField, &shown, sizeof shownField);
    size_t copied = 0;
    for (const ValueField& field : line.values) {
        WriteShown(line, shownField, copied, field.start, output);
        const int value = BitValue(
            bits, static_cast<long long>(state.BitPos) + width - field.low - field.count + 1,
            field.count);
        WriteDecimal(output, value);
        state.LastValue = value;
        copied = field.start + kValueFieldLength;
    }
    if (copied < line.text.size()) WriteShown(line, shownField, copied, line.text.size(), output);
    output.WriteLineEnd();
}

}  // namespace

LineOutcome ExecuteLine(const CompiledLine& line, ScriptLevel& entry, EngineState& state,
                        std::string_view bits, TextFileWriter& output) {
    switch (line.keyword) {
        case LineKeyword::Empty:
        case LineKeyword::Comment:
            return LineOutcome::Done;
        case LineKeyword::Choice:
            if (state.BlockActive) entry.InChoice = true;
            return LineOutcome::Done;
        case LineKeyword::Eoc:
            if (state.BlockActive) {
                entry.InChoice = false;
                if (!entry.ChoiceTaken) state.BitPos += entry.LastWidth;
                entry.ChoiceTaken = false;
            }
            return LineOutcome::Done;
        case LineKeyword::Echo:
            output.WriteLine(std::string_view(line.text).substr(1));
            return LineOutcome::Done;
        case LineKeyword::OpenCondition:
            if (!state.BlockActive) {
                ++state.SkipDepth;
                return LineOutcome::Done;
            }
            if (!state.LastMatched) {
                StartSkipping(state);
                return LineOutcome::Done;
            }
            break;
        case LineKeyword::OpenLength:
            if (!state.BlockActive) {
                ++state.SkipDepth;
                return LineOutcome::Done;
            }
            OpenLengthBlock(state, bits, output);
            return LineOutcome::Done;
        case LineKeyword::OpenGroup:
            if (!state.BlockActive) {
                ++state.SkipDepth;
                return LineOutcome::Done;
            }
            break;
        case LineKeyword::Close:
            if (!state.BlockActive) {
                if (--state.SkipDepth == 0) state.BlockActive = true;
                return LineOutcome::Done;
            }
            break;
        case LineKeyword::Space:
            output.WriteLineEnd();
            return LineOutcome::Done;
        case LineKeyword::ListAsciiAmount:
            if (state.BlockActive)
                DecodeElementList(static_cast<ListKind>(line.listKind), state, bits, output);
            return LineOutcome::Done;
        case LineKeyword::ListBitmap:
            DecodeBitmap(state, bits, output);
            return LineOutcome::Done;
        case LineKeyword::ListShortMessage:
            DecodeShortMessage(static_cast<ShortMessageKind>(line.listKind), state, bits, output);
            return LineOutcome::Done;
        case LineKeyword::InitCount:
            state.FieldCount = 0;
            state.ExpectedCount = state.LastValue;
            return LineOutcome::Done;
        case LineKeyword::CheckCount:
            state.LastMatched = state.FieldCount < state.ExpectedCount;
            return LineOutcome::Done;
        case LineKeyword::Number:
            DecodeNumberField(line.octetsBack, state, bits, output);
            return LineOutcome::Done;
        case LineKeyword::AddressNumber:
            DecodeAddressNumberField(line.octetsBack, state, bits, output);
            return LineOutcome::Done;
        case LineKeyword::Extension: {
            // The first bit of the octet just decoded: 0 when a further octet follows.
            const long long position = static_cast<long long>(state.BitPos) - kOctetBits;
            if (position >= 1 && position <= static_cast<long long>(bits.size()) &&
                bits[static_cast<size_t>(position - 1)] == '0')
                state.LastMatched = true;
            return LineOutcome::Done;
        }
        // Mode lines go on to be tried as pattern lines, like any other line.
        case LineKeyword::HexOff:
            state.HexOff = true;
            break;
        case LineKeyword::HexOn:
            state.HexOff = false;
            break;
        case LineKeyword::Padding:
            Pad(state);
            break;
        case LineKeyword::Other:
            break;
    }

    if (!state.BlockActive || entry.ChoiceTaken || line.test == PatternTest::None)
        return LineOutcome::Done;
    const int width = line.width;
    if (static_cast<long long>(state.BitPos) + width - 1 > static_cast<long long>(bits.size()))
        return LineOutcome::Done;
    const size_t start = static_cast<size_t>(state.BitPos - 1);
    std::uint64_t loaded;
    std::memcpy(&loaded, bits.data() + start, sizeof loaded);  // padded behind the bits
    bool matches = false;
    switch (line.test) {
        case PatternTest::Bits:
            matches = (loaded & line.mask) == line.value;
            break;
        case PatternTest::Low:
        case PatternTest::High: {
            const bool same = bits[start] == kPaddingReference[start % kOctetBits];
            matches = line.test == PatternTest::Low ? same : !same;
            break;
        }
        case PatternTest::None:
        case PatternTest::Never:
            break;
    }
    if (!matches) {
        state.LastMatched = false;
        return LineOutcome::Done;
    }
    entry.LastWidth = width;
    if (line.isCall) {
        if (entry.InChoice) entry.ChoiceTaken = true;
        return LineOutcome::CallMatched;
    }
    const bool newPosition = state.BitPos != state.LastPrintedPos;
    PrintMatchedLine(line, loaded, newPosition, state, bits, output);
    if (newPosition) ++state.FieldCount;
    state.LastPrintedPos = state.BitPos;
    if (!entry.InChoice) state.BitPos += width;
    state.LastMatched = true;
    return LineOutcome::Matched;
}

void InterpretLine(int level, ScriptLevel& entry, EngineState& state, std::string_view bits,
                   TextFileWriter& output, ScriptCallQueue& calls) {
    if (static_cast<long long>(bits.size()) < state.BitPos) return;
    std::string& text = state.CurrentLine;
    text.erase(0, text.find_first_not_of(' '));
    const CompiledLine line = CompileLine(text);
    PaddedBits padded;
    const LineOutcome outcome = ExecuteLine(line, entry, state, padded.Assign(bits), output);
    if (outcome == LineOutcome::Done) return;
    // Show the matched bits in the line; a call stays where it matched, a print moved on.
    const int position = outcome == LineOutcome::CallMatched ? state.BitPos : state.LastPrintedPos;
    unsigned char rewrite[8];
    std::memcpy(rewrite, &line.rewrite, sizeof rewrite);
    for (size_t i = 0; i < line.width; ++i) {
        if (rewrite[i] != 0) text[i] = bits[static_cast<size_t>(position - 1) + i];
    }
    if (outcome != LineOutcome::CallMatched) return;
    const std::string_view shown = text;
    const size_t nameStart = line.width + kCallNameOffset;
    for (size_t j = nameStart; j < shown.size(); ++j) {
        if (shown[j] == ')') calls.QueueScriptCall(level, shown.substr(nameStart, j - nameStart));
    }
}

}  // namespace linkscribe
