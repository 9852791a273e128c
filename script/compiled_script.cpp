#include "script/compiled_script.h"

#include <algorithm>
#include <cstring>

#include "common/io_error.h"
#include "common/text_file.h"
#include "script/element_lists.h"
#include "script/script_constants.h"
#include "script/sms_number_fields.h"

namespace linkscribe {

namespace {

constexpr std::string_view kScriptCall = "script(";
constexpr std::string_view kValueField = "value(";

struct KeywordPrefix {
    std::string_view word;
    LineKeyword keyword;
};

// In the order the interpreter tries them; "{" is told apart by its second character below.
constexpr KeywordPrefix kKeywords[] = {
    {"choice", LineKeyword::Choice},
    {"eoc", LineKeyword::Eoc},
    {"rem", LineKeyword::Comment},
    {"#", LineKeyword::Echo},
    {"(", LineKeyword::OpenCondition},
    {"{", LineKeyword::OpenLength},
    {"}", LineKeyword::Close},
    {")", LineKeyword::Close},
    {"space", LineKeyword::Space},
    {"list ascii", LineKeyword::ListAsciiAmount},
    {"list amount", LineKeyword::ListAsciiAmount},
    {"list bitmap", LineKeyword::ListBitmap},
    {"list sms", LineKeyword::ListShortMessage},
    {"list ems", LineKeyword::ListShortMessage},
    {"initcount", LineKeyword::InitCount},
    {"checkcount", LineKeyword::CheckCount},
    {"number(", LineKeyword::Number},
    {"danumber(", LineKeyword::AddressNumber},
    {"extension", LineKeyword::Extension},
    {kInitLength, LineKeyword::InitLength},
    {kCheckLength, LineKeyword::CheckLength},
    {kIa5String, LineKeyword::Value},
    {kBcdDigits, LineKeyword::Value},
    {kUnsignedInt, LineKeyword::Value},
    {kSignedInt, LineKeyword::Value},
    {kSummaryAdd, LineKeyword::Summary},
    {kSummaryValue, LineKeyword::Summary},
    {kSummaryField, LineKeyword::Summary},
    // Later words: none begins with an earlier one, so the lines above keep their meaning.
    {kIa5Escaped, LineKeyword::Value},
    {kObjectIdentifier, LineKeyword::Value},
    {kBase128Int, LineKeyword::Value},
    {kAsn1Length, LineKeyword::Value},
    {kCheckFrame, LineKeyword::Condition},
    {kCheckField, LineKeyword::Condition},
    {kCheckShort, LineKeyword::Condition},
    {kDecimalValue, LineKeyword::Decimal},
    {kAnnotation, LineKeyword::Annotation},
    {kSummaryFieldAdd, LineKeyword::Summary},
    {kSummaryFieldValue, LineKeyword::Summary},
    {kRecallField, LineKeyword::Summary},
    {"hex off", LineKeyword::HexOff},
    {"hex on", LineKeyword::HexOn},
    {"padding", LineKeyword::Padding},
};

ValueForm ValueFormOf(std::string_view text) {
    if (text.starts_with(kBcdDigits)) return ValueForm::Digits;
    if (text.starts_with(kUnsignedInt)) return ValueForm::Unsigned;
    if (text.starts_with(kSignedInt)) return ValueForm::Signed;
    if (text.starts_with(kIa5Escaped)) return ValueForm::EscapedText;
    if (text.starts_with(kObjectIdentifier)) return ValueForm::ObjectIdentifier;
    if (text.starts_with(kBase128Int)) return ValueForm::Base128;
    if (text.starts_with(kAsn1Length)) return ValueForm::Length;
    return ValueForm::Text;
}

// A missing or non-digit character reads as 0, so an incomplete value field still gets a position
// and a count.
int DigitAt(std::string_view line, size_t index) {
    if (index >= line.size() || line[index] < '0' || line[index] > '9') return 0;
    return line[index] - '0';
}

LineKeyword KeywordOf(std::string_view text) {
    if (text.empty()) return LineKeyword::Empty;
    for (const KeywordPrefix& prefix : kKeywords) {
        if (!text.starts_with(prefix.word)) continue;
        if (prefix.keyword == LineKeyword::OpenLength && text.size() > 1 && text[1] == 'n')
            return LineKeyword::OpenGroup;
        return prefix.keyword;
    }
    return LineKeyword::Other;
}

// The bytes keep their memory order, whatever the machine's endianness. Masks, values and loaded
// text all pass through here, so they can be compared with each other, but the word is no number
// to calculate with.
std::uint64_t BytesToWord(const unsigned char (&bytes)[8]) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The printed form of a matched pattern line, when none of its value fields overlaps the field.
void CompilePrintedLine(CompiledLine& line) {
    const size_t width = line.head.width;
    if (!line.values.empty() && line.values.front().start < width) return;
    auto made = std::make_unique<PrintedLine>();
    PrintedLine& printed = *made;
    std::string& bytes = printed.bytes;
    bytes.assign(4 + kMaxPatternWidth - width, ' ');  // the hexadecimal column and the blanks
    printed.fieldAt = static_cast<std::uint32_t>(bytes.size());
    const std::string_view text = line.text;
    size_t read = 0;
    for (const ValueField& value : line.values) {
        bytes.append(text.substr(read, value.start - read));
        printed.numbers.push_back(
            {static_cast<std::uint32_t>(bytes.size()), value.low, value.count});
        read = std::min(static_cast<size_t>(value.start) + kValueFieldLength, text.size());
    }
    bytes.append(text.substr(read));
    bytes.append("\r\n");
    printed.size = static_cast<std::uint32_t>(bytes.size());
    printed.fieldWord = LoadEight(bytes, printed.fieldAt);
    const size_t blocks = (bytes.size() + PrintedLine::kBlock - 1) / PrintedLine::kBlock + 1;
    bytes.resize(blocks * PrintedLine::kBlock, '\0');
    line.printed = std::move(made);
}

void CompilePattern(CompiledLine& line) {
    const std::string_view text = line.text;
    const int width = FindPatternWidth(text);
    if (width == 0) return;
    line.head.width = static_cast<std::uint8_t>(width);
    line.field = LoadEight(text.substr(0, static_cast<size_t>(width)), 0);
    unsigned char mask[8] = {};
    unsigned char value[8] = {};
    unsigned char rewrite[8] = {};
    const char first = text[0];
    if (first == 'L' || first == 'l' || first == 'H' || first == 'h') {
        line.head.test = (first == 'L' || first == 'l') ? PatternTest::Low : PatternTest::High;
        rewrite[0] = 0xff;
    } else {
        line.head.test = PatternTest::Bits;
        for (size_t i = 0; i < static_cast<size_t>(width); ++i) {
            const char c = text[i];
            if (c == '0' || c == '1') {
                mask[i] = 0xff;
                value[i] = static_cast<unsigned char>(c);
            } else if (c == 'x') {
                rewrite[i] = 0xff;
            } else if (c != '-') {
                line.head.test = PatternTest::Never;
            }
        }
    }
    line.head.mask = BytesToWord(mask);
    line.head.value = BytesToWord(value);
    line.rewrite = BytesToWord(rewrite);

    // Every ")" behind the name queues a call; the text up to the last one is what runs.
    const size_t description = static_cast<size_t>(width) + 2;
    if (text.substr(description, kScriptCall.size()) == kScriptCall) {
        line.isCall = true;
        const size_t nameStart = description + kScriptCall.size();
        size_t last = 0;
        for (size_t j = nameStart; j < text.size(); ++j) {
            if (text[j] != ')') continue;
            ++line.callCount;
            last = j;
        }
        if (line.callCount > 0) {
            line.callName.assign(text.substr(nameStart, last - nameStart));
            line.callName.append(kScriptExtension);
        }
        return;
    }
    // Value fields, scanned as the printer scans them: a field swallows ten characters.
    // Showing the actual bits never creates or breaks one (only x and L/H are rewritten).
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, kValueField.size(), kValueField) != 0) {
            ++i;
            continue;
        }
        line.values.push_back({static_cast<std::uint32_t>(i),
                               static_cast<std::uint8_t>(DigitAt(text, i + 6)),
                               static_cast<std::uint8_t>(DigitAt(text, i + 8))});
        i += kValueFieldLength;
    }
    line.head.printOnly = line.values.empty();
    if (line.head.test != PatternTest::Never) CompilePrintedLine(line);
}

