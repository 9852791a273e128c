// The oracle's keyword lines that read values, but for the value lines (oracle_value_lines.cpp):
// lists, short messages, digit strings, elements, tests, summaries. Written from the language's
// description, as plainly as it reads, with no thought for speed.
#include <algorithm>
#include <string>
#include <vector>

#include "oracle_parts.h"

namespace linkscribe::oracle {

namespace {

const std::string kBlanks14(14, ' ');
constexpr long long kHuge = 1'000'000'000;  // counts beyond it claim more than any frame

std::string LengthLine(std::string_view bits, long long position) {
    const std::string octet = TextOf(bits, position, 8);
    return HexOf(octet) + "  " + octet + "  length=" + Number(ValueOf(bits, position, 8));
}

// The count and header length lines of short messages.
std::string CountLine(const EngineState& state, std::string_view bits, const std::string& label,
                      long long count) {
    const std::string octet = TextOf(bits, state.BitPos, 8);
    return (state.HexOff ? std::string("    ") : HexOf(octet) + "  ") + octet + label +
           Number(count);
}

}  // namespace

// ---- shared by the value lines

bool StartsWith(std::string_view text, std::string_view word) {
    return text.substr(0, word.size()) == word;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits after blanks, from text[at] on; at moves past them. False when there is no digit.
bool ReadNumber(std::string_view text, size_t& at, long long& number) {
    while (at < text.size() && text[at] == ' ') at++;
    if (at >= text.size() || !IsDigit(text[at])) return false;
    number = 0;
    while (at < text.size() && IsDigit(text[at])) {
        number = number * 10 + (text[at] - '0');
        if (number > kHuge) number = kHuge;
        at++;
    }
    return true;
}

// ---- bits by position, their values and texts

int BitAt(std::string_view bits, long long position) {
    if (position < 1 || position > static_cast<long long>(bits.size())) return 0;
    return bits[static_cast<size_t>(position - 1)] == '1' ? 1 : 0;
}

long long ValueOf(std::string_view bits, long long from, long long count) {
    long long value = 0;
    for (long long p = from; p < from + count; p++) value = value * 2 + BitAt(bits, p);
    return value;
}

std::string TextOf(std::string_view bits, long long from, long long count) {
    if (count < 0) return "";
    if (from < 1) from = 1;
    std::string text;
    for (long long p = from; p < from + count && p <= static_cast<long long>(bits.size()); p++)
        text += bits[static_cast<size_t>(p - 1)];
    return text;
}

std::string HexOf(std::string text) {
    while (text.size() < 8) text = "0" + text;
    const char* digits = "0123456789abcdef";
    return std::string(1, digits[ValueOf(text, 1, 4)]) + digits[ValueOf(text, 5, 4)];
}

std::string Number(long long value) {
    return std::to_string(value);
}

void Emit(TextFileWriter& output, const std::string& line) {
    output.Write(line);
    output.Write(std::string_view("\r\n"));
}

// ---- list and bitmap lines

void ListLine(std::string_view text, EngineState& state, std::string_view bits,
              TextFileWriter& output) {
    const long long p = state.BitPos;
    const long long v = ValueOf(bits, p, 8);
    Emit(output, LengthLine(bits, p));
    const bool ascii = text == "list ascii";
    const bool amount = text == "list amount";
    std::string second;
    if (ascii || amount) {
        second = TextOf(bits, p + 8, 8);
        if (v >= 2) second += ".." + TextOf(bits, p + 8 * v, 8);
        second += "  ";
    }
    if (amount) {
        long long number = v;
        if (v >= 1 && v <= 3) {
            number = 0;
            for (long long i = v; i >= 1; i--) number = number * 256 + ValueOf(bits, p + 8 * i, 8);
        }
        Emit(output, second + Number(number));
    }
    for (long long i = 1; i <= v; i++) {
        state.BitPos += 8;
        if (ascii) {
            second += static_cast<char>(ValueOf(bits, state.BitPos, 8));
        } else if (!amount) {
            Emit(output, TextOf(bits, state.BitPos, 8));
        }
    }
    if (ascii) Emit(output, second);
    state.BitPos += 8;
}

void BitmapLine(EngineState& state, std::string_view bits, TextFileWriter& output) {
    const long long n = ValueOf(bits, state.BitPos, 6);
    Emit(output,
         "      " + TextOf(bits, state.BitPos, 6) + "  BITMAP_LENGTH       : " + Number(n) + "+1");
    state.BitPos += 6;
    std::string line = "              BITMAP              : ";
    for (long long i = 0; i <= n; i++) {
        line += TextOf(bits, state.BitPos, 1);
        state.BitPos++;
    }
    Emit(output, line);
}

// ---- short messages, digits and party numbers

void ShortMessageLine(std::string_view text, EngineState& state, std::string_view bits,
                      TextFileWriter& output) {
    long long n = ValueOf(bits, state.BitPos, 8);
    Emit(output, CountLine(state, bits, "  SMS_LENGTH          : ", n));
    state.BitPos += 8;
    if (n == 0) return;
    if (StartsWith(text, "list ems")) {
        const long long h = ValueOf(bits, state.BitPos, 8);
        Emit(output, CountLine(state, bits, "  HEADER_LENGTH       : ", h));
        state.BitPos += 8;
        std::string header = "              HEADER              : ";
        for (long long i = 0; i < h; i++) {
            header += HexOf(TextOf(bits, state.BitPos, 8)) + " ";
            state.BitPos += 8;
        }
        Emit(output, header);
        n = n - (h + 1);
    }
    std::string line = "              SMS_TEXT            : ";
    const long long c = n > 0 ? (n * 7 + 7) / 8 : 0;
    std::string gathered;
    for (long long i = 0; i < c; i++) {
        gathered = TextOf(bits, state.BitPos, 8) + gathered;
        state.BitPos += 8;
    }
    const long long m = static_cast<long long>(gathered.size());
    for (long long g = 1; g <= n - 1; g++) {
        line += static_cast<char>(ValueOf(gathered, m - 7 * g + 1, 7));
        if (g % 40 == 0) {
            Emit(output, line);
            line = std::string(36, ' ');
        }
    }
    Emit(output, line);
}

namespace {

// The digits of count octets from BitPos, after the first and the last octet in hexadecimal.
void DigitLine(EngineState& state, std::string_view bits, long long count, TextFileWriter& output) {
    const long long p = state.BitPos;
    std::string line = HexOf(TextOf(bits, p, 8)) + ".." +
                       HexOf(TextOf(bits, p + 8 * count - 8, 8)) + "        number              : ";
    for (long long i = 0; i < count; i++) {
        const std::string t = HexOf(TextOf(bits, state.BitPos, 8));
        line += t[1];
        if (t[0] != 'f') line += t[0];
        state.BitPos += 8;
    }
    Emit(output, line);
}

}  // namespace

void NumberLine(std::string_view text, EngineState& state, std::string_view bits,
                TextFileWriter& output) {
    long long k = 0;
    if (text.find(')', 7) != std::string_view::npos) {
        size_t at = 7;
        ReadNumber(text, at, k);
    }
    const long long length = ValueOf(bits, state.BitPos - 8 * k, 8);
    if (length == k - 1) return;
    DigitLine(state, bits, length - k + 1, output);
}

void AddressNumberLine(std::string_view text, EngineState& state, std::string_view bits,
                       TextFileWriter& output) {
    const long long k = text.size() > 9 && IsDigit(text[9]) ? text[9] - '0' : 0;
    const long long digits = ValueOf(bits, state.BitPos - 8 * k, 8);
    if (digits == 0) return;
    DigitLine(state, bits, (digits + 1) / 2, output);
}

// ---- elements

long long ElementEndOf(const Level& entry, std::string_view bits) {
    return std::min<long long>(entry.ElementEnd, static_cast<long long>(bits.size()) + 1);
}

void InitLength(Level& entry, EngineState& state, std::string_view bits, TextFileWriter& output) {
    const long long frameEnd = static_cast<long long>(bits.size()) + 1;
    const long long container = std::min<long long>(entry.ContainerEnd, frameEnd);
    const long long claimed = std::max(state.LastValue, 0);
    long long end = state.BitPos + 8 * claimed;
    entry.ElementCut = claimed > 0 && end > container;
    if (entry.ElementCut) {
        const long long left = std::max(0LL, (container - state.BitPos) / 8);
        Emit(output, kBlanks14 + "malformed: the element runs past " +
                         (container < frameEnd ? "its container" : "the frame") + " (length " +
                         Number(claimed) + ", " + Number(left) +
                         (left == 1 ? " octet left)" : " octets left)"));
        end = std::max<long long>(container, state.BitPos);
    }
    entry.ElementEnd = static_cast<int>(end);
}

// ---- summaries

namespace {

std::string LastValueText(const EngineState& state) {
    if (state.LastFromValueLine) return state.LastText.substr(0, state.LastTextValue);
    return Number(state.LastValue);
}

// The words with "summaryvalue"'s rule, onto a text that never begins with a blank.
void AddWords(std::string& onto, std::string_view words, bool value, const EngineState& state) {
    std::string piece(words);
    if (value) piece += (words.empty() || words.back() != '=' ? " " : "") + LastValueText(state);
    const bool empty = onto.empty();
    onto += piece;
    if (empty) {
        while (!onto.empty() && onto[0] == ' ') onto.erase(0, 1);
    }
}

std::string* FieldNamed(FrameSummary& summary, const std::string& name, bool make) {
    for (auto& field : summary.Fields) {
        if (field.first == name) return &field.second;
    }
    if (!make) return nullptr;
    summary.Fields.emplace_back(name, "");
    return &summary.Fields.back().second;
}

}  // namespace

bool SummaryLine(std::string_view text, EngineState& state, FrameSummary& summary) {
    static const char* const kNamed[] = {"summaryfield(", "summaryfieldadd(", "summaryfieldvalue(",
                                         "recallfield("};
    for (const char* word : kNamed) {
        const std::string_view keyword = word;
        if (!StartsWith(text, keyword)) continue;
        if (!state.BlockActive) return true;
        const size_t close = text.find(')', keyword.size());
        if (close == std::string_view::npos) return true;
        const std::string name(text.substr(keyword.size(), close - keyword.size()));
        std::string_view words = text.substr(close + 1);
        if (keyword == "summaryfield(") {
            while (StartsWith(words, " ")) words.remove_prefix(1);
            *FieldNamed(summary, name, true) =
                words.empty() ? LastValueText(state) : std::string(words);
        } else if (keyword == "recallfield(") {
            const std::string* field = FieldNamed(summary, name, false);
            state.LastText = field ? *field : "";
            state.LastTextValue = state.LastText.size();
            state.LastFromValueLine = true;
        } else {
            AddWords(*FieldNamed(summary, name, true), words, keyword == "summaryfieldvalue(",
                     state);
        }
        return true;
    }
    const bool add = StartsWith(text, "summaryadd");
    const bool value = StartsWith(text, "summaryvalue");
    if (!add && !value) return false;
    if (state.BlockActive) AddWords(summary.Text, text.substr(add ? 10 : 12), value, state);
    return true;
}

// ---- tests

bool ConditionLine(std::string_view text, Level& entry, EngineState& state, FrameSummary& summary,
                   std::string_view bits) {
    static const char* const kWords[] = {"checkframe(", "checkfield(", "checkshort("};
    for (const char* word : kWords) {
        const std::string_view keyword = word;
        if (!StartsWith(text, keyword)) continue;
        const size_t close = text.find(')', keyword.size());
        if (!state.BlockActive || close == std::string_view::npos) return true;
        const std::string_view argument = text.substr(keyword.size(), close - keyword.size());
        if (keyword == "checkframe(") {
            state.LastMatched =
                argument == "cut" ? state.Facts.Cut : argument == state.Facts.Direction;
        } else if (keyword == "checkfield(") {
            std::string_view words = text.substr(close + 1);
            while (StartsWith(words, " ")) words.remove_prefix(1);
            const std::string* field = FieldNamed(summary, std::string(argument), false);
            state.LastMatched = (field ? *field : std::string()) == words;
        } else {
            size_t at = 0;
            long long octets = 1;
            if (!ReadNumber(argument, at, octets)) octets = 1;
            state.LastMatched = ElementEndOf(entry, bits) - state.BitPos < 8 * octets;
        }
        return true;
    }
    return false;
}

// ---- lines without octets

bool DerivedLine(std::string_view text, Level& entry, EngineState& state, TextFileWriter& output) {
    if (StartsWith(text, "annotation")) {
        if (!state.BlockActive || entry.ChoiceTaken) return true;
        std::string_view note = text.substr(10);
        while (StartsWith(note, " ")) note.remove_prefix(1);
        Emit(output, kBlanks14 + std::string(note));
        return true;
    }
    if (!StartsWith(text, "decimalvalue(")) return false;
    const size_t close = text.find(')', 13);
    if (!state.BlockActive || entry.ChoiceTaken || close == std::string_view::npos) return true;
    // The power of ten: blanks, a sign, digits.
    std::string_view argument = text.substr(13, close - 13);
    while (StartsWith(argument, " ")) argument.remove_prefix(1);
    int sign = 1;
    if (StartsWith(argument, "-") || StartsWith(argument, "+")) {
        if (argument[0] == '-') sign = -1;
        argument.remove_prefix(1);
    }
    long long scale = 0;
    for (size_t i = 0; i < argument.size() && IsDigit(argument[i]); i++)
        scale = std::min(scale * 10 + (argument[i] - '0'), 18LL);
    scale *= sign;
    std::string_view description = text.substr(close + 1);
    while (StartsWith(description, " ")) description.remove_prefix(1);

    // The value: a minus, digits, maybe a point and more digits. The point moves by scale.
    std::string value = LastValueText(state);
    std::string result = "?";
    const bool negative = StartsWith(value, "-");
    if (negative) value.erase(0, 1);
    const size_t point = value.find('.');
    std::string whole = value.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : value.substr(point + 1);
    const auto digitsOnly = [](const std::string& s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return IsDigit(c); });
    };
    if (!whole.empty() && digitsOnly(whole) && digitsOnly(fraction) &&
        !(point != std::string::npos && fraction.empty())) {
        // Move the point one place at a time.
        for (long long step = 0; step < scale; step++) {
            whole += fraction.empty() ? '0' : fraction[0];
            if (!fraction.empty()) fraction.erase(0, 1);
        }
        for (long long step = 0; step < -scale; step++) {
            fraction = (whole.empty() ? '0' : whole.back()) + fraction;
            if (!whole.empty()) whole.pop_back();
        }
        while (whole.size() > 1 && whole[0] == '0') whole.erase(0, 1);
        if (whole.empty()) whole = "0";
        result = (negative ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
    }
    Emit(output, kBlanks14 + (description.empty() ? "" : std::string(description) + " ") + result);
    state.LastText = result;
    state.LastTextValue = result.size();
    state.LastFromValueLine = true;
    return true;
}

}  // namespace linkscribe::oracle
