/*
 * Checks the index of line starts, in which a line ends at CR LF and at nothing else, against the
 * plain list from test::LineStartsOf or an index fed in one piece. The text goes in three ways: by
 * Append in pieces, by IndexFileLines over an open file with several threads, and by
 * BackgroundIndexer with a thread of its own. The result has to be the same however the bytes were
 * cut up. Random texts come from fixed seeds, so a failure repeats. Another test covers a file
 * that shrinks between opening and indexing.
 */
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

// Every split of the text into two feeds, so a CR LF across two feeds is covered.
TEST(LineIndexTest, StartsBehindCrLfOnlyWhereverTheFeedsSplit) {
    // The CRs at 2, 10 and 12 have an LF behind them, which gives the starts 4, 12 and 14. The CR
    // at 9 is followed by another CR and stays in its line, as do the LF at 6 and the CR at 7,
    // which stand in the wrong order.
    const std::string text = "ab\r\ncd\n\re\r\r\n\r\n\rx\n";
    const auto starts = test::LineStartsOf(text);
    ASSERT_EQ(starts, (std::vector<std::uint64_t>{0, 4, 12, 14}));
    // Split 3 ends the first feed behind the CR at 2, so the index has to remember that CR until
    // the LF comes. Splits 0 and 17 leave one feed empty.
    for (std::size_t split = 0; split <= text.size(); ++split) {
        LineIndex index;
        index.Append(std::string_view(text).substr(0, split));
        index.Append(std::string_view(text).substr(split));
        ASSERT_EQ(index.LineCount(), starts.size()) << split;
        for (std::size_t line = 0; line < starts.size(); ++line) {
            EXPECT_EQ(index.LineStart(line), starts[line]) << split;
        }
        // Goes one past the end of the text: offset 18 still belongs to the last line, 3.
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
    // A turn adds at most 10 bytes, so there are at least 20,000 turns. About one in five ends in
    // a lone LF, which must not start a line.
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
    // Steps of 97 can pass over the last line, so it is checked by itself.
    EXPECT_EQ(index.LineStart(starts.size() - 1), starts.back());
}

// Parts of one byte and up, so every seam falls between a CR and its LF somewhere.
TEST(IndexFileLinesTest, PartsOnSeveralThreadsGiveTheSameIndex) {
    std::mt19937 random(11);
    std::string text;
    for (int i = 0; i < 3000; ++i) {
        static const char kBytes[] = {'x', 'y', '\r', '\n', '\r', '\n', '\r'};
        text += kBytes[random() % sizeof kBytes];
    }
    text += std::string(500, 'L') + "\r\n";  // the longest line
    test::TempDir dir;
    // The 3502 bytes take 55 blocks, of which one stays cached.
    FileBlocks file(dir.Write("temp.dat", text), {.blockSize = 64, .cachedBlocks = 1});
    // LineStartsOf gives starts only, so LineOf and LongestLine are compared with this index.
    LineIndex serial;
    serial.Append(text);
    const auto starts = test::LineStartsOf(text);
    for (unsigned threads : {1u, 2u, 3u, 7u, 16u}) {
        // Progress may stand still but not fall, and has to end at the full size. The callback
        // writes a plain variable, so the test counts on calls that don't overlap.
        std::uint64_t reported = 0;
        const LineIndex index = IndexFileLines(file, {.threads = threads, .minPartBytes = 1},
                                               [&](std::uint64_t done, std::uint64_t total) {
                                                   EXPECT_EQ(total, text.size());
                                                   EXPECT_GE(done, reported);
                                                   reported = done;
                                               });
        EXPECT_EQ(reported, text.size());
        ASSERT_EQ(index.LineCount(), starts.size()) << threads;
        for (std::size_t line = 0; line < starts.size(); ++line) {
            ASSERT_EQ(index.LineStart(line), starts[line]) << threads << " line " << line;
        }
        for (std::uint64_t offset = 0; offset <= text.size(); offset += 13) {
            ASSERT_EQ(index.LineOf(offset), serial.LineOf(offset));
        }
        EXPECT_EQ(index.LongestLine(), serial.LongestLine());
        EXPECT_EQ(index.Size(), text.size());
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
    for (std::uint64_t line = 0; line < index.LineCount(); line += 101) {
        ASSERT_EQ(index.LineStart(line), direct.LineStart(line)) << line;
    }
    // Stopped before the end (a cancelled conversion): nothing waits for the rest.
    BackgroundIndexer dropped;
    // Finish is not called on this one: leaving the scope has to be enough to end its work.
    dropped.Append(text);
    // With nothing fed there is still one line, the empty one.
    EXPECT_EQ(BackgroundIndexer().Finish().LineCount(), 1u);
}

}  // namespace
}  // namespace linkscribe
