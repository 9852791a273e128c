#pragma once

#include <cstddef>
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

// What of a trace line is kept. A frame line shows its 260 octets within about 820 columns
// (a time stamp, a head of 19 or 29 columns, three characters an octet); the rest covers a
// Tevitel log prefix and W@tchUSB octet text that is examined again as a line.
inline constexpr size_t kKeptTraceLineBytes = size_t{64} << 10;

}  // namespace linkscribe
