#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "script/condition_lines.h"
#include "script/element_values.h"
#include "script/frame_summary.h"

namespace linkscribe {

// What a script line is, decided once from its first characters (after leading blanks).
// The keyword tests run in a fixed order; a line begins with at most one keyword. The last
// column: the line interpreter carries these lines out inside a skipped block too.
enum class LineKeyword : std::uint8_t {
    Empty,             // nothing but blanks
    Choice,            // "choice"
    Eoc,               // "eoc"
    Comment,           // "rem"
    Echo,              // "#"                                       skipped too
    OpenCondition,     // "("
    OpenLength,        // "{" whose second character is not "n"
    OpenGroup,         // "{n"
    Close,             // "}" or ")"
    Space,             // "space"                                   skipped too
    ListAsciiAmount,   // "list ascii" / "list amount"
    ListBitmap,        // "list bitmap"                             skipped too
    ListShortMessage,  // "list sms" / "list ems"                   skipped too
    InitCount,         // "initcount"                               skipped too
    CheckCount,        // "checkcount"                              skipped too
    Number,            // "number("                                 skipped too
    AddressNumber,     // "danumber("                               skipped too
    Extension,         // "extension"                               skipped too
    InitLength,        // "initlength"
    CheckLength,       // "checklength"
    Value,             // "ia5string", "bcddigits", "unsignedint", "signedint", "ia5escaped",
                       // "objectidentifier", "base128int", "asn1length"
    Condition,         // "checkframe(", "checkfield(", "checkshort("
    Decimal,           // "decimalvalue("
    Annotation,        // "annotation"
    Summary,           // "summaryadd", "summaryvalue", "summaryfield(", "summaryfieldadd(",
                       // "summaryfieldvalue(", "recallfield("         after the end too
    HexOff,            // "hex off", then tried as a pattern line   skipped too
    HexOn,             // "hex on", then tried as a pattern line    skipped too
    Padding,           // "padding", then tried as a pattern line   skipped too
    Other,             // tried as a pattern line only
};

// The pattern test of a line: fields of up to eight characters are compared with eight
// bit-string characters loaded at once, (bits & mask) == value.
enum class PatternTest : std::uint8_t {
    None,   // no pattern shape
    Never,  // a field character other than 0, 1, x, -: never matches
    Bits,   // 0 and 1 compared, x and - match anything
    Low,    // L or l first: the bit equals the padding reference
    High,   // H or h first: the bit differs from it
};

// A value field "value(d,n)" of a pattern line's text.
struct ValueField {
    std::uint32_t start;  // offset of "value(" in the text
    std::uint8_t low;     // d: the field's least significant bit, from the pattern's right end
    std::uint8_t count;   // n: its number of bits
};

// How a pattern line looks printed, made once: the hexadecimal column's place, the field
// right-aligned, the text without its value fields, CR LF. A match copies it whole and puts in
// the hexadecimal digits, the field's actual bits and the numbers. The bytes have room behind
// them for copies in whole blocks.
struct PrintedLine {
    static constexpr std::size_t kBlock = 32;  // bytes a copy moves at once
    struct Number {
        std::uint32_t at;  // where it goes in bytes (before the numbers in front of it)
        std::uint8_t low;  // as ValueField
        std::uint8_t count;
    };
    std::string bytes;            // size rounded up, and one block more, of zeros
    std::uint32_t size = 0;       // of the line without its numbers
    std::uint32_t fieldAt = 0;    // where the field begins
    std::uint64_t fieldWord = 0;  // the eight bytes there
    std::vector<Number> numbers;
};

struct CachedScript;
struct CompiledScript;

// A pointer that any thread may set and read; a copied line starts without it.
class CallTargetMemo {
  public:
    CallTargetMemo() = default;
    CallTargetMemo(const CallTargetMemo&) {}
    CallTargetMemo& operator=(const CallTargetMemo&) { return *this; }
    const CachedScript* Get() const { return target_.load(std::memory_order_acquire); }
    void Set(const CachedScript* target) const { target_.store(target, std::memory_order_release); }

