#include "oracle_engine.h"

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

void StartSkipping(EngineState& state) {
    state.SkipDepth = 1;
    state.BlockActive = false;
}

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

void Pad(EngineState& state) {
    if ((state.BitPos - 1) % kOctetBits != 0)
        state.BitPos = kOctetBits * ((state.BitPos - 1) / kOctetBits + 1) + 1;
}

void InterpretPatternLine(int level, Level& entry, EngineState& state, std::string_view bits,
                          TextFileWriter& output, Runner& calls) {
    std::string& line = state.CurrentLine;
    const int width = FindPatternWidth(line);
    if (width == 0) return;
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
        if (entry.InChoice) entry.ChoiceTaken = true;
        return;
    }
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
    if (first == 'L' || first == 'l' || first == 'H' || first == 'h') {
        const char bit = bits[start];
        const bool same = bit == kPaddingReference[start % kOctetBits];
        line[0] = bit;
        return (first == 'L' || first == 'l') ? same : !same;
    }
    bool matches = true;
    for (size_t i = 0; i < static_cast<size_t>(width); ++i) {
        const char bit = bits[start + i];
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
        const int value =
            BitValue(bits, static_cast<long long>(state.BitPos) + width - d - n + 1, n);
        WriteDecimal(output, value);
        state.LastValue = value;
        i += kValueFieldLength;
        copied = i;
    }
    if (copied < line.size()) output.Write(line.substr(copied));
    output.WriteLineEnd();
}

}  // namespace

void InterpretOneLine(int level, Level& entry, EngineState& state, std::string_view bits,
                      TextFileWriter& output, Runner& calls) {
    // Everything decoded: the rest of the frame's lines are ignored, echo lines included.
    if (static_cast<long long>(bits.size()) < state.BitPos) return;
    std::string& line = state.CurrentLine;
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
        if (!entry.ChoiceTaken) state.BitPos += entry.LastWidth;
        entry.ChoiceTaken = false;
        return;
    }
    if (Begins(text, "rem")) return;
    if (Begins(text, "#")) {
        output.WriteLine(text.substr(1));
        return;
    }
    if (Begins(text, "(") && state.BlockActive && !state.LastMatched) {
        StartSkipping(state);
        return;
    }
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
        state.ExpectedCount = state.LastValue;
        return;
    }
    if (Begins(text, "checkcount")) {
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
