/*
 * Turns RTF bytes, or plain text when the RTF opening is absent, into paragraphs of UTF-8 runs
 * with their formatting. The RTF path is one forward pass: control words change the state on top
 * of a group stack, and characters end up in Emit(), which adds them to the last run of the last
 * paragraph under that state. The font table only records which font numbers are monospaced, so it
 * has to be read before the text that selects those fonts.
 */
#include "text/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

#include "text/windows_1252.h"

namespace linkscribe {

namespace {

constexpr size_t kMaxWordLength = 32;
constexpr int kMaxParamDigits = 10;
constexpr int kMaxFontHalfPoints = 2000;
constexpr int kMaxIndentTwips = 14400;  // ten inches
// Deeper groups are still read, but share the innermost kept state.
constexpr size_t kMaxGroupDepth = 10000;

// Destinations whose content is no document text.
constexpr std::array<std::string_view, 40> kSkippedDestinations = {
    "fontemb",      "colortbl",
    "stylesheet",   "info",
    "pict",         "header",
    "headerl",      "headerr",
    "headerf",      "footer",
    "footerl",      "footerr",
    "footerf",      "object",
    "datastore",    "themedata",
    "listtable",    "listoverridetable",
    "rsidtbl",      "generator",
    "xmlnstbl",     "fldinst",
    "filetbl",      "revtbl",
    "bkmkstart",    "bkmkend",
    "footnote",     "annotation",
    "atnid",        "atnauthor",
    "latentstyles", "colorschememapping",
    "mmathPr",      "pgdsctbl",
    "protusertbl",  "userprops",
    "docvar",       "nonshppict",
    "xe",           "tc"};

// An opening brace copies this state and the closing brace drops the copy, so a change inside a
// group, skipping included, ends with the group.
struct GroupState {
    RtfCharFormat format;
    bool skip = false;
    bool fontTable = false;
    int leftIndentTwips = 0;
    int spaceAfterTwips = 0;
    int unicodeSkip = 1;  // \ucN: fallback characters after each \uN
};

class Reader {
  public:
    // The entry pushed here stays below the document's outer group and is never popped, so State()
    // always has an element to return.
    explicit Reader(std::string_view in) : in_(in) { states_.push_back({}); }

    RtfText Run() {
        text_.isRtf = true;
        text_.paragraphs.emplace_back();
        bool opened = false;
        while (pos_ < in_.size()) {
            const char c = in_[pos_++];
            if (c == '{') {
                pendingSkip_ = 0;
                if (states_.size() < kMaxGroupDepth) {
                    states_.push_back(states_.back());
                } else {
                    ++overflowDepth_;
                }
                opened = true;
            } else if (c == '}') {
                pendingSkip_ = 0;
                // Groups that were counted but not pushed are the innermost, so they must close
                // before any kept state is popped.
                if (overflowDepth_ > 0) {
                    --overflowDepth_;
                } else if (states_.size() > 2) {
                    states_.pop_back();
                } else if (opened) {
                    // Leaving without a pop keeps the outer group's state for the EndParagraph()
                    // call after the loop.
                    break;  // the document's outer group is closed; the rest is no part of it
                }
            } else if (c == '\\') {
                ControlSequence();
            } else if (c == '\r' || c == '\n') {
                // line ends in the file carry no meaning
            } else {
                TextByte(static_cast<unsigned char>(c));
            }
        }
        FlushSurrogate();
        auto& paragraphs = text_.paragraphs;
        EndParagraph(paragraphs.back());
        // A closing \par has already opened another paragraph, so "{\rtf a\par}" would end with an
        // empty one. A lone paragraph stays even when empty.
        if (paragraphs.size() > 1 && paragraphs.back().runs.empty()) paragraphs.pop_back();
        return std::move(text_);
    }

  private:
    GroupState& State() { return states_.back(); }

