// The oracle's line interpreter: one script line at a time, read from its text, in the order
// the language's description gives. The keyword lines that read values are in
// oracle_values.cpp; nothing here calls the engine's own code.
#include <string>

#include "oracle_parts.h"

namespace linkscribe::oracle {

namespace {

bool Begins(std::string_view line, std::string_view word) {
    return line.substr(0, word.size()) == word;
}

void Skip(EngineState& state) {
    state.SkipDepth = 1;
    state.BlockActive = false;
}

// The width of the pattern field: the first w (1 to 8) whose character is no blank, followed
// by exactly two blanks and then a character that is no blank, or the end of the line.
int PatternWidth(const std::string& line) {
    for (size_t w = 1; w <= 8; w++) {
        if (line.size() < w + 2) return 0;
        const bool field = line[w - 1] != ' ';
        const bool twoBlanks = line[w] == ' ' && line[w + 1] == ' ';
        const bool descriptionOrEnd = line.size() == w + 2 || line[w + 2] != ' ';
        if (field && twoBlanks && descriptionOrEnd) return static_cast<int>(w);
    }
    return 0;
}

// Compares the field with the bits at position; shows the actual bits in the line.
bool Matches(std::string& line, std::string_view bits, long long position, int width) {
    const char first = line[0];
    if (first == 'L' || first == 'l' || first == 'H' || first == 'h') {
        // The spare padding of CSN.1 (3GPP TS 24.007): the bits of the octet 2B.
        const char reference = "00101011"[(position - 1) % 8];
        const char bit = bits[static_cast<size_t>(position - 1)];
        line[0] = bit;
        return (bit == reference) == (first == 'L' || first == 'l');
    }
    bool all = true;
    for (int i = 0; i < width; i++) {
        const char bit = bits[static_cast<size_t>(position - 1 + i)];
        char& c = line[static_cast<size_t>(i)];
        if (c == 'x') {
            c = bit;
        } else if (c != '-' && c != bit) {
            all = false;
        }
    }
    return all;
}

void Print(const std::string& line, int width, bool hexAllowed, EngineState& state,
           std::string_view bits, TextFileWriter& output) {
    std::string text;
    for (size_t i = 0; i < line.size();) {
        if (line.compare(i, 6, "value(") != 0) {
            text += line[i];
            i++;
            continue;
        }
        const auto digit = [&line](size_t at) {
            return at < line.size() && line[at] >= '0' && line[at] <= '9' ? line[at] - '0' : 0;
        };
        const int d = digit(i + 6);
        const int n = digit(i + 8);
        const long long value = ValueOf(bits, state.BitPos + width - d - n + 1, n);
        text += Number(value);
        state.LastValue = static_cast<int>(value);
        state.LastFromValueLine = false;
        i += 10;
    }
    text = std::string(static_cast<size_t>(8 - width), ' ') + text;
    const std::string hex =
        hexAllowed && !state.HexOff ? HexOf(TextOf(bits, state.BitPos, width)) + "  " : "    ";
    Emit(output, hex + text);
}

void Pattern(int level, Level& entry, EngineState& state, std::string_view bits,
             TextFileWriter& output, Runner& runner) {
    std::string& line = state.CurrentLine;
    const int w = PatternWidth(line);
    if (w == 0 || state.BitPos + w - 1 > static_cast<long long>(bits.size())) return;
    if (!Matches(line, bits, state.BitPos, w)) {
        state.LastMatched = false;
        return;
    }
    entry.LastWidth = w;
    if (line.compare(static_cast<size_t>(w) + 2, 7, "script(") == 0) {
        // A call for every ")" behind the name; the last one queued is the one that runs.
        const size_t name = static_cast<size_t>(w) + 9;
        for (size_t j = name; j < line.size(); j++) {
            if (line[j] == ')')
                runner.QueueScriptCall(level, std::string_view(line).substr(name, j - name));
        }
        if (entry.InChoice) entry.ChoiceTaken = true;
        return;
    }
    const bool fresh = state.BitPos != state.LastPrintedPos;
    Print(line, w, fresh, state, bits, output);
    if (fresh) state.FieldCount++;
    state.LastPrintedPos = state.BitPos;
    if (!entry.InChoice) state.BitPos += w;
    state.LastMatched = true;
}

}  // namespace

void InterpretOneLine(int level, Level& entry, EngineState& state, std::string_view bits,
                      TextFileWriter& output, Runner& runner) {
    std::string& line = state.CurrentLine;
    const size_t first = line.find_first_not_of(' ');
    // Every bit decoded: the line is ignored, but for an initlength read first after that,
    // and for the summary lines read before any other line.
    if (static_cast<long long>(bits.size()) < state.BitPos) {
        const std::string_view text =
            first == std::string::npos ? std::string_view() : std::string_view(line).substr(first);
        if (!state.PastEndSeen && Begins(text, "initlength") && state.BlockActive)
            InitLength(entry, state, bits, output);
        state.PastEndSeen = true;
        if (!state.PastEndClosed && (text.empty() || !SummaryLine(text, state, runner.summary)))
            state.PastEndClosed = true;
        return;
    }
    if (first == std::string::npos) {
        line.clear();
        return;
    }
    line.erase(0, first);
    const std::string_view text = line;
    const bool active = state.BlockActive;

    if (Begins(text, "choice") && active) {
        entry.InChoice = true;
    } else if (Begins(text, "eoc") && active) {
        entry.InChoice = false;
        if (!entry.ChoiceTaken) state.BitPos += entry.LastWidth;
        entry.ChoiceTaken = false;
    } else if (Begins(text, "rem")) {
    } else if (Begins(text, "#")) {
        Emit(output, std::string(text.substr(1)));
    } else if (Begins(text, "(") && active && !state.LastMatched) {
        Skip(state);
    } else if ((Begins(text, "{") || Begins(text, "(")) && !active) {
        state.SkipDepth++;
    } else if ((Begins(text, "}") || Begins(text, ")")) && !active) {
        state.SkipDepth--;
        if (state.SkipDepth == 0) state.BlockActive = true;
    } else if (Begins(text, "{") && (text.size() < 2 || text[1] != 'n')) {
        // A length block: its length octet is read and shown only when the test matched.
        if (!state.LastMatched) {
            Skip(state);
        } else {
            const std::string octet = TextOf(bits, state.BitPos, 8);
            const long long v = ValueOf(bits, state.BitPos, 8);
            Emit(output, HexOf(octet) + "  " + octet + "  length=" + Number(v));
            if (v == 0) Skip(state);
            state.BitPos += 8;
        }
    } else if (Begins(text, "space")) {
        Emit(output, "");
    } else if (Begins(text, "list ascii") || Begins(text, "list amount")) {
        if (active) ListLine(text, state, bits, output);
    } else if (Begins(text, "list bitmap")) {
        BitmapLine(state, bits, output);
    } else if (Begins(text, "list sms") || Begins(text, "list ems")) {
        ShortMessageLine(text, state, bits, output);
    } else if (Begins(text, "initcount")) {
        state.FieldCount = 0;
        state.ExpectedCount = state.LastValue;
    } else if (Begins(text, "checkcount")) {
        state.LastMatched = state.FieldCount < state.ExpectedCount;
    } else if (Begins(text, "number(")) {
        NumberLine(text, state, bits, output);
    } else if (Begins(text, "danumber(")) {
        AddressNumberLine(text, state, bits, output);
    } else if (Begins(text, "extension")) {
        // The first bit of the octet just decoded: 0 when the group goes on.
        const long long p = state.BitPos - 8;
        if (p >= 1 && TextOf(bits, p, 1) == "0") state.LastMatched = true;
    } else if (Begins(text, "initlength")) {
        if (active) InitLength(entry, state, bits, output);
    } else if (Begins(text, "checklength")) {
        if (active) state.LastMatched = state.BitPos < ElementEndOf(entry, bits);
    } else if (ValueLine(text, entry, state, bits, output) ||
               SummaryLine(text, state, runner.summary) ||
               ConditionLine(text, entry, state, runner.summary, bits) ||
               DerivedLine(text, entry, state, output)) {
    } else {
        // Mode lines, then any other line: tried as a pattern line.
        if (Begins(text, "hex off")) state.HexOff = true;
        if (Begins(text, "hex on")) state.HexOff = false;
        if (Begins(text, "padding") && (state.BitPos - 1) % 8 != 0)
            state.BitPos = 8 * ((state.BitPos - 1) / 8 + 1) + 1;
        if (state.BlockActive && !entry.ChoiceTaken)
            Pattern(level, entry, state, bits, output, runner);
    }
}

void Runner::InterpretLine(int level, Level& entry) {
    InterpretOneLine(level, entry, state, bits_, output_, *this);
}

}  // namespace linkscribe::oracle