constexpr size_t kShortestRun = 2;  // alternatives

// L and H lines stay out because their outcome depends on more than the bits at the position. A
// Never line may be inside a run: it adds no matches and does not break the row.
bool RunLine(const CompiledLine& line) {
    return line.head.keyword == LineKeyword::Other &&
           (line.head.test == PatternTest::Bits || line.head.test == PatternTest::Never);
}

// Calls visit(value) for every value of the line's width that its 0/1 characters match.
template <typename Visit>
void ForEachMatchingValue(const CompiledLine& line, Visit visit) {
    if (line.head.test != PatternTest::Bits) return;
    unsigned char mask[8];
    unsigned char value[8];
    std::memcpy(mask, &line.head.mask, sizeof mask);
    std::memcpy(value, &line.head.value, sizeof value);
    unsigned fixed = 0;
    unsigned ones = 0;
    for (int i = 0; i < line.head.width; ++i) {
        const unsigned bit = 1u << (line.head.width - 1 - i);
        if (mask[i] == 0) continue;
        fixed |= bit;
        if (value[i] == '1') ones |= bit;
    }
    // Every subset of the free bits, added to the fixed ones.
    const unsigned free = ((1u << line.head.width) - 1) & ~fixed;
    // Stepping down with (subset - 1) & free visits each subset once. For "1-x0", ones is 8 and
    // free is 6, so the values are 14, 12, 10 and 8. The test for 0 sits after the visit, because
    // 0 is a subset too and the next step would wrap round to free.
    for (unsigned subset = free;; subset = (subset - 1) & free) {
        visit(ones | subset);
        if (subset == 0) break;
    }
}

