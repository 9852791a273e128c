#include "script/line_interpreter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>

#include "script/bit_values.h"
#include "script/condition_lines.h"
#include "script/element_lists.h"
#include "script/element_values.h"
#include "script/engine_output.h"
#include "script/frame_summary.h"
#include "script/script_constants.h"
#include "script/sms_number_fields.h"

namespace linkscribe {

namespace {

constexpr size_t kCallNameOffset = 9;  // the two blanks and "script(" behind the field

// The depth of 1 stands for the brace that began the skip. Nested opening braces add to it, and
// the closing brace that brings it back to 0 makes the block active again.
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
    if (state.WriteText) WriteLengthLine(bits, state.BitPos, output);
    if (length == 0) StartSkipping(state);
    state.BitPos += kOctetBits;
}

void Pad(EngineState& state) {
    // Octets start at 1, 9, 17 and so on. Position 12 moves to 17, while a position that already
    // starts an octet stays.
    if ((state.BitPos - 1) % kOctetBits != 0)
        state.BitPos = kOctetBits * ((state.BitPos - 1) / kOctetBits + 1) + 1;
}

// A matched pattern line, formatted into out (room for MatchedLineBound bytes): hex
// column, right-aligned field with the actual bits, value fields as numbers, CR LF. Returns
// the bytes used.
size_t FormatMatchedLine(const CompiledLine& line, std::uint64_t loaded, bool hexColumnAllowed,
                         EngineState& state, std::string_view bits, char* out) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    const int width = line.head.width;
    char* p = out;
    if (hexColumnAllowed && !state.HexOff) {
        unsigned char matched[8];
        // Copying to bytes gives the characters in frame order, whatever the byte order of the
        // machine.
        std::memcpy(matched, &loaded, sizeof matched);
        unsigned value = (matched[0] == '1' ? 128u : 0u) | (matched[1] == '1' ? 64u : 0u) |
                         (matched[2] == '1' ? 32u : 0u) | (matched[3] == '1' ? 16u : 0u) |
                         (matched[4] == '1' ? 8u : 0u) | (matched[5] == '1' ? 4u : 0u) |
                         (matched[6] == '1' ? 2u : 0u) | (matched[7] == '1' ? 1u : 0u);
        // A field 101 of width 3 fills the top three bits; shifting right by 5 leaves 5, printed
        // as "05".
        value >>= 8 - width;  // the characters behind the field do not count
        *p++ = kDigits[(value >> 4) & 15];
        *p++ = kDigits[value & 15];
        *p++ = ' ';
        *p++ = ' ';
    } else {
        std::memset(p, ' ', 4);
        p += 4;
    }
    // All eight blanks are copied at a fixed size, but p advances only by what the field leaves
    // free: 3 for a width of 5. The field then overwrites the others.
    std::memcpy(p, "        ", kMaxPatternWidth);  // the blanks that right-align the field
    p += kMaxPatternWidth - width;
    // The line as shown: its text with the field's x (or leading L/H) turned into the bits.
    char* shown = p;
    const std::string_view text = line.text;
    // The rewrite mask works on whole characters: where it is set the frame's bit is taken,
    // elsewhere the pattern's own character stays.
    const std::uint64_t field = (line.field & ~line.rewrite) | (loaded & line.rewrite);
    std::memcpy(shown, &field, sizeof field);  // eight bytes; behind the field the text follows
    // Has to follow the eight-byte copy, which spills over the characters behind a narrow field;
    // this puts the right text back.
    std::memcpy(shown + width, text.data() + width, text.size() - static_cast<size_t>(width));
    // Value fields in place: each number is shorter than the ten characters it replaces.
    size_t read = 0;
    // The text is compacted within its own buffer, with p as the write and read as the source
    // position. The fields must be in ascending order, and since numbers only shorten the text, p
    // never overtakes unread characters. The ranges can overlap, hence memmove.
    for (const ValueField& valueField : line.values) {
        std::memmove(p, shown + read, valueField.start - read);
        p += valueField.start - read;
        // low counts from 1 at the last bit of the field. With BitPos 9, width 8, low 1 and count
        // 4, from is 13, so bits 13 to 16 are read.
        const long long from =
            static_cast<long long>(state.BitPos) + width - valueField.low - valueField.count + 1;
        int value = 0;
        if (from >= 1 && from + valueField.count - 1 <= static_cast<long long>(bits.size())) {
            const char* at = bits.data() + (from - 1);  // all inside: no bounds to check
            for (int i = 0; i < valueField.count; ++i) value = value * 2 + (at[i] == '1' ? 1 : 0);
        } else {
            value = BitValue(bits, from, valueField.count);
        }
        p = std::to_chars(p, p + 3, value).ptr;
        // With several value fields in a line, the last one is what later lines see.
        state.LastValue = value;
        read = std::min(static_cast<size_t>(valueField.start) + kValueFieldLength, text.size());
    }
    // Makes the summary use LastValue again. A line without value fields leaves the earlier choice
    // alone.
    if (!line.values.empty()) state.LastFromValueLine = false;
    std::memmove(p, shown + read, text.size() - read);
    p += text.size() - read;
    *p++ = '\r';
    *p++ = '\n';
    return static_cast<size_t>(p - out);
}

