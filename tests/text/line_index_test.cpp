#include "text/line_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/io_error.h"
#include "support/temp_dir.h"
#include "text/background_indexer.h"
#include "text/text_model.h"

namespace linkscribe {
namespace {

std::uint64_t LineOfByRule(const std::vector<std::uint64_t>& starts, std::uint64_t offset) {
    return static_cast<std::uint64_t>(std::upper_bound(starts.begin(), starts.end(), offset) -
                                      starts.begin() - 1);
}

// Every start and every offset's line, asked in order, backwards and at random, since the index
// goes on from the start it found last.
void ExpectIndexOf(const LineIndex& index, const std::string& text, const std::string& what) {
    const StringBytes bytes(text);
    const auto starts = test::LineStartsOf(text);
    ASSERT_EQ(index.Size(), text.size()) << what;
    ASSERT_EQ(index.LineCount(), starts.size()) << what;
    for (std::size_t line = 0; line < starts.size(); ++line) {
        ASSERT_EQ(index.LineStart(line, bytes), starts[line]) << what << ", line " << line;
    }
    for (std::size_t line = starts.size(); line-- > 0;) {
        ASSERT_EQ(index.LineStart(line, bytes), starts[line]) << what << ", line " << line;
    }
    EXPECT_EQ(index.LineStart(starts.size(), bytes), text.size()) << what;
    for (std::uint64_t offset = 0; offset <= text.size() + 1; ++offset) {
        ASSERT_EQ(index.LineOf(offset, bytes), LineOfByRule(starts, offset))
            << what << ", offset " << offset;
    }
    std::mt19937 random(3);
    for (int i = 0; i < 200; ++i) {
        const std::uint64_t line = random() % starts.size();
        ASSERT_EQ(index.LineStart(line, bytes), starts[line]) << what << ", line " << line;
        const std::uint64_t offset = random() % (text.size() + 1);
        ASSERT_EQ(index.LineOf(offset, bytes), LineOfByRule(starts, offset))
            << what << ", offset " << offset;
    }
}

std::uint64_t LongestByRule(const std::string& text) {
    const auto starts = test::LineStartsOf(text);
    std::uint64_t longest = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::uint64_t end = i + 1 < starts.size() ? starts[i + 1] - 2 : text.size();
        longest = std::max(longest, end - starts[i]);
    }
    return longest;
}

// Texts whose starts, CR LF pairs and lone CRs fall on and around the edges of 8-byte blocks,
// fed in every split into two, so a CR LF across two feeds is covered too.
TEST(LineIndexTest, StartsAtBlockEdgesWhereverTheFeedsSplit) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"start on a boundary", "abcde\r\nfghijk\r\nxy"},
        {"CR LF split by a boundary", "abcdef\r\nghijklmn\r\nopq\r\n"},
        {"lone CR before a boundary, LF behind it", "abcdef\r\n\rxyz\r\n"},
        {"lone CRs and LFs", "ab\r\ncd\n\re\r\r\n\r\n\rx\n"},
        {"a line over several blocks", "ab\r\n" + std::string(40, 'x') + "\r\ncd"},
        {"empty lines only", "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"},
        {"no line end at the end", "abcdefg\r\nhij"},
        {"line end at the very end", "abcdefg\r\n"},
        {"no line break", "abcdefghijklmnopq"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        for (std::size_t split = 0; split <= c.text.size(); ++split) {
            LineIndex index(8);
            index.Append(std::string_view(c.text).substr(0, split));
            index.Append(std::string_view(c.text).substr(split));
            ExpectIndexOf(index, c.text, std::string(c.name) + ", split " + std::to_string(split));
            EXPECT_EQ(index.LongestLine(), LongestByRule(c.text)) << c.name << ", split " << split;
        }
    }
}