    void ControlSequence() {
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (IsLetter(c)) {
            ControlWord();
            return;
        }
        ++pos_;
        switch (c) {
            case '\'':
                HexEscape();
                break;
            case '*':
                // Text of the group is dropped whatever word follows; nested groups inherit this.
                State().skip = true;
                break;
            case '\\':
            case '{':
            case '}':
                TextByte(static_cast<unsigned char>(c));
                break;
            case '~':
                Emit(0x00A0);
                break;
            case '_':
                Emit(0x2011);
                break;
            case '\r':
            case '\n':
                // Before CR LF this makes one paragraph, not two: the CR is taken here and Run()
                // ignores the LF.
                Paragraph();
                break;
            default:
                break;  // \- optional hyphen, \| and the other symbols show nothing
        }
    }

    void ControlWord() {
        const size_t start = pos_;
        while (pos_ < in_.size() && IsLetter(in_[pos_]) && pos_ - start < kMaxWordLength) ++pos_;
        const std::string_view word = in_.substr(start, pos_ - start);
        while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;  // an overlong word is unknown
        bool hasParam = false;
        bool negative = false;
        std::int64_t param = 0;
        if (pos_ < in_.size() && in_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < in_.size() && IsDigit(in_[pos_])) {
            // Later digits are consumed but not added. Ten digits reach at most 9,999,999,999,
            // which fits 64 bits, so the value can't overflow.
            if (digits < kMaxParamDigits) param = param * 10 + (in_[pos_] - '0');
            ++digits;
            ++pos_;
        }
        hasParam = digits > 0;
        if (negative) param = -param;
        // Only one space is taken; in "\b  x" the second one is text.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
        Apply(word, hasParam, param);
    }