// How many values of its width a line matches: 2 to the number of its x and - characters.
size_t MatchingValueCount(const CompiledLine& line) {
    size_t count = 0;
    ForEachMatchingValue(line, [&](unsigned) { ++count; });
    return count;
}

// Heap bytes of a string beyond its own object (none while it is short enough to be kept
// inside).
size_t HeapBytes(const std::string& text) {
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

size_t LineBytes(const CompiledLine& line) {
    return sizeof(LineHead) + HeapBytes(line.text) + HeapBytes(line.callName) +
           line.values.capacity() * sizeof(ValueField) +
           (line.printed == nullptr
                ? 0
                : sizeof(PrintedLine) + HeapBytes(line.printed->bytes) +
                      line.printed->numbers.capacity() * sizeof(PrintedLine::Number));
}

size_t RunBytes(const PatternRun& run) {
    return sizeof(PatternRun) + run.values.capacity() * sizeof(PatternRun::Value) +
           run.matches.capacity() * sizeof(std::uint16_t);
}

// The compiled bytes so far: lineBytes for everything but the line array, which counts as
// allocated.
std::uint64_t CompiledBytes(const CompiledScript& script, std::uint64_t lineBytes) {
    return lineBytes + script.lines.capacity() * sizeof(CompiledLine);
}

// A line that does nothing but be read: nothing but blanks, or a comment.
bool DoesNothing(std::string_view rawLine) {
    const size_t first = rawLine.find_first_not_of(' ');
    if (first == std::string_view::npos) return true;
    return KeywordOf(rawLine.substr(first)) == LineKeyword::Comment;
}

// Behind an alternative of a run at line, the lines that do nothing when it did not match:
// the index of the first line that may.
size_t PassFiller(const CompiledScript& script, size_t line) {
    const std::vector<CompiledLine>& lines = script.lines;
    while (line < lines.size()) {
        const LineKeyword keyword = lines[line].head.keyword;
        if (keyword == LineKeyword::Empty || keyword == LineKeyword::Comment) {
            ++line;
        } else if ((keyword == LineKeyword::OpenCondition || keyword == LineKeyword::OpenLength) &&
                   script.inertBlockEnd[line] != CompiledScript::kNoBlockEnd) {
            // Skipped, as the alternative in front did not match.
            line = static_cast<size_t>(script.inertBlockEnd[line]) + 1;
        } else {
            break;
        }
    }
    return line;
}

void FindPatternRuns(CompiledScript& script, std::uint64_t budget, const std::string& path) {
    std::vector<CompiledLine>& lines = script.lines;
    for (size_t begin = 0; begin < lines.size();) {
        if (!RunLine(lines[begin])) {
            ++begin;
            continue;
        }
        const std::uint8_t width = lines[begin].head.width;
        std::vector<std::uint32_t> alternatives;
        size_t end = begin;
        size_t matchCount = 0;
        bool patternsOnly = true;
        while (end < lines.size() && RunLine(lines[end]) && lines[end].head.width == width) {
            const size_t more = MatchingValueCount(lines[end]);
            const size_t behind = PassFiller(script, end + 1);
            if (behind - begin > PatternRun::kLongest || matchCount + more > PatternRun::kLongest)
                break;
            matchCount += more;
            alternatives.push_back(static_cast<std::uint32_t>(end));
            if (behind != end + 1) patternsOnly = false;
            end = behind;
        }
        if (alternatives.size() < kShortestRun) {
            begin = alternatives.empty() ? begin + 1 : alternatives.back() + 1;
            continue;
        }
        PatternRun run;
        run.begin = static_cast<std::uint32_t>(begin);
        run.end = static_cast<std::uint32_t>(end);
        run.width = width;
        run.patternsOnly = patternsOnly;
        // Counting sort by value, the lines of each value in their order.
        const unsigned values = 1u << run.width;
        std::vector<std::uint32_t> first(values + 1, 0);
        for (const std::uint32_t i : alternatives)
            ForEachMatchingValue(lines[i], [&](unsigned value) { ++first[value + 1]; });
        for (unsigned value = 0; value < values; ++value) first[value + 1] += first[value];
        run.matches.resize(first[values]);
        std::vector<std::uint32_t> filled(first.begin(), first.end() - 1);
        for (const std::uint32_t i : alternatives) {
            ForEachMatchingValue(lines[i], [&](unsigned value) {
                run.matches[filled[value]++] = static_cast<std::uint16_t>(i - begin);
            });
        }
        run.values.resize(values);
        for (unsigned value = 0; value < values; ++value) {
            PatternRun::Value& entry = run.values[value];
            entry.begin = static_cast<std::uint16_t>(first[value]);
            entry.count = static_cast<std::uint16_t>(first[value + 1] - first[value]);
            if (entry.count == 0) continue;
            entry.firstMatch = run.matches[first[value]];
            entry.lastMatch = run.matches[first[value + 1] - 1];
        }
        for (const std::uint32_t i : alternatives)
            lines[i].head.run = static_cast<std::int32_t>(script.runs.size());
        script.bytes += RunBytes(run);
        if (script.bytes > budget) ThrowIoError("read file", path, kScriptsTooLarge);
        script.runs.push_back(std::move(run));
        begin = end;
    }
}

// Whether a line does nothing at all while a block is skipped (but count brackets).
bool InertWhileSkipped(LineKeyword keyword) {
    switch (keyword) {
        case LineKeyword::Echo:
        case LineKeyword::Space:
        case LineKeyword::ListBitmap:
        case LineKeyword::ListShortMessage:
        case LineKeyword::InitCount:
        case LineKeyword::CheckCount:
        case LineKeyword::Number:
        case LineKeyword::AddressNumber:
        case LineKeyword::Extension:
        case LineKeyword::HexOff:
        case LineKeyword::HexOn:
        case LineKeyword::Padding:
            return false;
        default:
            return true;
    }
}

bool Opens(LineKeyword keyword) {
    return keyword == LineKeyword::OpenCondition || keyword == LineKeyword::OpenLength ||
           keyword == LineKeyword::OpenGroup;
}

// The closing line of every block that lies in the file and holds only inert lines.
void FindInertBlocks(CompiledScript& script) {
    const size_t count = script.lines.size();
    script.inertBlockEnd.assign(count, CompiledScript::kNoBlockEnd);
    struct Open {
        size_t line;
        bool inert;
    };
    std::vector<Open> open;
    for (size_t i = 0; i < count; ++i) {
        const LineKeyword keyword = script.lines[i].head.keyword;
        if (Opens(keyword)) {
            open.push_back({i, true});
        } else if (keyword == LineKeyword::Close) {
            if (open.empty()) continue;
            const Open block = open.back();
            open.pop_back();
            if (block.inert) script.inertBlockEnd[block.line] = static_cast<std::int32_t>(i);
            if (!block.inert && !open.empty()) open.back().inert = false;
        } else if (!InertWhileSkipped(keyword)) {
            for (Open& block : open) block.inert = false;
        }
    }
}

// Where skipping goes on from each line: lines that do nothing while skipped, and whole blocks
// of them, are passed.
void FindSkipTargets(CompiledScript& script) {
    const size_t count = script.lines.size();
    script.skipTo.assign(count, static_cast<std::int32_t>(count));
    for (size_t i = count; i-- > 0;) {
        const LineKeyword keyword = script.lines[i].head.keyword;
        const std::int32_t blockEnd = script.inertBlockEnd[i];
        if (Opens(keyword) && blockEnd != CompiledScript::kNoBlockEnd) {
            const size_t behind = static_cast<size_t>(blockEnd) + 1;
            script.skipTo[i] =
                behind < count ? script.skipTo[behind] : static_cast<std::int32_t>(count);
        } else if (Opens(keyword) || keyword == LineKeyword::Close || !InertWhileSkipped(keyword)) {
            script.skipTo[i] = static_cast<std::int32_t>(i);
        } else if (i + 1 < count) {
            script.skipTo[i] = script.skipTo[i + 1];
        }
    }
}

}  // namespace

