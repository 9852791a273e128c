#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace linkscribe {

// A test of one value of a field.
class ValueTest {
  public:
    virtual bool Passes(std::string_view value) const = 0;

  protected:
    ~ValueTest() = default;
};

// What the display filter tests: a frame of the list, or a call.
class FilterSubject {
  public:
    virtual ~FilterSubject() = default;
    // The frame number; -1 for a subject that has none.
    virtual std::int64_t Number() const = 0;
    // Where free words are looked for: a frame's summary.
    virtual std::string_view Text() const = 0;
    // The layer-2 frame type, the first word of a frame's summary (I, RR, SABME, UI ...).
    virtual std::string_view FrameType() const = 0;
    // Whether test passes for one of the values of the field. Names are the scripts' field
    // names ("message", "cause", "call reference", "tei" ...), and "time" and "dir" for the
    // list's columns.
    virtual bool AnyValue(std::string_view field, const ValueTest& test) const = 0;
};

// The filter over the list of frames and the calls, as typed into its box: terms that must all
// hold, separated by blanks.
//   word          the summary holds it, in any case (a quoted text may hold blanks)
//   SETUP, RR     in capitals: the message, or the frame type, is exactly that
//   12, 10-20     the frame number, or a range of them
//   name:value    a field: tei:65, cr:5, msg:SETUP, cause:34, calling:4711, called:0301*,
//                 time:14:02, dir:send; any field the scripts set, by its name; of calls
//                 also outcome:busy, and problem:REJ of calls, interfaces and the frames a
//                 problem names
//   !term         the term does not hold
// A field's value matches its text whole, in any case; a number also matches a text it begins
// (cause:34 takes "34 no circuit/channel available"); a value ending in * takes every text that
// begins with the rest (cause:* any cause at all). time and dir match any part of their column.
class DisplayFilter {
  public:
    // The filter, or nullopt and the reason in error.
    static std::optional<DisplayFilter> Parse(std::string_view text, std::string& error);

    // No terms: everything passes.
    bool IsEmpty() const { return terms_.empty(); }
    bool Matches(const FilterSubject& subject) const;

    struct Term : ValueTest {
        enum class Kind { kNumber, kWord, kName, kField };
        Kind kind = Kind::kWord;
        bool negated = false;
        std::int64_t low = 0;   // kNumber
        std::int64_t high = 0;  // kNumber
        std::string field;      // kField: the scripts' name, or time or dir
        std::string text;       // kWord: folded; kName: as typed; kField: the value, folded
        bool prefix = false;    // kField: the value ended in *
        bool numeric = false;   // kField: the value is a number
        bool partial = false;   // kField: any part of the text (time, dir)

        bool Holds(const FilterSubject& subject) const;
        bool Passes(std::string_view value) const override;
    };
    const std::vector<Term>& Terms() const { return terms_; }

  private:
    std::vector<Term> terms_;
};

// Whether text holds folded (ASCII letters in upper case) in any case.
bool ContainsFolded(std::string_view text, std::string_view folded);

}  // namespace linkscribe
