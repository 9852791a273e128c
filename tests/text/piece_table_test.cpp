/*
 * Checks the editable text over a file by comparing it with a plain std::string that goes through
 * the same edits. ExpectSameText is the common yardstick: it reads the whole table, its lines and
 * its streamed snapshot. The random test keeps its own model of which edits merge into one undo
 * step, so a change to the grouping rule must be made there too. The remaining tests cover
 * selections, the modified flag, offset mapping, indexing, and files that shrink, vanish or are
 * missing.
 */
#include "text/piece_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "common/io_error.h"
#include "support/temp_dir.h"
#include "text/text_model.h"

namespace linkscribe {
namespace {

using Kind = PieceTable::EditKind;

// Blocks far smaller than the text, so every read crosses blocks and the cache turns over.
constexpr FileBlocks::Options kSmallBlocks{.blockSize = 7, .cachedBlocks = 2};

// Compares everything the view asks of the table with the plain text.
void ExpectSameText(const PieceTable& table, const std::string& text) {
    // A failed ASSERT returns from this helper only, and the calling test goes on. Look at the
    // first failure reported, as later ones may follow from it.
    ASSERT_EQ(table.Size(), text.size());
    ASSERT_EQ(table.Read(0, text.size()), text);
    const auto starts = test::LineStartsOf(text);
    ASSERT_EQ(table.LineCount(), starts.size());
    for (std::size_t line = 0; line < starts.size(); ++line) {
        ASSERT_EQ(table.LineStart(line), starts[line]) << "line " << line;
        // A line ends before its CR LF, two bytes ahead of the next start. The last line runs to
        // the end of the text.
        const std::uint64_t end = line + 1 < starts.size() ? starts[line + 1] - 2 : text.size();
        ASSERT_EQ(table.LineEnd(line), end) << "line " << line;
    }
    // The position behind the last byte is asked too, and belongs to the last line.
    for (std::uint64_t p = 0; p <= text.size(); ++p) {
        const auto line = static_cast<std::uint64_t>(
            std::upper_bound(starts.begin(), starts.end(), p) - starts.begin() - 1);
        ASSERT_EQ(table.LineOf(p), line) << "position " << p;
    }
    std::string streamed;
    table.Snapshot().ForEachChunk([&](std::string_view chunk) {
        // Holds for inserted text as well as for text from the file: no chunk is larger than one
        // block.
        EXPECT_LE(chunk.size(), kSmallBlocks.blockSize);
        streamed.append(chunk);
    });
    ASSERT_EQ(streamed, text);
}

std::string RandomBytes(std::mt19937& random, std::size_t size) {
    // Line ends, lone CRs and LFs, bytes above 127 and NUL, so that CR LF pairs form and
    // break at piece edges.
    static const char kAlphabet[] = {'a', 'b', '\r', '\n', '\r', '\n', '\xe4', '\0', ' '};
    std::string bytes;
    // sizeof gives the number of entries because each is one byte. Four of the nine are CR or LF,
    // so line breaks are frequent.
    for (std::size_t i = 0; i < size; ++i) bytes += kAlphabet[random() % sizeof kAlphabet];
    return bytes;
}

// Random edits, with runs of typing and of Backspace that undo as one step each.
class PieceTableRandomTest : public testing::TestWithParam<std::uint32_t> {};

TEST_P(PieceTableRandomTest, EditsUndoAndRedoMatchAPlainString) {
    test::TempDir dir;
    std::mt19937 random(GetParam());
    const std::string original = RandomBytes(random, 300);
    PieceTable table(dir.Write("temp.dat", original), kSmallBlocks);
    ExpectSameText(table, original);

    // history[0] is the original and history[i] the text after i undo steps, which lets the undo
    // and redo loops below look up what to expect.
    std::vector<std::string> history{original};  // the text after each undo step
    std::string text = original;
    Kind lastKind = Kind::kOther;
    std::uint64_t next = 0;  // where the group would go on
    for (int step = 0; step < 300; ++step) {
        int choice = static_cast<int>(random() % 6);
        // Two times out of three the current run is continued; a free choice each time would
        // seldom build runs long enough to test merging.
        if (lastKind == Kind::kTyping && random() % 3 != 0) choice = 0;
        if (lastKind == Kind::kBackspace && random() % 3 != 0) choice = 2;
        Kind kind = Kind::kOther;
        std::uint64_t at = random() % (text.size() + 1);
        std::uint64_t erase = 0;
        std::string insert;
        if (choice <= 1) {  // typing, mostly where the last typing ended
            kind = Kind::kTyping;
            if (lastKind == Kind::kTyping && choice == 0) at = next;
            insert = RandomBytes(random, 1);
        } else if (choice == 2 && !text.empty()) {  // Backspace, mostly right after the last
            kind = Kind::kBackspace;
            // With next at 0 there is nothing left to erase before the caret, so the run cannot go
            // on.
            if (lastKind == Kind::kBackspace && next > 0 && random() % 4 != 0) at = next;
            if (at == 0) at = 1;
            at = std::min<std::uint64_t>(at, text.size());
            erase = 1;
            // Until here at is the caret; the byte to erase is the one before it.
            --at;
        } else if (choice == 3 && !text.empty()) {
            // Comes out as 0 when at is the end of the text, and the edit is then skipped below.
            erase = std::min<std::uint64_t>(1 + random() % 9, text.size() - at);
        } else {
            insert = RandomBytes(random, 1 + random() % 6);
            erase = random() % 2 ? std::min<std::uint64_t>(random() % 4, text.size() - at) : 0;
        }
        // Skipped before lastKind and next are touched, so the model's current group stays open.
        if (erase == 0 && insert.empty()) continue;  // no edit, no step
        // Backspace goes on from the caret, which is behind the erased byte. After erasing byte 6,
        // next is 6; erasing byte 5 then gives 5 + 1 = 6, so the two merge.
        const std::uint64_t continuesAt = kind == Kind::kBackspace ? at + erase : at;
        const bool merges = kind != Kind::kOther && kind == lastKind && continuesAt == next;
        table.Replace(at, erase, insert, kind, {});
        text.replace(static_cast<std::size_t>(at), static_cast<std::size_t>(erase), insert);
        // A merged edit replaces the newest entry, because one Undo takes back the whole run.
        if (merges) {
            history.back() = text;
        } else {
            history.push_back(text);
        }
        lastKind = kind;
        next = at + insert.size();
        ExpectSameText(table, text);
    }
    ASSERT_LT(history.size(), 200u);  // runs did merge
    // Stops at 1, since undoing step i leads to history[i - 1] and the original has no step before
    // it.
    for (std::size_t i = history.size() - 1; i > 0; --i) {
        ASSERT_TRUE(table.CanUndo()) << i;
        table.Undo();
        ExpectSameText(table, history[i - 1]);
    }
    EXPECT_FALSE(table.CanUndo());
    for (std::size_t i = 1; i < history.size(); ++i) {
        table.Redo();
        ExpectSameText(table, history[i]);
    }
    EXPECT_FALSE(table.CanRedo());
}

// Fixed seeds make a failure repeatable: the standard defines the numbers std::mt19937 gives, and
// the test reduces them with % instead of a library distribution, whose results may differ between
// libraries.
INSTANTIATE_TEST_SUITE_P(Seeds, PieceTableRandomTest, testing::Values(2024u, 1u, 7u, 99u, 31337u));

TEST(PieceTableTest, TypingUndoesAsOneStepAndRestoresTheSelection) {
    test::TempDir dir;
    PieceTable table(dir.Write("temp.dat", "ab\r\ncd"), kSmallBlocks);
    table.Insert(2, "x", Kind::kTyping, {1, 2});
    table.Insert(3, "y", Kind::kTyping, {3, 3});
    table.Insert(4, "\r\n", Kind::kTyping, {4, 4});
    table.Insert(0, "z", Kind::kTyping, {6, 6});  // elsewhere: a step of its own
    ExpectSameText(table, "zabxy\r\n\r\ncd");
    table.Undo();
    // The first Undo takes back the "z", this one the whole run "xy" and CR LF. It returns the
    // selection passed with the run's first edit, {1, 2}, not that of a later one.
    PieceTable::Selection selection = table.Undo();
    ExpectSameText(table, "ab\r\ncd");
    EXPECT_EQ(selection.anchor, 1u);
    EXPECT_EQ(selection.caret, 2u);
    EXPECT_FALSE(table.CanUndo());
    // The caret lands behind the four bytes put back at 2, at 2 + 4 = 6.
    selection = table.Redo();
    EXPECT_EQ(selection.caret, 6u);
    ExpectSameText(table, "abxy\r\n\r\ncd");

    // Backspaces in a row, then Deletes in a row.
    PieceTable keys(dir.Write("keys.dat", "abcdef"), kSmallBlocks);
    keys.Insert(6, "g", Kind::kTyping, {});
    keys.Erase(6, 1, Kind::kBackspace, {});
    keys.Erase(5, 1, Kind::kBackspace, {});
    // Deletes in a row stay at the same offset, while Backspaces move down by one. The change of
    // kind alone starts a new step.
    keys.Erase(1, 1, Kind::kDelete, {});
    keys.Erase(1, 1, Kind::kDelete, {});
    ExpectSameText(keys, "ade");
    keys.Undo();
    ExpectSameText(keys, "abcde");
    keys.Undo();
    ExpectSameText(keys, "abcdefg");
    keys.BreakUndoGroup();
    keys.Insert(7, "h", Kind::kTyping, {});
    // "i" follows directly on "h", so without this break the two would be one step and the Undo
    // below would remove both.
    keys.BreakUndoGroup();
    keys.Insert(8, "i", Kind::kTyping, {});
    keys.Undo();
    ExpectSameText(keys, "abcdefgh");
}

TEST(PieceTableTest, ModifiedFlagFollowsEditsSavesAndUndo) {
    test::TempDir dir;
    PieceTable table(dir.Write("temp.dat", "abc"), kSmallBlocks);
    EXPECT_FALSE(table.IsModified());
    table.Insert(3, "d", Kind::kTyping, {});
    EXPECT_TRUE(table.IsModified());
    table.Undo();
    EXPECT_FALSE(table.IsModified());
    table.Redo();
    table.SetModified(false);  // saved
    EXPECT_FALSE(table.IsModified());
    // It lands right behind the "d". Merged with it, one Undo would skip the saved state and the
    // flag could not go back to false there.
    table.Insert(4, "e", Kind::kTyping, {});  // a new step, not part of the saved one
    EXPECT_TRUE(table.IsModified());
    table.Undo();
    EXPECT_FALSE(table.IsModified());
    // Goes back beyond the saved state, which counts as a change just as an edit after it does.
    table.Undo();
    EXPECT_TRUE(table.IsModified());
    // Marked after loading: stays modified whatever is undone, until saved.
    table.SetModified(true);
    table.Redo();
    table.Undo();
    EXPECT_TRUE(table.IsModified());
}

// The frame list knows offsets of the file as converted; the text may have been edited since.
TEST(PieceTableTest, FileOffsetsAndPositionsMapAcrossEdits) {
    test::TempDir dir;
    PieceTable table(dir.Write("temp.dat", "0123456789"), kSmallBlocks);
    table.Insert(3, "ab", Kind::kOther, {});  // 012ab3456789
    table.Erase(7, 2, Kind::kOther, {});      // 012ab34789: the file's 5 and 6 are gone
    table.Insert(0, "x", Kind::kOther, {});   // x012ab34789
    ASSERT_EQ(table.Read(0, table.Size()), "x012ab34789");
    // An erased offset maps to where the next surviving byte stands: 5 and 6 give 8, the place of
    // the file's 7. Offset 10, the file's end, maps to the text's end.
    const std::pair<std::uint64_t, std::uint64_t> positionOf[] = {
        {0, 1}, {2, 3}, {3, 6}, {4, 7}, {5, 8}, {6, 8}, {7, 8}, {9, 10}, {10, 11}};
    for (const auto& [offset, position] : positionOf) {
        EXPECT_EQ(table.PositionOfFileOffset(offset), position) << "offset " << offset;
    }
    // Inserted bytes map to the last file byte before them, so "a" and "b" give 2, and the leading
    // "x", with none before it, gives 0. The mapping is no exact inverse: offset 10 goes to
    // position 11, which comes back as 9.
    const std::pair<std::uint64_t, std::uint64_t> offsetAt[] = {
        {0, 0}, {1, 0}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {8, 7}, {10, 9}, {11, 9}};
    for (const auto& [position, offset] : offsetAt) {
        EXPECT_EQ(table.FileOffsetAt(position), offset) << "position " << position;
    }
}

TEST(PieceTableTest, EmptyTableAndEmptyFile) {
    // No file stands behind this table, yet it must take edits like one that was loaded.
    PieceTable empty;
    ExpectSameText(empty, "");
    empty.Insert(0, "a\r\nb", Kind::kTyping, {});
    ExpectSameText(empty, "a\r\nb");
    test::TempDir dir;
    PieceTable file(dir.Write("temp.dat", ""), kSmallBlocks);
    ExpectSameText(file, "");
    EXPECT_EQ(file.LongestFileLine(), 0u);
}

TEST(PieceTableTest, ShortenedFileFailsReadsWithItsSizes) {
    test::TempDir dir;
    const std::string path = dir.Write("temp.dat", std::string(100, 'x') + "\r\nend");
    PieceTable table(path, kSmallBlocks);
    EXPECT_EQ(table.File()->Check(), FileBlocks::State::kIntact);
    dir.Write("temp.dat", "xx");  // truncated in place, as another program would
    EXPECT_EQ(table.File()->Check(), FileBlocks::State::kShrunk);
    try {
        // Offset 50 existed when the file was loaded but lies beyond its present 2 bytes. The read
        // must throw, not return fewer bytes.
        table.Read(50, 10);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(),
                     ("Cannot read file '" + path +
                      "': it shrank from 105 to 2 bytes while shown; another program changed "
                      "or truncated it")
                         .c_str());
    }
    // Streaming a snapshot meets the same shortened file and must fail too, not end early.
    EXPECT_THROW(table.Snapshot().ForEachChunk([](std::string_view) {}), IoError);
}

TEST(PieceTableTest, DeletedFileStaysReadableFromTheOpenFile) {
    test::TempDir dir;
    const std::string path = dir.Write("temp.dat", "ab\r\ncd");
    PieceTable table(path, kSmallBlocks);
    // The shown file can be deleted (the next conversion replaces temp.dat, closing deletes it).
    ASSERT_EQ(std::remove(path.c_str()), 0);
#ifndef _WIN32  // Windows may keep the name until the last handle closes
    // On POSIX systems removing a file takes away its name only; the data lives on until the last
    // handle is closed.
    EXPECT_EQ(table.File()->Check(), FileBlocks::State::kGoneOrReplaced);
#endif
    ExpectSameText(table, "ab\r\ncd");
}

TEST(PieceTableTest, IndexFedWhileWritingOrByThePassWithProgress) {
    test::TempDir dir;
    const std::string text = "ab\r\ncd\r\n\r\nef";
    const std::string path = dir.Write("temp.dat", text);
    LineIndex fed;
    // Cuts between the CR and the LF of the first line break, which the index must still join.
    fed.Append(text.substr(0, 3));
    fed.Append(text.substr(3));
    ExpectSameText(PieceTable(path, std::move(fed), kSmallBlocks), text);
    // Its size of 2 does not match the file's 12 bytes, and that is how it is known to be out of
    // date.
    LineIndex stale;  // of an earlier, shorter file: indexed anew
    stale.Append("ab");
    ExpectSameText(PieceTable(path, std::move(stale), kSmallBlocks), text);
    std::vector<std::uint64_t> progress;
    PieceTable table(path, kSmallBlocks, [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, text.size());
        progress.push_back(done);
    });
    // A text this small is reported once, when done. The braces make a vector with one element;
    // parentheses would make one of 12 zeros.
    EXPECT_EQ(progress, std::vector<std::uint64_t>{text.size()});
}

TEST(PieceTableTest, MissingFileThrowsTheOpenError) {
    test::TempDir dir;
    const std::string path = dir.File("temp.dat");
    try {
        // The error comes from the constructor, so a table without its file never exists.
        PieceTable table(path);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file '" + path + "': No such file or directory");
    }
}

}  // namespace
}  // namespace linkscribe