// The two blanks behind the field must end the line or be followed by a non-blank: "01x  text"
// gives 3, while a third blank rules that width out. A single blank inside the field is let
// through, and CompilePattern then makes a field of 0 and 1 Never.
int FindPatternWidth(std::string_view line) {
    for (size_t w = 1; w <= kMaxPatternWidth; ++w) {
        if (line.size() < w + 2) return 0;
        if (line[w - 1] == ' ' || line[w] != ' ' || line[w + 1] != ' ') continue;
        if (line.size() == w + 2 || line[w + 2] != ' ') return static_cast<int>(w);
    }
    return 0;
}

std::uint64_t LoadEight(std::string_view text, size_t offset) {
    unsigned char bytes[8] = {};
    if (offset < text.size()) {
        const size_t count = text.size() - offset < 8 ? text.size() - offset : 8;
        std::memcpy(bytes, text.data() + offset, count);
    }
    return BytesToWord(bytes);
}

CompiledLine CompileLine(std::string_view rawLine) {
    CompiledLine line;
    const size_t firstNonBlank = rawLine.find_first_not_of(' ');
    if (firstNonBlank != std::string_view::npos) line.text.assign(rawLine.substr(firstNonBlank));
    const std::string_view text = line.text;
    line.head.keyword = KeywordOf(text);
    switch (line.head.keyword) {
        case LineKeyword::Empty:
            return line;
        case LineKeyword::ListAsciiAmount:
            line.listKind = static_cast<std::uint8_t>(ElementListKind(text));
            break;
        case LineKeyword::ListShortMessage:
            line.listKind = static_cast<std::uint8_t>(
                text.starts_with("list ems") ? ShortMessageKind::Ems : ShortMessageKind::Sms);
            break;
        case LineKeyword::Number:
            line.octetsBack = NumberOctetsBack(text);
            break;
        case LineKeyword::AddressNumber:
            line.octetsBack = AddressNumberOctetsBack(text);
            break;
        case LineKeyword::Value:
            line.arguments = ParseValueLine(ValueFormOf(text), text);
            break;
        case LineKeyword::Summary:
            line.arguments = ParseSummaryLine(text);
            break;
        case LineKeyword::Condition:
            line.arguments = ParseConditionLine(text);
            break;
        case LineKeyword::Decimal:
            line.arguments = ParseDecimalLine(text);
            break;
        default:
            break;
    }
    CompilePattern(line);
    return line;
}

