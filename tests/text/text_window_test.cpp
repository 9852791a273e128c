#include "text/text_window.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace linkscribe {
namespace {

TEST(TextWindow, AWindowAroundTheCaretThatStaysWhileTheCaretIsClearOfItsEdges) {
    constexpr std::uint64_t kBig = std::uint64_t{5} << 32;  // 20 GiB
    struct Case {
        std::uint64_t size;
        std::uint64_t caret;
        std::uint64_t base;
        std::uint64_t window;
        std::uint64_t expected;
    };
    const Case cases[] = {
        // Short texts whole, wherever the caret and the old window were.
        {0, 0, 0, 800, 0},
        {800, 800, 0, 800, 0},
        {800, 500, 300, 800, 0},
        // Longer ones: the window stays while the caret is clear of its edges ...
        {10000, 0, 0, 800, 0},
        {10000, 699, 0, 800, 0},
        {10000, 5000, 4500, 800, 4500},
        {10000, 4600, 4500, 800, 4500},  // just an eighth from the start
        {10000, 5200, 4500, 800, 4500},  // just an eighth from the end
        // ... or at the text's own edge.
        {10000, 10000, 9200, 800, 9200},
        {10000, 9999, 9200, 800, 9200},
        {10000, 10, 0, 800, 0},
        // Else centred on the caret, within the text.
        {10000, 4599, 4500, 800, 4199},
        {10000, 5201, 4500, 800, 4801},
        {10000, 9250, 9200, 800, 8850},
        {10000, 7000, 0, 800, 6600},
        {10000, 9900, 0, 800, 9200},
        {10000, 100, 5000, 800, 0},
        // A window behind a text that shrank moves back into it.
        {5000, 4800, 9000, 800, 4200},
        // A caret beyond the text counts as at its end.
        {10000, 20000, 0, 800, 9200},
        // Beyond the int range.
        {kBig, kBig - 1, 0, INT32_MAX, kBig - INT32_MAX},
        {kBig, kBig / 2, 0, INT32_MAX, kBig / 2 - INT32_MAX / 2},
        {kBig, 3, kBig / 2, INT32_MAX, 0},
        {kBig, kBig / 2 + 1, kBig / 2 - INT32_MAX / 2, INT32_MAX, kBig / 2 - INT32_MAX / 2},
    };
    for (const Case& c : cases) {
        const std::uint64_t base = TextWindowBase(c.size, c.caret, c.base, c.window);
        EXPECT_EQ(base, c.expected) << c.size << " " << c.caret << " " << c.base;
        // The caret is always inside, and the window inside the text.
        EXPECT_LE(base, std::min(c.caret, c.size));
        EXPECT_LE(std::min(c.caret, c.size), base + c.window);
        EXPECT_LE(base + std::min(c.window, c.size), std::max(c.size, c.window));
    }
}

}  // namespace
}  // namespace linkscribe