    void Apply(std::string_view word, bool hasParam, std::int64_t param) {
        // For switches such as bold: \b and \b1 turn it on, \b0 turns it off.
        const bool on = !hasParam || param != 0;
        if (word == "bin") {
            // binary data: skip its bytes whatever the group
            const auto count = static_cast<size_t>(std::max<std::int64_t>(param, 0));
            // Moving pos_ past the data keeps braces and backslashes in it from being parsed. The
            // limit stops a count larger than the remaining input at its end.
            pos_ += std::min(count, in_.size() - pos_);
            return;
        }
        if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) !=
            kSkippedDestinations.end()) {
            State().skip = true;
            return;
        }
        if (word == "fonttbl") {
            // Names in the table reach FontNameByte() through the fontTable flag, while skip stops
            // Emit() and Paragraph() from adding anything to the document.
            State().skip = true;
            State().fontTable = true;
            return;
        }
        if (State().fontTable) {
            FontTableWord(word, param);
            return;
        }
        if (word == "uc") {
            State().unicodeSkip = static_cast<int>(std::clamp<std::int64_t>(param, 0, 10));
            return;
        }
        if (word == "u") {
            const auto code = static_cast<char32_t>(static_cast<std::uint16_t>(param));
            if (code != 0) EmitUnicode(code);
            pendingSkip_ = State().unicodeSkip;
            return;
        }
        RtfCharFormat& format = State().format;
        if (word == "par" || word == "sect" || word == "page" || word == "row") {
            Paragraph();
        } else if (word == "line") {
            Emit(0x2028);
        } else if (word == "tab" || word == "cell") {
            Emit('\t');
        } else if (word == "b") {
            format.bold = on;
        } else if (word == "i") {
            format.italic = on;
        } else if (word == "ul") {
            format.underline = on;
        } else if (word == "ulnone") {
            format.underline = false;
        } else if (word == "fs") {
            // Sizes are half points: \fs22 is 11 points, and \fs without a number gives 24, or 12
            // points.
            format.fontSizeHalfPoints = static_cast<int>(
                std::clamp<std::int64_t>(hasParam ? param : 24, 0, kMaxFontHalfPoints));
        } else if (word == "f") {
            // The lookup happens once, here; a number not yet in fixedFonts_ counts as
            // proportional.
            format.fixedPitch = fixedFonts_.count(param) > 0;
        } else if (word == "li") {
            State().leftIndentTwips =
                static_cast<int>(std::clamp<std::int64_t>(param, 0, kMaxIndentTwips));
        } else if (word == "sa") {
            State().spaceAfterTwips =
                static_cast<int>(std::clamp<std::int64_t>(param, 0, kMaxIndentTwips));
        } else if (word == "pard") {
            // Only the paragraph values are reset here; character formatting stays until \plain,
            // which in turn leaves these alone.
            State().leftIndentTwips = 0;
            State().spaceAfterTwips = 0;
        } else if (word == "plain") {
            format = {};
        } else if (word == "emdash") {
            Emit(0x2014);
        } else if (word == "endash") {
            Emit(0x2013);
        } else if (word == "bullet") {
            Emit(0x2022);
        } else if (word == "lquote") {
            Emit(0x2018);
        } else if (word == "rquote") {
            Emit(0x2019);
        } else if (word == "ldblquote") {
            Emit(0x201C);
        } else if (word == "rdblquote") {
            Emit(0x201D);
        } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
            Emit(' ');
        }
        // every other word changes nothing we show
    }

    // Reads one or two hex digits, so the value fits a byte: \'e9 gives 0xE9. Passing it to
    // TextByte() makes the whole escape count as one fallback character.
    void HexEscape() {
        int value = 0;
        int digits = 0;
        while (digits < 2 && pos_ < in_.size() && HexValue(in_[pos_]) >= 0) {
            value = value * 16 + HexValue(in_[pos_]);
            ++digits;
            ++pos_;
        }
        if (digits == 0) return;  // a truncated escape shows nothing
        TextByte(static_cast<unsigned char>(value));
    }

    // Only which fonts are monospaced matters: by family (\fmodern) or by a known name.
    void FontTableWord(std::string_view word, std::int64_t param) {
        // The number is kept for the words and name that follow: in "{\f1\fmodern Courier New;}"
        // both the family and the name mark font 1.
        if (word == "f") {
            fontNumber_ = param;
            fontName_.clear();
        } else if (word == "fmodern") {
            fixedFonts_.insert(fontNumber_);
        }
    }

    void FontNameByte(unsigned char byte) {
        // A semicolon ends the name. The match is case-sensitive and finds parts of names, so
        // "Courier New" counts; only the first 64 bytes are kept for it.
        if (byte == ';') {
            for (std::string_view mono : {"Courier", "Mono", "Consolas", "Fixedsys"}) {
                if (fontName_.find(mono) != std::string::npos) fixedFonts_.insert(fontNumber_);
            }
            fontName_.clear();
        } else if (fontName_.size() < 64) {
            fontName_.push_back(static_cast<char>(byte));
        }
    }

    // The font table is tested first so that name bytes never use up a pending fallback count.
    void TextByte(unsigned char byte) {
        if (State().fontTable) {
            FontNameByte(byte);
            return;
        }
        if (pendingSkip_ > 0) {
            --pendingSkip_;  // the fallback of the last \uN
            return;
        }
        EmitUnicode(Cp1252ToUnicode(byte));
    }

    void EmitUnicode(char32_t c) {
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A second high half in a row means the first has no partner, so that one becomes
            // U+FFFD before the new one is stored.
            FlushSurrogate();
            highSurrogate_ = c;
            return;
        }
        if (c >= 0xDC00 && c <= 0xDFFF && highSurrogate_ != 0) {
            const char32_t combined = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
            // This must be cleared before Emit(), which would otherwise take the half for an
            // unpaired one and write U+FFFD first.
            highSurrogate_ = 0;
            Emit(combined);
            return;
        }
        Emit(c);
    }

    void FlushSurrogate() {
        if (highSurrogate_ == 0) return;
        highSurrogate_ = 0;
        Emit(0xFFFD);
    }

    void Emit(char32_t c) {
        if (State().skip) return;
        // Symbols such as \tab come here without passing EmitUnicode(), so a waiting high half is
        // also settled here. Clearing it first keeps the nested call from recursing again.
        if (highSurrogate_ != 0 && !(c >= 0xDC00 && c <= 0xDFFF)) {
            highSurrogate_ = 0;
            Emit(0xFFFD);
        }
        auto& runs = text_.paragraphs.back().runs;
        // A run starts only when a character arrives in a different format, so "{\b a}{\b b}"
        // gives one run and a switch without text gives none.
        if (runs.empty() || !(runs.back().format == State().format)) {
            runs.push_back({{}, State().format});
        }
        AppendUtf8(runs.back().text, c);
    }

    // The values in force at the paragraph's end count, not those at its start: in "{\li720
    // text}\par" the group has closed, so the outer indent applies.
    void EndParagraph(RtfParagraph& paragraph) {
        paragraph.leftIndentTwips = State().leftIndentTwips;
        paragraph.spaceAfterTwips = State().spaceAfterTwips;
    }

    void Paragraph() {
        if (State().skip) return;
        // Done before the paragraph ends, so that the U+FFFD of an unpaired half lands in the
        // paragraph it belongs to.
        FlushSurrogate();
        EndParagraph(text_.paragraphs.back());
        text_.paragraphs.emplace_back();
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static int HexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    std::string_view in_;
    size_t pos_ = 0;
    std::vector<GroupState> states_;
    size_t overflowDepth_ = 0;
    std::set<std::int64_t> fixedFonts_;
    std::int64_t fontNumber_ = 0;
    std::string fontName_;
    int pendingSkip_ = 0;
    // Zero means that no half is waiting.
    char32_t highSurrogate_ = 0;
    RtfText text_;
};