constexpr std::uint64_t kZeros = 0x3030303030303030;  // '0' in every byte
constexpr std::uint64_t kLowBits = 0x0101010101010101;

// The first count (0 to 8) of eight bit characters as a number, the first one most
// significant; false when one of them is neither '0' nor '1'.
inline bool PlainBits(std::uint64_t eight, int count, unsigned& value) {
    if (count == 0) {
        value = 0;
        return true;
    }
    const std::uint64_t field =
        count == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
    if (((eight ^ kZeros) & ~kLowBits & field) != 0) return false;
    // Each character's low bit, gathered into the top byte, the first one on top.
    value = static_cast<unsigned>(((eight & kLowBits & field) * 0x8040201008040201) >> 56) >>
            (8 - count);
    return true;
}

// The number of a value field of a line matched at BitPos.
inline int FieldValue(std::uint8_t low, std::uint8_t count, int width, const EngineState& state,
                      std::string_view bits) {
    const long long from = static_cast<long long>(state.BitPos) + width - low - count + 1;
    if (count <= 8 && from >= 1 && from + 7 <= static_cast<long long>(bits.size()) + 8) {
        std::uint64_t eight;  // the padding behind the bits is readable
        std::memcpy(&eight, bits.data() + (from - 1), sizeof eight);
        unsigned value;
        if (from + count - 1 <= static_cast<long long>(bits.size()) &&
            PlainBits(eight, count, value))
            return static_cast<int>(value);
    }
    return BitValue(bits, from, count);
}

// A matched pattern line from its printed form into out, which has room for
// PrintedLineBound bytes; returns the bytes used.
size_t FormatPrintedLine(const CompiledLine& line, std::uint64_t loaded, bool hexColumnAllowed,
                         EngineState& state, std::string_view bits, char* out) {
    constexpr size_t kBlock = PrintedLine::kBlock;
    const PrintedLine& printed = *line.printed;
    const char* from = printed.bytes.data();
    const size_t firstPart = printed.numbers.empty() ? printed.size : printed.numbers.front().at;
    for (size_t done = 0; done < firstPart; done += kBlock)
        std::memcpy(out + done, from + done, kBlock);
    const int width = line.head.width;
    if (hexColumnAllowed && !state.HexOff) {
        unsigned matched;
        if (PlainBits(loaded, width, matched)) {
            constexpr std::string_view kDigits = "0123456789abcdef";
            out[0] = kDigits[matched >> 4];
            out[1] = kDigits[matched & 15];
        } else {
            const std::array<char, 2> pair = HexPair(BitText(bits, state.BitPos, width));
            out[0] = pair[0];
            out[1] = pair[1];
        }
    }
    // The field's x (or leading L/H) shows the actual bits; the rest of the word is as printed.
    const std::uint64_t field = (printed.fieldWord & ~line.rewrite) | (loaded & line.rewrite);
    std::memcpy(out + printed.fieldAt, &field, sizeof field);
    char* p = out + firstPart;
    for (size_t k = 0; k < printed.numbers.size(); ++k) {
        const PrintedLine::Number& number = printed.numbers[k];
        const int value = FieldValue(number.low, number.count, width, state, bits);
        p = std::to_chars(p, p + 3, value).ptr;
        state.LastValue = value;
        const size_t end =
            k + 1 < printed.numbers.size() ? printed.numbers[k + 1].at : printed.size;
        for (size_t done = number.at; done < end; done += kBlock)
            std::memcpy(p + (done - number.at), from + done, kBlock);
        p += end - number.at;
    }
    if (!printed.numbers.empty()) state.LastFromValueLine = false;
    return printed.numbers.empty() ? printed.size : static_cast<size_t>(p - out);
}

