#include "text/line_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "text/text_model.h"

namespace linkscribe {
namespace {

// Every split of the text into two feeds, so a CR LF across two feeds is covered.
TEST(LineIndexTest, StartsBehindCrLfOnlyWhereverTheFeedsSplit) {
    const std::string text = "ab\r\ncd\n\re\r\r\n\r\n\rx\n";
    const auto starts = test::LineStartsOf(text);
    ASSERT_EQ(starts, (std::vector<std::uint64_t>{0, 4, 12, 14}));
    for (std::size_t split = 0; split <= text.size(); ++split) {
        LineIndex index;
        index.Append(std::string_view(text).substr(0, split));
        index.Append(std::string_view(text).substr(split));
        ASSERT_EQ(index.LineCount(), starts.size()) << split;
        for (std::size_t line = 0; line < starts.size(); ++line) {
            EXPECT_EQ(index.LineStart(line), starts[line]) << split;
        }
        for (std::uint64_t offset = 0; offset <= text.size() + 1; ++offset) {
            const auto expected = static_cast<std::uint64_t>(
                std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin() - 1);
            EXPECT_EQ(index.LineOf(offset), expected) << split << " at " << offset;
        }
        EXPECT_EQ(index.LongestLine(), 6u);  // "cd\n\re\r"
    }
}

// More lines than one shared base covers, in feeds of random sizes.
TEST(LineIndexTest, ManyLinesAcrossChunks) {
    std::mt19937 random(7);
    std::string text;
    while (text.size() < 200000) {
        text.append(random() % 9, 'x');
        text += random() % 5 == 0 ? "\n" : "\r\n";
    }
    const auto starts = test::LineStartsOf(text);
    LineIndex index;
    index.Reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = std::min<std::size_t>(1 + random() % 5000, text.size() - at);
        index.Append(std::string_view(text).substr(at, n));
        at += n;
    }
    ASSERT_EQ(index.LineCount(), starts.size());
    for (std::size_t line = 0; line < starts.size(); line += 97) {
        EXPECT_EQ(index.LineStart(line), starts[line]);
        EXPECT_EQ(index.LineOf(starts[line]), line);
        if (starts[line] > 0) {
            EXPECT_EQ(index.LineOf(starts[line] - 1), line - 1);
        }
    }
    EXPECT_EQ(index.LineStart(starts.size() - 1), starts.back());
}

}  // namespace
}  // namespace linkscribe