std::unique_ptr<CompiledScript> LoadCompiledScript(const std::string& path, std::uint64_t budget) {
    auto script = std::make_unique<CompiledScript>();
    TextFileReader file(path);
    if (file.SizeAtOpen() > kMaxScriptFileBytes)
        ThrowIoError("open file", path, kScriptFileTooLarge);
    std::string raw;
    std::uint64_t read = 0;
    std::uint64_t lineBytes = sizeof(CompiledScript);
    bool previousDidNothing = false;
    while (!file.Eof()) {
        file.ReadLine(raw);
        read += raw.size() + 1;
        if (read > kMaxScriptFileBytes) ThrowIoError("read file", path, kScriptFileTooLarge);
        // Such lines only count as the first line read after the end of the bits; a row of
        // them counts as one.
        const bool doesNothing = DoesNothing(raw);
        if (doesNothing && previousDidNothing) continue;
        previousDidNothing = doesNothing;
        std::vector<CompiledLine>& lines = script->lines;
        if (lines.size() == lines.capacity()) {
            // Grown here, never beyond what the budget leaves.
            const std::uint64_t room =
                lineBytes < budget ? (budget - lineBytes) / sizeof(CompiledLine) : 0;
            const std::uint64_t grown = std::min<std::uint64_t>(2 * lines.size() + 16, room);
            if (grown <= lines.size()) ThrowIoError("read file", path, kScriptsTooLarge);
            lines.reserve(static_cast<size_t>(grown));
        }
        lines.push_back(CompileLine(doesNothing ? std::string_view() : raw));
        lineBytes += LineBytes(lines.back());
        if (CompiledBytes(*script, lineBytes) > budget)
            ThrowIoError("read file", path, kScriptsTooLarge);
    }
    file.Close();
    script->bytes = CompiledBytes(*script, lineBytes);
    FindInertBlocks(*script);
    FindSkipTargets(*script);
    script->bytes +=
        (script->inertBlockEnd.capacity() + script->skipTo.capacity()) * sizeof(std::int32_t);
    if (script->bytes > budget) ThrowIoError("read file", path, kScriptsTooLarge);
    FindPatternRuns(*script, budget, path);
    if (script->bytes > budget) ThrowIoError("read file", path, kScriptsTooLarge);
    script->heads.reserve(script->lines.size());
    for (const CompiledLine& line : script->lines) script->heads.push_back(line.head);
    return script;
}

}  // namespace linkscribe