// What printing a matched line leaves in the state, without the printing: its value fields.
void KeepFieldValues(const CompiledLine& line, EngineState& state, std::string_view bits) {
    for (const ValueField& field : line.values)
        state.LastValue = FieldValue(field.low, field.count, line.head.width, state, bits);
    if (!line.values.empty()) state.LastFromValueLine = false;
}

size_t PrintedLineBound(const CompiledLine& line) {
    // Each number takes at most three characters; copies may run a block past the end.
    return line.printed->size + 3 * line.printed->numbers.size() + PrintedLine::kBlock;
}

// An upper bound made of the hex column, the pattern column, the text and CR LF. Value fields need
// no extra room, as they only shorten the text.
size_t MatchedLineBound(const CompiledLine& line) {
    return 4 + kMaxPatternWidth + line.text.size() + 2 + 8;  // 8: whole-word copies
}

void PrintMatchedLine(const CompiledLine& line, std::uint64_t loaded, bool hexColumnAllowed,
                      EngineState& state, std::string_view bits, TextFileWriter& output) {
    if (line.printed != nullptr) {
        const size_t bound = PrintedLineBound(line);
        if (bound <= TextFileWriter::kBufferSize) {
            output.Commit(FormatPrintedLine(line, loaded, hexColumnAllowed, state, bits,
                                            output.Claim(bound)));
            return;
        }
    }
    const size_t bound = MatchedLineBound(line);
    if (bound <= TextFileWriter::kBufferSize) {
        output.Commit(
            FormatMatchedLine(line, loaded, hexColumnAllowed, state, bits, output.Claim(bound)));
        return;
    }
    std::string scratch(bound, '\0');  // a line longer than the output buffer: rare
    scratch.resize(FormatMatchedLine(line, loaded, hexColumnAllowed, state, bits, scratch.data()));
    output.Write(scratch);
}

}  // namespace

