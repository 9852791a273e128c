#include "text/caret_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace linkscribe {
namespace {

using Kind = PieceTable::EditKind;
using enum CaretMove;

// Lines "ab cd" (0 to 5), "xyz" (7 to 10), "" (12), "longer line" (14 to 25).
const std::string kLines = "ab cd\r\nxyz\r\n\r\nlonger line";
constexpr std::uint64_t kPage = 2;

class CaretTest : public testing::Test {
  protected:
    PieceTable& Load(const std::string& bytes) {
        text = PieceTable(dir.Write("temp.dat", bytes));
        return text;
    }
    std::string Shown() const { return text.Read(0, text.Size()); }

    test::TempDir dir;
    PieceTable text;
    Caret caret{text};
};

TEST_F(CaretTest, MovesOfOneKey) {
    struct Case {
        const char* name;
        std::uint64_t anchor, position;
        CaretMove move;
        bool extend;
        std::uint64_t expectedAnchor, expectedPosition;
    };
    const Case cases[] = {
        {"LeftAtTheStartStays", 0, 0, kLeft, false, 0, 0},
        {"LeftStepsOverALineBreak", 7, 7, kLeft, false, 5, 5},
        {"RightStepsOverALineBreak", 5, 5, kRight, false, 7, 7},
        {"RightAtTheEndStays", 25, 25, kRight, false, 25, 25},
        {"LeftCollapsesToTheSelectionStart", 1, 4, kLeft, false, 1, 1},
        {"RightCollapsesToTheSelectionEnd", 4, 1, kRight, false, 4, 4},
        {"ShiftLeftExtends", 4, 4, kLeft, true, 4, 3},
        {"ShiftRightExtendsOverALineBreak", 3, 5, kRight, true, 3, 7},
        {"WordRightBehindThisWord", 0, 0, kWordRight, false, 2, 2},
        {"WordRightOverBlanksBehindTheNext", 2, 2, kWordRight, false, 5, 5},
        {"WordRightAtALineEndCrossesTheBreak", 5, 5, kWordRight, false, 7, 7},
        {"WordRightAtTheEndStays", 25, 25, kWordRight, false, 25, 25},
        {"WordLeftToThisWordsStart", 4, 4, kWordLeft, false, 3, 3},
        {"WordLeftOverBlanksToThePrevious", 3, 3, kWordLeft, false, 0, 0},
        {"WordLeftAtALineStartCrossesTheBreak", 7, 7, kWordLeft, false, 5, 5},
        {"WordLeftAtTheStartStays", 0, 0, kWordLeft, false, 0, 0},
        {"ShiftWordRightExtends", 14, 14, kWordRight, true, 14, 20},
        {"UpKeepsTheColumn", 9, 9, kUp, false, 2, 2},
        {"DownToAShorterLineStopsAtItsEnd", 4, 4, kDown, false, 10, 10},
        {"UpOnTheFirstLineStays", 3, 3, kUp, false, 3, 3},
        {"DownOnTheLastLineStays", 20, 20, kDown, false, 20, 20},
        {"ShiftDownExtends", 1, 1, kDown, true, 1, 8},
        {"LineStart", 9, 9, kLineStart, false, 7, 7},
        {"LineEnd", 7, 7, kLineEnd, false, 10, 10},
        {"ShiftLineEndExtends", 7, 7, kLineEnd, true, 7, 10},
        {"TextStart", 20, 20, kTextStart, false, 0, 0},
        {"TextEnd", 3, 3, kTextEnd, false, 25, 25},
        {"ShiftTextEndExtends", 3, 3, kTextEnd, true, 3, 25},
        {"PageDownByThePagesLines", 1, 1, kPageDown, false, 12, 12},
        {"PageDownStopsOnTheLastLine", 12, 12, kPageDown, false, 14, 14},
        {"PageUpKeepsTheColumnWhereItCan", 19, 19, kPageUp, false, 10, 10},
        {"PageUpStopsOnTheFirstLine", 9, 9, kPageUp, false, 2, 2},
        {"ShiftPageDownExtends", 4, 4, kPageDown, true, 4, 12},
        {"UpWithoutShiftCollapsesTheSelection", 0, 9, kUp, false, 2, 2},
    };
    Load(kLines);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caret.Select(c.anchor, c.position);
        caret.Move(c.move, c.extend, kPage);
        EXPECT_EQ(caret.Anchor(), c.expectedAnchor);
        EXPECT_EQ(caret.Position(), c.expectedPosition);
    }
}

// Up, Down and the page keys aim at the column the first of them started from; any other
// move or an edit sets a new one.
TEST_F(CaretTest, TheGoalColumnLastsOverUpAndDownOnly) {
    struct Case {
        const char* name;
        std::uint64_t start;
        std::vector<CaretMove> moves;
        std::vector<std::uint64_t> positions;  // after each move
    };
    const Case cases[] = {
        {"DownOverShorterLines", 4, {kDown, kDown, kDown}, {10, 12, 18}},
        {"UpOverShorterLines", 18, {kUp, kUp, kUp}, {12, 10, 4}},
        {"PageKeysKeepItToo", 22, {kPageUp, kPageDown}, {10, 22}},
        {"LeftSetsANewOne", 22, {kUp, kUp, kLeft, kDown, kDown}, {12, 10, 9, 12, 16}},
        {"EndSetsANewOne", 4, {kDown, kLineEnd, kDown, kDown}, {10, 10, 12, 17}},
    };
    Load(kLines);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        caret.MoveTo(c.start, false);
        std::vector<std::uint64_t> positions;
        for (CaretMove move : c.moves) {
            caret.Move(move, false, kPage);
            positions.push_back(caret.Position());
        }
        EXPECT_EQ(positions, c.positions);
    }
    caret.MoveTo(4, false);
    caret.Move(kDown, false, kPage);  // line 1's end, aiming at column 4
    ASSERT_TRUE(caret.Backspace());   // now in column 2
    caret.Move(kDown, false, kPage);
    caret.Move(kDown, false, kPage);
    EXPECT_EQ(caret.Position(), 15u);  // column 2 of "longer line", which begins at 13 now
}

