/*
 * Checks searching, streaming of lines and RTF saving over a piece table, and the placing of lines
 * on pages, against simpler references: a plain string that gets the same edits, or a function
 * that takes the whole input at once. The random texts come from fixed seeds, so a failing text
 * comes back on the next run. Tables are read in tiny file blocks, which puts block borders inside
 * words and line breaks.
 */
#include "text/piece_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <thread>

#include "support/temp_dir.h"
#include "text/pagination.h"

namespace linkscribe {
namespace {

using Kind = PieceTable::EditKind;
// With five bytes to a block, the 400 bytes that EditedText writes span 80 blocks, so hits and CR
// LF pairs often lie across a border.
constexpr FileBlocks::Options kSmallBlocks{.blockSize = 5, .cachedBlocks = 2};

// A table over a file with a few edits, and the same text as a plain string.
struct EditedText {
    // Each edit is made twice, on the table and on the string. The two must stay in step, so a
    // change to one call needs the same change to its twin.
    EditedText(const test::TempDir& dir, std::uint32_t seed) {
        std::mt19937 random(seed);
        static const char kAlphabet[] = "aAbB \r\n\r\n\xe4\xc4-x";
        std::string original;
        // The minus one leaves out the literal's closing NUL. CR and LF stand in the alphabet
        // twice, so pairs as well as lone ones come up often.
        for (int i = 0; i < 400; ++i) original += kAlphabet[random() % (sizeof kAlphabet - 1)];
        table =
            PieceTable(dir.Write("temp" + std::to_string(seed) + ".dat", original), kSmallBlocks);
        text = original;
        for (int i = 0; i < 20; ++i) {
            // The position may equal the size, which turns an insert into an append. Near the end
            // std::string::erase removes fewer than three bytes, and the table has to stop there
            // too.
            const std::uint64_t at = random() % (text.size() + 1);
            if (i % 3 == 2) {
                table.Erase(at, 3, Kind::kOther, {});
                text.erase(at, 3);
            } else {
                const std::string bytes = i % 2 ? "ab" : "\r\nAB ";
                table.Insert(at, bytes, Kind::kOther, {});
                text.insert(at, bytes);
            }
        }
    }
    PieceTable table;
    std::string text;
};

TEST(PieceTextTest, SearchGivesSearchTextsHitsOnEditedText) {
    test::TempDir dir;
    const SearchOptions options[] = {
        {}, {.wholeWord = true}, {.matchCase = true}, {.wholeWord = true, .matchCase = true}};
    const char* finds[] = {"ab", "a", "B", "\r\nab", "\xe4", "x-", "b \r", "aaaa"};
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        EditedText edited(dir, seed);
        for (const SearchOptions& o : options) {
            for (const char* find : finds) {
                // Every step of a Find Next run through the whole text.
                std::int64_t start = 1;
                for (;;) {
                    const SearchHit hit = SearchText(o, find, edited.text, start);
                    const LongSearchHit pieces = SearchPieces(edited.table, o, find, start);
                    ASSERT_EQ(pieces.position, hit.position) << find << " from " << start;
                    ASSERT_EQ(pieces.length, hit.length);
                    if (hit.length == 0) break;
                    // Going on right behind the hit keeps hits from overlapping: after one at 4
                    // with length 2 the next search starts at 6. As start grows with each hit, the
                    // loop ends.
                    start = hit.position + hit.length;
                }
            }
        }
    }
}

TEST(PieceTextTest, PrintedLinesDropOnlyTheEmptyLineBehindAFinalBreak) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // Only CR LF ends a line, so the lone CR and LF of the last case stay inside theirs. In the
    // case before it, the empty line between the two breaks counts, while the one behind the
    // second does not.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\nb\rc\n", {"", "b\rc\n"}},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        PieceTable table(dir.Write("temp.dat", c.text), kSmallBlocks);
        std::vector<std::string> lines;
        ForEachPrintedLine(table, [&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(PrintedLineCount(table), c.lines.size());
    }
}

TEST(PagePlacerTest, PlacesLikePaginateLines) {
    // The heights add up to 241, more than four of the page sizes and less than 1000. A zero
    // height and one of 90, close to the smallest page, are among them.
    const std::vector<int> heights = {10, 0, 35, 12, 12, 40, 1, 12, 12, 12, 90, 5};
    for (int page : {100, 130, 150, 200, 1000}) {
        const PrintLayout layout = PaginateLines(heights, page);
        PagePlacer placer(page);
        for (std::size_t i = 0; i < heights.size(); ++i) {
            // Each place is compared before the next height is handed over, so the placer must
            // decide without knowing what follows.
            EXPECT_EQ(placer.Place(heights[i]), layout.lines[i]) << page << " line " << i;
        }
        EXPECT_EQ(placer.PageCount(), layout.pageCount);
    }
}

// Lines as the old line-by-line reading gave them, however the chunks cut the text, and the
// progress of the pass up to the whole text.
TEST(PieceTextTest, PrintedLinesStreamedFromChunksAreTheTextsLines) {
    test::TempDir dir;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        EditedText edited(dir, seed);
        std::vector<std::string> expected;
        for (std::uint64_t i = 0; i < PrintedLineCount(edited.table); ++i) {
            const std::uint64_t start = edited.table.LineStart(i);
            expected.push_back(edited.table.Read(start, edited.table.LineEnd(i) - start));
        }
        std::vector<std::string> lines;
        // Starting at 0 and asking for a greater value each time means that progress may neither
        // repeat nor go back. The check after the pass also fails if it was never reported.
        std::uint64_t done = 0;
        ForEachPrintedLine(
            edited.table.Snapshot(), [&](std::string_view line) { lines.emplace_back(line); },
            [&](std::uint64_t now, std::uint64_t total) {
                EXPECT_GT(now, done);
                EXPECT_EQ(total, edited.text.size());
                done = now;
            });
        EXPECT_EQ(lines, expected) << seed;
        EXPECT_EQ(done, edited.text.size());
    }
}

