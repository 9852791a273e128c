#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calls/call.h"
#include "calls/display_filter.h"
#include "calls/frame_fields.h"
#include "calls/frame_table.h"
#include "calls/row_parts.h"

namespace linkscribe {

// The kinds of the problems that name each row of table, from those by frame number.
std::vector<ProblemKindSet> RowProblemKinds(const FrameTable& table,
                                            const std::vector<ProblemKindSet>& byFrame);

// A row of a list of frames as the display filter sees it: its number, its summary, its
// columns, its summary fields, and the kinds of the problems that name it ("problem"; by row,
// none where problems is null or short).
class FrameRowSubject : public FilterSubject {
  public:
    FrameRowSubject(const FrameTable& table, const FrameFieldTable& fields,
                    const std::vector<ProblemKindSet>* problems = nullptr)
        : table_(table), fields_(fields), problems_(problems) {}
    void SetRow(std::size_t row) { row_ = row; }

    std::int64_t Number() const override { return table_.Number(row_); }
    std::string_view Text() const override {
        return table_.Text(row_, FrameColumn::kSummary, summary_);
    }
    std::string_view FrameType() const override;
    bool AnyValue(std::string_view field, const ValueTest& test) const override;

  private:
    const FrameTable& table_;
    const FrameFieldTable& fields_;
    const std::vector<ProblemKindSet>* problems_;
    std::size_t row_ = 0;
    mutable std::string summary_;  // room for the texts the tables pack
    mutable std::string value_;
};

// Appends to matches whether each row from first to the table's end passes filter; many rows
// are matched on several threads, reading the tables at once.
void MatchFrameRows(const DisplayFilter& filter, const FrameTable& table,
                    const FrameFieldTable& fields, const std::vector<ProblemKindSet>* problems,
                    std::size_t first, std::vector<bool>& matches, RowThreads threads = {});

// A call as the display filter sees it: the facts of the overview; no frame number, and the
// numbers, messages, causes, charging, outcome and problems as its text (made when a term asks
// for it). Beside the frames' fields it knows "outcome" (busy, answered ...) and "problem" (the
// kinds: REJ, "link reset" ...).
class CallSubject : public FilterSubject {
  public:
    explicit CallSubject(const Call& call) : call_(call) {}

    std::int64_t Number() const override { return -1; }
    std::string_view Text() const override;
    std::string_view FrameType() const override { return {}; }
    bool AnyValue(std::string_view field, const ValueTest& test) const override;

  private:
    const Call& call_;
    mutable std::string text_;
    mutable bool textMade_ = false;
};

// An interface's events and problems as the display filter sees them: the events' messages,
// TEIs, call references and causes, and the problems' kinds; their texts as its text.
class InterfaceSubject : public FilterSubject {
  public:
    explicit InterfaceSubject(const InterfaceReport& report);

    std::int64_t Number() const override { return -1; }
    std::string_view Text() const override { return text_; }
    std::string_view FrameType() const override { return {}; }
    bool AnyValue(std::string_view field, const ValueTest& test) const override;

  private:
    const InterfaceReport& report_;
    std::string text_;
};

}  // namespace linkscribe
