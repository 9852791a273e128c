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

namespace linkscribe {

// A row of a list of frames as the display filter sees it: its number, its summary, its
// columns and its summary fields.
class FrameRowSubject : public FilterSubject {
  public:
    FrameRowSubject(const FrameTable& table, const FrameFieldTable& fields)
        : table_(table), fields_(fields) {}
    void SetRow(std::size_t row) { row_ = row; }

    std::int64_t Number() const override { return table_.Number(row_); }
    std::string_view Text() const override { return table_.Text(row_, FrameColumn::kSummary); }
    std::string_view FrameType() const override;
    bool AnyValue(std::string_view field, const ValueTest& test) const override;

  private:
    const FrameTable& table_;
    const FrameFieldTable& fields_;
    std::size_t row_ = 0;
};

// Appends to matches whether each row from first to the table's end passes filter.
void MatchFrameRows(const DisplayFilter& filter, const FrameTable& table,
                    const FrameFieldTable& fields, std::size_t first, std::vector<bool>& matches);

// A call as the display filter sees it: the facts of the overview; no frame number, and the
// numbers, messages, causes and charging as its text (made when a term asks for it).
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

}  // namespace linkscribe
