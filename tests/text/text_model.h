#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace linkscribe::test {

// The line starts of a text by the plain rule: 0 and every position behind a CR LF.
inline std::vector<std::uint64_t> LineStartsOf(const std::string& text) {
    std::vector<std::uint64_t> starts{0};
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == '\n' && text[i - 1] == '\r') starts.push_back(i + 1);
    }
    return starts;
}

}  // namespace linkscribe::test