// More blocks than one 64-bit base covers, in feeds of random sizes, with blocks of a few bytes
// (several starts in some, none in others) and of the size the view uses.
TEST(LineIndexTest, ManyLinesOverManyBlocks) {
    std::mt19937 random(7);
    std::string text;
    while (text.size() < 300000) {
        text.append(random() % 13, 'x');
        const int end = static_cast<int>(random() % 6);
        text += end == 0 ? "\n" : end == 1 ? "\r" : "\r\n";
    }
    for (const std::uint32_t blockBytes : {4u, 64u, LineIndex::kBlockBytes}) {
        LineIndex index(blockBytes);
        index.Reserve(text.size());
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t n = std::min<std::size_t>(1 + random() % 5000, text.size() - at);
            index.Append(std::string_view(text).substr(at, n));
            at += n;
        }
        const std::string what = "blocks of " + std::to_string(blockBytes);
        ExpectIndexOf(index, text, what);
        EXPECT_EQ(index.LongestLine(), LongestByRule(text)) << what;
        if (blockBytes == LineIndex::kBlockBytes) {
            // Four bytes a block, not a line.
            EXPECT_LT(index.BytesHeld(),
                      2 * sizeof(std::uint32_t) * (text.size() / blockBytes) + 64);
        }
    }
}

// Parts of one block and up, so some seams fall between a CR and its LF.
TEST(IndexFileLinesTest, PartsOnSeveralThreadsGiveTheSameIndex) {
    std::mt19937 random(11);
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        static const char kBytes[] = {'x', 'y', '\r', '\n', '\r', '\n', '\r'};
        text += kBytes[random() % sizeof kBytes];
    }
    text += std::string(500, 'L') + "\r\n";  // the longest line, over many parts
    test::TempDir dir;
    FileBlocks file(dir.Write("temp.dat", text), {.blockSize = 64, .cachedBlocks = 1});
    for (unsigned threads : {1u, 2u, 3u, 7u, 16u}) {
        std::uint64_t reported = 0;
        const LineIndex index =
            IndexFileLines(file, {.threads = threads, .minPartBytes = 1, .blockBytes = 16},
                           [&](std::uint64_t done, std::uint64_t total) {
                               EXPECT_EQ(total, text.size());
                               EXPECT_GE(done, reported);
                               reported = done;
                           });
        EXPECT_EQ(reported, text.size());
        ExpectIndexOf(index, text, std::to_string(threads) + " threads");
        EXPECT_EQ(index.LongestLine(), LongestByRule(text)) << threads;
    }
}

TEST(IndexFileLinesTest, ShortenedFileFailsThePass) {
    test::TempDir dir;
    const std::string path = dir.Write("temp.dat", std::string(1000, 'x'));
    FileBlocks file(path);
    // Cuts the file to one byte after it was opened at 1000. The pass has to throw, not return an
    // index of the byte that is left.
    dir.Write("temp.dat", "x");
    try {
        IndexFileLines(file, {.threads = 4, .minPartBytes = 1});
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot read file '" + path +
                      "': it shrank from 1000 to 1 bytes while shown; another program changed "
                      "or truncated it");
    }
}

// Fed on its own thread, in pieces of any size (blocks handed on mid-line, between CR and LF
// too), the index is the one Append builds directly.
TEST(BackgroundIndexerTest, GivesTheIndexOfTheWholeText) {
    std::mt19937 random(11);
    std::string text;
    while (text.size() < (std::size_t{5} << 20)) {  // a few of its blocks
        text.append(random() % 60, 'x');
        text += random() % 7 == 0 ? "\r" : "\r\n";
    }
    LineIndex direct;
    direct.Append(text);
    BackgroundIndexer indexer;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = std::min<std::size_t>(1 + random() % 300000, text.size() - at);
        indexer.Append(std::string_view(text).substr(at, n));
        at += n;
    }
    const LineIndex index = indexer.Finish();
    ASSERT_EQ(index.Size(), text.size());
    ASSERT_EQ(index.LineCount(), direct.LineCount());
    EXPECT_EQ(index.LongestLine(), direct.LongestLine());
    const StringBytes bytes(text);
    for (std::uint64_t line = 0; line < index.LineCount(); line += 101) {
        ASSERT_EQ(index.LineStart(line, bytes), direct.LineStart(line, bytes)) << line;
    }
    // Stopped before the end (a cancelled conversion): nothing waits for the rest.
    BackgroundIndexer dropped;
    dropped.Append(text);
    EXPECT_EQ(BackgroundIndexer().Finish().LineCount(), 1u);
}

}  // namespace
}  // namespace linkscribe