TEST_F(CaretTest, EditsAtTheCaret) {
    struct Case {
        const char* name;
        std::uint64_t anchor, position;
        bool (*edit)(Caret&);
        bool changed;
        std::string text;
        std::uint64_t expected;  // caret and anchor
    };
    const auto backspace = [](Caret& c) { return c.Backspace(); };
    const auto erase = [](Caret& c) { return c.Delete(); };
    const auto typeX = [](Caret& c) { return c.ReplaceSelection("x", Kind::kTyping); };
    const auto newLine = [](Caret& c) { return c.ReplaceSelection("\r\n", Kind::kTyping); };
    const auto nothing = [](Caret& c) { return c.ReplaceSelection("", Kind::kOther); };
    const Case cases[] = {
        {"BackspaceOneCharacter", 2, 2, backspace, true, "a\r\ncd", 1},
        {"BackspaceJoinsTheLines", 4, 4, backspace, true, "abcd", 2},
        {"BackspaceAtTheStartChangesNothing", 0, 0, backspace, false, "ab\r\ncd", 0},
        {"BackspaceErasesTheSelection", 1, 5, backspace, true, "ad", 1},
        {"DeleteOneCharacter", 4, 4, erase, true, "ab\r\nd", 4},
        {"DeleteJoinsTheLines", 2, 2, erase, true, "abcd", 2},
        {"DeleteAtTheEndChangesNothing", 6, 6, erase, false, "ab\r\ncd", 6},
        {"DeleteErasesTheSelection", 5, 1, erase, true, "ad", 1},
        {"TypingReplacesTheSelection", 0, 2, typeX, true, "x\r\ncd", 1},
        {"TypingInsertsAtTheCaret", 6, 6, typeX, true, "ab\r\ncdx", 7},
        {"NewLineSplitsTheLine", 1, 1, newLine, true, "a\r\nb\r\ncd", 3},
        {"NothingForNothingChangesNothing", 2, 2, nothing, false, "ab\r\ncd", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load("ab\r\ncd");
        caret.Select(c.anchor, c.position);
        EXPECT_EQ(c.edit(caret), c.changed);
        EXPECT_EQ(Shown(), c.text);
        EXPECT_EQ(caret.Anchor(), c.expected);
        EXPECT_EQ(caret.Position(), c.expected);
        EXPECT_EQ(text.CanUndo(), c.changed);
    }
}

// Typing undoes as one step with the typing before it, unless a move came between; undo and
// redo bring back the selection of their step.
TEST_F(CaretTest, UndoAndRedoRestoreTheTextAndTheSelection) {
    Load("ab\r\ncd");
    caret.Select(0, 2);
    ASSERT_TRUE(caret.ReplaceSelection("Q", Kind::kTyping));  // a step of its own
    ASSERT_TRUE(caret.ReplaceSelection("x", Kind::kTyping));
    ASSERT_TRUE(caret.ReplaceSelection("y", Kind::kTyping));
    caret.Move(kLeft, false, kPage);
    caret.Move(kRight, false, kPage);
    ASSERT_TRUE(caret.ReplaceSelection("z", Kind::kTyping));
    EXPECT_EQ(Shown(), "Qxyz\r\ncd");

    struct Step {
        bool (Caret::*action)();
        std::string text;
        std::uint64_t anchor, position;
    };
    const Step steps[] = {
        {&Caret::Undo, "Qxy\r\ncd", 3, 3}, {&Caret::Undo, "Q\r\ncd", 1, 1},
        {&Caret::Undo, "ab\r\ncd", 0, 2},  {&Caret::Redo, "Q\r\ncd", 1, 1},
        {&Caret::Redo, "Qxy\r\ncd", 3, 3}, {&Caret::Redo, "Qxyz\r\ncd", 4, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        ASSERT_TRUE((caret.*step.action)());
        EXPECT_EQ(Shown(), step.text);
        EXPECT_EQ(caret.Anchor(), step.anchor);
        EXPECT_EQ(caret.Position(), step.position);
    }
    EXPECT_FALSE(caret.Redo());
}

TEST_F(CaretTest, SelectionsNeverSplitALineBreakOrLeaveTheText) {
    Load("ab cd\r\nxyz");
    caret.Select(6, 100);
    EXPECT_EQ(caret.Anchor(), 7u);  // between CR and LF: behind the LF
    EXPECT_EQ(caret.Position(), 10u);
    EXPECT_EQ(caret.Snap(5), 5u);

    caret.SelectWordAt(4);
    EXPECT_EQ(caret.Anchor(), 3u);
    EXPECT_EQ(caret.Position(), 5u);
    caret.SelectWordAt(2);  // on the blank behind "ab": the word before it
    EXPECT_EQ(caret.Anchor(), 0u);
    EXPECT_EQ(caret.Position(), 2u);

    caret.SelectAll();
    EXPECT_EQ(caret.SelectionStart(), 0u);
    EXPECT_EQ(caret.SelectionEnd(), 10u);
    caret.Reset();
    EXPECT_FALSE(caret.HasSelection());
    EXPECT_EQ(caret.Position(), 0u);
}

}  // namespace
}  // namespace linkscribe
