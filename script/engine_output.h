#pragma once

#include <array>
#include <string_view>

#include "common/decimal_text.h"
#include "common/text_file.h"
#include "script/bit_values.h"

namespace linkscribe {

// Small writers shared by the line kinds; they format into the stack, never the heap.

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
