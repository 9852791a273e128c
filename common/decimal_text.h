#pragma once

#include <charconv>
#include <string_view>

#include "common/text_file.h"

namespace linkscribe {

// A number in decimal digits without leading zeros, formatted on the stack.
class DecimalText {
  public:
    explicit DecimalText(long long value)
        : size_(static_cast<size_t>(std::to_chars(digits_, digits_ + sizeof digits_, value).ptr -
                                    digits_)) {}
    std::string_view View() const { return std::string_view(digits_, size_); }

  private:
    char digits_[24];  // any 64-bit value with its sign
    size_t size_;
};

inline void WriteDecimal(TextFileWriter& out, long long value) {
    out.Write(DecimalText(value).View());
}

}  // namespace linkscribe
