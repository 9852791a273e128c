/*
 * Turns the text typed into the filter box into a list of terms and tests frames and calls against
 * them. Parse walks the text once with a TermReader and makes each term a field, a number, a name
 * in capitals or a free word. Text that is compared in any case is folded to upper case while
 * parsing, so matching folds only the subject's side. Matches then needs every term to hold; a
 * field or name term hands itself to the subject as a ValueTest, and the subject calls its Passes
 * with the values it has.
 */
#include "calls/display_filter.h"

#include <algorithm>
#include <charconv>

namespace linkscribe {

namespace {

char Fold(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

std::string Folded(std::string_view text) {
    std::string folded(text);
    std::transform(folded.begin(), folded.end(), folded.begin(), Fold);
    return folded;
}

// folded must already be in upper case, as only text is folded here; a lower-case letter in folded
// would never match.
bool EqualFolded(std::string_view text, std::string_view folded) {
    if (text.size() != folded.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Fold(text[i]) != folded[i]) return false;
    }
    return true;
}

// An empty folded begins every text, which is what lets cause:* take any cause.
bool StartsFolded(std::string_view text, std::string_view folded) {
    return text.size() >= folded.size() && EqualFolded(text.substr(0, folded.size()), folded);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// all_of is true of an empty range, so the empty text is ruled out first; otherwise 10- would
// count as having a number after its dash.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// A message name or frame type: capitals and blanks, with a letter.
bool InCapitals(std::string_view text) {
    bool letter = false;
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') {
            letter = true;
        } else if (c != ' ') {
            return false;
        }
    }
    return letter;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_';
}

// from_chars alone would accept a leading minus, so the digits are checked first. A number too
// large for 64 bits gives nullopt, and Parse then takes a bare one as a word.
std::optional<std::int64_t> NumberOf(std::string_view text) {
    if (!AllDigits(text)) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// 12 or 10-20.
bool ParseNumbers(std::string_view text, std::int64_t& low, std::int64_t& high) {
    // Without a dash, substr(0, npos) is the whole text. 20-10 is read as 10 to 20; 10- and
    // 10-20-30 fail, as what follows the first dash is not all digits. On failure low and high may
    // already have changed.
    const std::size_t dash = text.find('-');
    const auto first = NumberOf(text.substr(0, dash));
    if (!first) return false;
    low = high = *first;
    if (dash == std::string_view::npos) return true;
    const auto last = NumberOf(text.substr(dash + 1));
    if (!last) return false;
    high = *last;
    if (high < low) std::swap(low, high);
    return true;
}

// The name a field is known by in the scripts.
std::string FieldName(std::string_view typed) {
    // Call_Reference becomes "call reference": a blank would end an unquoted name, so an
    // underscore stands for it.
    std::string name = Folded(typed);
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
        return c == '_' ? ' ' : static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    });
    if (name == "cr") return "call reference";
    if (name == "msg") return "message";
    return name;
}

// One part of a term: up to the next blank, a colon that ends a name, or the end; a quoted
// part as it is quoted.
struct Part {
    std::string text;
    bool quoted = false;
};

// A cursor over text it does not own, which must outlive it. AtEnd has to come before each term,
// because it alone skips blanks; the other methods look exactly where the cursor stands.
class TermReader {
  public:
    explicit TermReader(std::string_view text) : text_(text) {}