LineOutcome ExecuteLine(const CompiledLine& line, ScriptLevel& entry, EngineState& state,
                        std::string_view bits, TextFileWriter& output) {
    switch (line.head.keyword) {
        case LineKeyword::Empty:
        case LineKeyword::Comment:
            return LineOutcome::Done;
        case LineKeyword::Choice:
            OpenChoice(entry, state);
            return LineOutcome::Done;
        case LineKeyword::Eoc:
            CloseChoice(entry, state);
            return LineOutcome::Done;
        case LineKeyword::Echo:
            if (state.WriteText) output.WriteLine(std::string_view(line.text).substr(1));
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
                CloseSkippedBlock(state);
                return LineOutcome::Done;
            }
            break;
        case LineKeyword::Space:
            if (state.WriteText) output.WriteLineEnd();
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
        case LineKeyword::InitLength:
            if (state.BlockActive) OpenElement(entry, state, bits, output);
            return LineOutcome::Done;
        case LineKeyword::CheckLength:
            if (state.BlockActive) state.LastMatched = ElementHasBitsLeft(entry, state, bits);
            return LineOutcome::Done;
        case LineKeyword::Value:
            if (state.BlockActive && !entry.ChoiceTaken)
                DecodeValueLine(std::get<ValueLine>(line.arguments), line.text, entry, state, bits,
                                output);
            return LineOutcome::Done;
        case LineKeyword::Summary:
            if (state.BlockActive)
                ApplySummaryLine(std::get<SummaryLine>(line.arguments), line.text, state);
            return LineOutcome::Done;
        case LineKeyword::Condition: {
            const ConditionLine& condition = std::get<ConditionLine>(line.arguments);
            if (state.BlockActive && condition.closed)
                state.LastMatched = ConditionHolds(condition, line.text, entry, state, bits);
            return LineOutcome::Done;
        }
        case LineKeyword::Decimal:
            if (state.BlockActive && !entry.ChoiceTaken)
                DecodeDecimalLine(std::get<DecimalLine>(line.arguments), line.text, state, output);
            return LineOutcome::Done;
        case LineKeyword::Annotation:
            if (state.WriteText && state.BlockActive && !entry.ChoiceTaken)
                WriteAnnotation(line.text, output);
            return LineOutcome::Done;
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

    if (!state.BlockActive || entry.ChoiceTaken) return LineOutcome::Done;
    std::uint64_t loaded;
    if (!PatternMatches(line.head, state, bits, loaded)) return LineOutcome::Done;
    return ExecuteMatchedPattern(line, loaded, entry, state, bits, output);
}

LineOutcome ExecuteMatchedPattern(const CompiledLine& line, std::uint64_t loaded,
                                  ScriptLevel& entry, EngineState& state, std::string_view bits,
                                  TextFileWriter& output) {
    entry.LastWidth = line.head.width;
    if (line.isCall) {
        if (entry.InChoice) entry.ChoiceTaken = true;
        return LineOutcome::CallMatched;
    }
    const bool newPosition = state.BitPos != state.LastPrintedPos;
    if (state.WriteText) {
        PrintMatchedLine(line, loaded, newPosition, state, bits, output);
    } else {
        KeepFieldValues(line, state, bits);
    }
    MovePastMatch(line.head.width, entry, state);
    return LineOutcome::Matched;
}

void InterpretLine(int level, ScriptLevel& entry, EngineState& state, std::string_view bits,
                   TextFileWriter& output, ScriptCallQueue& calls) {
    // The last bit can still be decoded: with 16 bits a line runs at position 16 and is ignored at
    // 17, so nothing acts behind the frame, not even an echo.
    if (static_cast<long long>(bits.size()) < state.BitPos) return;
    std::string& text = state.CurrentLine;
    // A line of blanks alone becomes empty, as the search then finds nothing and the whole text is
    // erased.
    text.erase(0, text.find_first_not_of(' '));
    const CompiledLine line = CompileLine(text);
    PaddedBits padded;
    const LineOutcome outcome = ExecuteLine(line, entry, state, padded.Assign(bits), output);
    if (outcome == LineOutcome::Done) return;
    // Show the matched bits in the line; a call stays where it matched, a print moved on.
    const int position = outcome == LineOutcome::CallMatched ? state.BitPos : state.LastPrintedPos;
    unsigned char rewrite[8];
    std::memcpy(rewrite, &line.rewrite, sizeof rewrite);
    for (size_t i = 0; i < line.head.width; ++i) {
        if (rewrite[i] != 0) text[i] = bits[static_cast<size_t>(position - 1) + i];
    }
    if (outcome != LineOutcome::CallMatched) return;
    const std::string_view shown = text;
    // For a field of width 8 the name starts at 17, behind the two blanks and the seven characters
    // of "script(".
    const size_t nameStart = line.head.width + kCallNameOffset;
    for (size_t j = nameStart; j < shown.size(); ++j) {
        if (shown[j] == ')') calls.QueueScriptCall(level, shown.substr(nameStart, j - nameStart));
    }
}

}  // namespace linkscribe
