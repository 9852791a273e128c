#pragma once

#include <array>
#include <charconv>
#include <string_view>

#include "common/text_file.h"
#include "script/bit_values.h"

namespace linkscribe {

// Small writers shared by the line kinds; they format into the stack, never the heap.

inline void WriteDecimal(TextFileWriter& out, long long value) {
    std::array<char, 24> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.Write(std::string_view(digits.data(), static_cast<size_t>(end - digits.data())));
}

inline void WriteBlanks(TextFileWriter& out, int count) {
    constexpr std::string_view kBlanks = "                                        ";
    while (count > 0) {
        const int chunk =
            count < static_cast<int>(kBlanks.size()) ? count : static_cast<int>(kBlanks.size());
        out.Write(kBlanks.substr(0, static_cast<size_t>(chunk)));
        count -= chunk;
    }
}

inline void WriteHexPair(TextFileWriter& out, std::string_view bitText) {
    const std::array<char, 2> pair = HexPair(bitText);
    out.Write(std::string_view(pair.data(), pair.size()));
}

}  // namespace linkscribe