// CR LF, a lone CR and a lone LF each end one line, so "a\r\nb\rc" gives three paragraphs. A run
// is created with a line's first character, which leaves empty lines without runs.
RtfText PlainLines(std::string_view bytes) {
    RtfText text;
    text.paragraphs.emplace_back();
    std::string* line = nullptr;
    auto current = [&]() -> std::string& {
        if (line == nullptr) {
            text.paragraphs.back().runs.push_back({});
            line = &text.paragraphs.back().runs.back().text;
        }
        return *line;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            text.paragraphs.emplace_back();
            // The pointer refers to the previous paragraph's run, and growing the vector may have
            // moved it; the next character has to make a new run.
            line = nullptr;
            continue;
        }
        AppendUtf8(current(), Cp1252ToUnicode(static_cast<unsigned char>(c)));
    }
    // A break at the very end adds no paragraph: "a\n" gives one and "a\n\n" two.
    if (text.paragraphs.size() > 1 && text.paragraphs.back().runs.empty()) {
        text.paragraphs.pop_back();
    }
    return text;
}

}  // namespace

std::string RtfParagraph::PlainText() const {
    std::string out;
    for (const auto& run : runs) out += run.text;
    return out;
}

// Line feeds stand only between paragraphs, with none at the end; a \line inside a paragraph stays
// as U+2028.
std::string RtfText::PlainText() const {
    std::string out;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) out += '\n';
        out += paragraphs[i].PlainText();
    }
    return out;
}

RtfText ReadRtf(std::string_view bytes) {
    size_t start = 0;
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\r' ||
                                    bytes[start] == '\n' || bytes[start] == '\t')) {
        ++start;
    }
    // Leading blanks are allowed before the RTF opening, but plain text keeps them because it gets
    // all the bytes. Input shorter than five characters simply doesn't match.
    if (bytes.substr(start, 5) != "{\\rtf") return PlainLines(bytes);
    return Reader(bytes.substr(start)).Run();
}

}  // namespace linkscribe