// A save on a worker thread over a snapshot, while the GUI thread paints from the table and
// then edits it and loads another file: the worker reads what the text was when it was
// taken, past the block cache that only the table's thread uses (ThreadSanitizer checks this).
TEST(PieceTextTest, ASnapshotIsReadOnAnotherThreadWhileTheTableGoesOn) {
    test::TempDir dir;
    EditedText edited(dir, 7);
    const std::string expected = WriteRtf(edited.text, RtfFont{"Courier New", 9});
    const std::uint64_t lineCount = PrintedLineCount(edited.table);
    std::string saved;
    std::uint64_t printed = 0;
    // Taken on this thread before the worker starts and before the first edit, so it must hold the
    // text that expected and lineCount were made from.
    const PieceSnapshot snapshot = edited.table.Snapshot();
    std::atomic<bool> started{false};
    std::thread worker([&] {
        started = true;
        for (int round = 0; round < 20; ++round) {
            // Both results start afresh in each round, so the checks at the end see the last round
            // alone.
            saved.clear();
            printed = 0;
            WritePiecesAsRtf(snapshot, RtfFont{"Courier New", 9},
                             [&](std::string_view bytes) { saved += bytes; });
            ForEachPrintedLine(snapshot, [&](std::string_view) { ++printed; });
        }
    });
    while (!started) std::this_thread::yield();
    std::uint64_t painted = 0;
    for (int round = 0; round < 20; ++round) {
        for (std::uint64_t line = 0; line < edited.table.LineCount(); ++line) {
            const std::uint64_t start = edited.table.LineStart(line);
            painted += edited.table.Read(start, edited.table.LineEnd(line) - start).size();
        }
        // Each round shifts the whole text by seven bytes and adds a line, while the worker must
        // go on seeing the old one.
        edited.table.Insert(0, "typed\r\n", Kind::kTyping, {});
    }
    // The old table goes away here, perhaps while the worker still reads, so the snapshot has to
    // keep alive whatever it needs.
    edited.table = PieceTable(dir.Write("other.dat", "another text"), kSmallBlocks);
    std::error_code ignored;  // the name goes, the open file stays
    std::filesystem::remove(dir.File("temp7.dat"), ignored);
    // The worker writes saved and printed without a lock, so they may be read only after the join.
    // An ASSERT before it would return with the thread still joinable, which ends the program.
    worker.join();
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(printed, lineCount);
    EXPECT_GT(painted, 0u);
}

// A progress that throws ends the save there, as a cancel does.
TEST(PieceTextTest, ProgressThatThrowsStopsTheSave) {
    test::TempDir dir;
    EditedText edited(dir, 3);
    std::string saved;
    int calls = 0;
    EXPECT_THROW(WritePiecesAsRtf(
                     edited.table.Snapshot(), RtfFont{"Courier New", 9},
                     [&](std::string_view bytes) { saved += bytes; },
                     [&](std::uint64_t, std::uint64_t) {
                         if (++calls == 3) throw std::runtime_error("cancelled");
                     }),
                 std::runtime_error);
    // Exactly three: no further progress may be reported once the callback has thrown.
    EXPECT_EQ(calls, 3);
    EXPECT_NE(saved, WriteRtf(edited.text, RtfFont{"Courier New", 9}));  // never finished
}

}  // namespace
}  // namespace linkscribe
