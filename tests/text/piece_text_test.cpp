/*
 * Checks that search and line-wise printing treat an edited PieceTable like a plain string, and
 * that PagePlacer, which takes one height at a time, places lines like PaginateLines, which takes
 * them all at once. For the search, EditedText builds the table and the string with the same
 * edits, and SearchPieces is compared with SearchText hit by hit.
 */
#include "text/piece_text.h"

#include <gtest/gtest.h>

#include <random>

#include "support/temp_dir.h"
#include "text/pagination.h"

namespace linkscribe {
namespace {

using Kind = PieceTable::EditKind;
constexpr FileBlocks::Options kSmallBlocks{.blockSize = 5, .cachedBlocks = 2};

// A table over a file with a few edits, and the same text as a plain string.
struct EditedText {
    EditedText(const test::TempDir& dir, std::uint32_t seed) {
        std::mt19937 random(seed);
        static const char kAlphabet[] = "aAbB \r\n\r\n\xe4\xc4-x";
        std::string original;
        // The -1 leaves out the NUL that ends the literal.
        for (int i = 0; i < 400; ++i) original += kAlphabet[random() % (sizeof kAlphabet - 1)];
        table =
            PieceTable(dir.Write("temp" + std::to_string(seed) + ".dat", original), kSmallBlocks);
        text = original;
        for (int i = 0; i < 20; ++i) {
            const std::uint64_t at = random() % (text.size() + 1);
            if (i % 3 == 2) {
                // There may be fewer than 3 bytes behind at. std::string::erase stops at the end,
                // so the table has to do so too, or the two texts part ways.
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
                // Positions count from 1, and a length of 0 means no hit. The next search starts
                // behind the hit (position 5, length 2 gives 7), so hits don't overlap and the
                // loop comes to an end.
                for (;;) {
                    const SearchHit hit = SearchText(o, find, edited.text, start);
                    const LongSearchHit pieces = SearchPieces(edited.table, o, find, start);
                    ASSERT_EQ(pieces.position, hit.position) << find << " from " << start;
                    ASSERT_EQ(pieces.length, hit.length);
                    if (hit.length == 0) break;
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
        // Only CR LF ends a line, so the lone CR and LF of the last case stay inside theirs. Two
        // breaks at the end drop one empty line, not both.
        ForEachPrintedLine(table, [&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(PrintedLineCount(table), c.lines.size());
    }
}

TEST(PagePlacerTest, PlacesLikePaginateLines) {
    const std::vector<int> heights = {10, 0, 35, 12, 12, 40, 1, 12, 12, 12, 90, 5};
    // The limits are 0, 30, 50, 100 and 900. At 130 the first page takes 10, 0 and 35; at 1000 one
    // page holds the whole 241.
    for (int page : {100, 130, 150, 200, 1000}) {
        const PrintLayout layout = PaginateLines(heights, page);
        PagePlacer placer(page);
        for (std::size_t i = 0; i < heights.size(); ++i) {
            EXPECT_EQ(placer.Place(heights[i]), layout.lines[i]) << page << " line " << i;
        }
        EXPECT_EQ(placer.PageCount(), layout.pageCount);
    }
}

}  // namespace
}  // namespace linkscribe