  private:
    mutable std::atomic<const CachedScript*> target_{nullptr};
};

// One script line with everything decided that does not depend on the frame.
// What the runner reads of every line it passes, kept apart in a compact array.
struct LineHead {
    LineKeyword keyword = LineKeyword::Other;
    PatternTest test = PatternTest::None;
    std::uint8_t width = 0;  // pattern field width, 1 to 8 (0: none)
    // A pattern line that is no call and has no value field: unprinted, a match only moves on.
    bool printOnly = false;
    std::int32_t run = -1;    // index of the PatternRun the line belongs to
    std::uint64_t mask = 0;   // bytes of the field that are compared
    std::uint64_t value = 0;  // the characters they must equal
};

struct CompiledLine {
    LineHead head;
    bool isCall = false;          // the description begins with "script("
    std::uint32_t callCount = 0;  // the ")" behind the name, each of which queues a call
    std::uint64_t rewrite = 0;    // bytes shown as the actual bit (x, or the leading L/H)
    std::uint64_t field = 0;      // the field's characters as written (first `width` bytes)
    // The file this call runs in the set of scripts that holds this line, found once; the
    // decoding threads share it.
    CallTargetMemo callTarget;

    std::string text;  // the line without its leading blanks
    std::vector<ValueField> values;
    // A pattern line that prints when it matches, unless a value field overlaps its field.
    std::unique_ptr<const PrintedLine> printed;
    std::string callName;  // the name up to the last ")", as written, followed by ".txt"
    // Keyword arguments: the list kind and the octets back of number fields.
    std::uint8_t listKind = 0;  // ListKind of element lists, ShortMessageKind of "list sms"
    long long octetsBack = 0;   // "number(" and "danumber("
    // Value, summary, test and "decimalvalue(" lines: what their arguments say.
    std::variant<std::monostate, ValueLine, SummaryLine, ConditionLine, DecimalLine> arguments;
};

// The alternatives of a choice group as scripts write them: pattern lines of one width that
// only compare 0 and 1 (calls included), each maybe followed by lines that do nothing when it
// did not match (empty lines, comments, a block of lines that do nothing while skipped). Inside
// a choice they are all tested at the same position, so the lines that match each value of
// the bits there can be listed in advance, and everything between them passed in one step.
struct PatternRun {
    static constexpr size_t kLongest = 0xffff;  // lines, and matches of all values together
    std::uint32_t begin = 0;                    // index of the first line
    std::uint32_t end = 0;                      // index behind the last line
    std::uint8_t width = 0;
    bool patternsOnly = false;  // no other line between the alternatives
    // What matches one value of the bits: its lines are matches[begin, begin + count); the
    // first and the last of them are kept beside, so that most look-ups end here.
    struct Value {
        std::uint16_t begin = 0;
        std::uint16_t count = 0;
        std::uint16_t firstMatch = 0;  // line - begin of the run
        std::uint16_t lastMatch = 0;
    };
    std::vector<Value> values;           // by value
    std::vector<std::uint16_t> matches;  // matching lines - begin, ascending for each value
};

// A script file read once: its lines in order, each row of empty, blank and comment lines
// kept as one empty line (they do nothing but be read).
struct CompiledScript {
    static constexpr std::int32_t kNoBlockEnd = -1;
    std::vector<CompiledLine> lines;
    std::vector<LineHead> heads;  // lines[i].head, side by side
    std::vector<PatternRun> runs;
    // For a line that opens a block whose closing line stands in the same file and whose lines
    // do nothing while skipped: the index of that closing line, so that skipping it is one step.
    std::vector<std::int32_t> inertBlockEnd;
    // While a block is skipped, from each line on: the first line that does something then
    // (a bracket, or a line that acts inside a skipped block too), blocks of lines that do
    // nothing passed whole; the line count when none is left.
    std::vector<std::int32_t> skipTo;
    std::uint64_t bytes = 0;  // the memory all this takes
};

// A larger script file is refused when it is opened.
inline constexpr std::uint64_t kMaxScriptFileBytes = std::uint64_t{64} << 20;
// What all kept script files may take together once compiled.
inline constexpr std::uint64_t kMaxCompiledScriptBytes = std::uint64_t{512} << 20;
inline constexpr char kScriptFileTooLarge[] = "a script file may hold at most 64 MB";
inline constexpr char kScriptsTooLarge[] = "the script files need more than 512 MB of memory";

// Width of the pattern field of a trimmed line (1 to 8), or 0 when it has no pattern shape.
int FindPatternWidth(std::string_view line);

// Decides a raw script line (leading blanks not yet removed).
CompiledLine CompileLine(std::string_view rawLine);

// Reads a script file by the text-file line rules and compiles every line. Throws IoError,
// also for a file over kMaxScriptFileBytes and when the compiled file would take more than
// budget bytes.
std::unique_ptr<CompiledScript> LoadCompiledScript(const std::string& path,
                                                   std::uint64_t budget = kMaxCompiledScriptBytes);

// Eight characters from text at offset as one word (bytes past the end count as 0).
std::uint64_t LoadEight(std::string_view text, size_t offset);

}  // namespace linkscribe
