#pragma once

#include <string_view>

namespace linkscribe {

// Column c (1-based) of a trace line; a column past the end holds no character, given as
// '\0', which no test of a column compares with: "is '.'" fails, "is not a space" holds.
inline char Column(std::string_view line, size_t column) {
    return column >= 1 && column <= line.size() ? line[column - 1] : '\0';
}

// Columns first to first + count - 1, fewer when the line is shorter.
inline std::string_view Columns(std::string_view line, size_t first, size_t count) {
    return first - 1 <= line.size() ? line.substr(first - 1, count) : std::string_view();
}

// The frame's octet text keeps only what the 260 cells can take.
inline constexpr size_t kMaxOctetTextLength = 3 * 260;

}  // namespace linkscribe