    bool AtEnd() {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
        return at_ >= text_.size();
    }
    bool Take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool AtBlankOrEnd() const { return at_ >= text_.size() || text_[at_] == ' '; }
    // A quoted text, or the characters up to a blank; false for a quote that is not closed.
    bool ReadPart(Part& part, bool stopAtNameColon) {
        part = {};
        if (Take('"')) {
            const std::size_t close = text_.find('"', at_);
            if (close == std::string_view::npos) return false;
            part.text = std::string(text_.substr(at_, close - at_));
            part.quoted = true;
            at_ = close + 1;
            return true;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ' ') {
            // tei:65 stops at its colon and leaves it for Parse to take, while 14:02 begins with a
            // digit and stays one word. Values are read without this stop, so time:14:02 keeps its
            // second colon.
            if (text_[at_] == ':' && stopAtNameColon && at_ > start &&
                std::all_of(text_.begin() + static_cast<std::ptrdiff_t>(start),
                            text_.begin() + static_cast<std::ptrdiff_t>(at_), IsNameChar) &&
                !IsDigit(text_[start])) {
                break;
            }
            if (text_[at_] == '"') {
                // A quote inside a word closes further on: take the quoted text with it.
                const std::size_t close = text_.find('"', at_ + 1);
                if (close == std::string_view::npos) return false;
                at_ = close + 1;
                continue;
            }
            ++at_;
        }
        part.text = std::string(text_.substr(start, at_ - start));
        // ab"c d"e comes out as abc de, with quoted still false.
        part.text.erase(std::remove(part.text.begin(), part.text.end(), '"'), part.text.end());
        return true;
    }
    bool AtColon() const { return at_ < text_.size() && text_[at_] == ':'; }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

bool ContainsFolded(std::string_view text, std::string_view folded) {
    if (folded.empty()) return true;
    // This also keeps the unsigned subtraction below from wrapping.
    if (text.size() < folded.size()) return false;
    const char first = folded[0];
    const std::size_t last = text.size() - folded.size();
    for (std::size_t i = 0; i <= last; ++i) {
        if (Fold(text[i]) != first) continue;
        std::size_t k = 1;
        while (k < folded.size() && Fold(text[i + k]) == folded[k]) ++k;
        if (k == folded.size()) return true;
    }
    return false;
}

std::optional<DisplayFilter> DisplayFilter::Parse(std::string_view text, std::string& error) {
    DisplayFilter filter;
    TermReader reader(text);
    error.clear();
    while (!reader.AtEnd()) {
        Term term;
        term.negated = reader.Take('!');
        if (reader.AtBlankOrEnd()) {
            error = "Nothing follows '!'";
            return std::nullopt;
        }
        Part part;
        if (!reader.ReadPart(part, true)) {
            error = "A quote is not closed";
            return std::nullopt;
        }
        if (reader.Take(':')) {
            // The next ReadPart overwrites part, and the name is still needed after it.
            const std::string typed = part.text;
            if (typed.empty()) {
                error = "A field name is missing before ':'";
                return std::nullopt;
            }
            if (!reader.ReadPart(part, false)) {
                error = "A quote is not closed";
                return std::nullopt;
            }
            if (part.text.empty()) {
                error = "No value follows '" + typed + ":'";
                return std::nullopt;
            }
            term.field = FieldName(typed);
            // no:12 tests the same as a bare 12, but a malformed number is an error here, where a
            // bare one becomes a word.
            if (term.field == "no") {
                term.kind = Term::Kind::kNumber;
                if (!ParseNumbers(part.text, term.low, term.high)) {
                    error = "'" + part.text + "' is no frame number, nor a range such as 10-20";
                    return std::nullopt;
                }
            } else {
                term.kind = Term::Kind::kField;
                term.partial = term.field == "time" || term.field == "dir";
                // A lone * takes any value: the field is there.
                term.prefix = !part.quoted && !term.partial && part.text.back() == '*';
                // The star goes before the rest is classed and stored, so 0301* leaves 0301. A
                // quoted star, or one given to time or dir, is compared as itself.
                if (term.prefix) part.text.pop_back();
                term.numeric = AllDigits(part.text);
                term.text = Folded(part.text);
            }
        } else if (!part.quoted && ParseNumbers(part.text, term.low, term.high)) {
            term.kind = Term::Kind::kNumber;
        } else if (InCapitals(part.text)) {
            // Quotes make no difference here: "CALL PROCEEDING" in quotes is still a name, while
            // "12" in quotes is a word.
            term.kind = Term::Kind::kName;
            term.text = part.text;
        } else {
            term.kind = Term::Kind::kWord;
            term.text = Folded(part.text);
        }
        filter.terms_.push_back(std::move(term));
    }
    return filter;
}

// The first rule that applies decides, so a prefix is never judged as a number. cause:3 does not
// take "34 no circuit", because a digit follows the 3; the length check keeps that look at the
// next character inside value.
bool DisplayFilter::Term::Passes(std::string_view value) const {
    if (kind == Kind::kName) return value == text;
    if (partial) return ContainsFolded(value, text);
    if (prefix) return StartsFolded(value, text);
    if (EqualFolded(value, text)) return true;
    // A number also names a text it begins: a cause by its value.
    return numeric && value.size() > text.size() && StartsFolded(value, text) &&
           !IsDigit(value[text.size()]);
}

bool DisplayFilter::Term::Holds(const FilterSubject& subject) const {
    bool holds = false;
    switch (kind) {
        case Kind::kNumber: {
            const std::int64_t number = subject.Number();
            // A subject without a number gives -1, which lies in no range: 12 rejects every call
            // and !12 takes every call.
            holds = number >= 0 && number >= low && number <= high;
            break;
        }
        case Kind::kWord:
            holds = ContainsFolded(subject.Text(), text);
            break;
        case Kind::kName:
            holds = subject.FrameType() == text || subject.AnyValue("message", *this);
            break;
        case Kind::kField:
            holds = subject.AnyValue(field, *this);
            break;
    }
    // Negation comes after all values have been tried, so !cause:34 holds for a call none of whose
    // causes is 34, and also for one without any cause.
    return holds != negated;
}

bool DisplayFilter::Matches(const FilterSubject& subject) const {
    return std::all_of(terms_.begin(), terms_.end(),
                       [&](const Term& term) { return term.Holds(subject); });
}

}  // namespace linkscribe
