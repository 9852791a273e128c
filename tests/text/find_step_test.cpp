/*
 * Checks a single find step, from a selection to the next or previous hit, over one 21-byte text.
 * The fixture writes that text to a file and loads it, and the tests run tables of requests
 * through FindStep. Offsets go in counted from 0 and hit positions come out counted from 1, so the
 * hit at 7 is reported as 8. The second test adds ranges that limit where a hit may begin.
 */
#include "text/find_step.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace linkscribe {
namespace {

class FindStepTest : public ::testing::Test {
  protected:
    // ab at 0-based 0, 7, 15 (in xab, no whole word) and 19.
    static constexpr const char* kText = "ab one ab two xab\r\nab";
    void SetUp() override { text = PieceTable(dir.Write("temp.dat", kText)); }

    // Declared before text, so text is destroyed first, ahead of the directory whose file it
    // reads.
    test::TempDir dir;
    PieceTable text;
};

// Forward, the search goes on from the selection's end. Backward, a hit must end by the
// selection's start: from 8, the hit at 7 would run to 9, so the one at 0 is found. A start of 23
// lies past the text and still finds the last hit.
TEST_F(FindStepTest, StepsBothWaysAndWrapsOnlyWhenAsked) {
    const struct Case {
        const char* name;
        std::uint64_t selectionStart;
        std::uint64_t selectionEnd;
        bool backward;
        bool wrap;
        bool wholeWord;
        std::int64_t position;  // 1-based, 0: none
        bool wrapped;
    } cases[] = {
        {"ForwardFromTheTop", 0, 0, false, false, false, 1, false},
        {"ForwardBehindAHit", 0, 2, false, false, false, 8, false},
        {"ForwardAfterTheLastNone", 19, 21, false, false, false, 0, false},
        {"ForwardAfterTheLastWraps", 19, 21, false, true, false, 1, true},
        {"ForwardWholeWords", 7, 9, false, false, true, 20, false},
        {"BackwardFromTheEnd", 23, 23, true, false, false, 20, false},
        {"BackwardBeforeAHit", 19, 21, true, false, false, 16, false},
        {"BackwardHitEndsBeforeTheSelection", 8, 8, true, false, false, 1, false},
        {"BackwardFromTheFirstNone", 0, 2, true, false, false, 0, false},
        {"BackwardFromTheFirstWraps", 0, 2, true, true, false, 20, true},
        {"BackwardWholeWords", 19, 21, true, false, true, 8, false},
    };
    for (const Case& c : cases) {
        FindRequest request;
        request.findText = "ab";
        request.backward = c.backward;
        request.wrap = c.wrap;
        request.options.wholeWord = c.wholeWord;
        const FindResult result = FindStep(text, c.selectionStart, c.selectionEnd, request);
        EXPECT_EQ(result.hit.position, c.position) << c.name;
        EXPECT_EQ(result.hit.length, c.position ? 2 : 0) << c.name;
        EXPECT_EQ(result.wrapped, c.wrapped) << c.name;
    }
    // The only hit selected: wrapping comes back to it.
    FindRequest only;
    only.findText = "two";
    only.wrap = true;
    // Nothing follows 13, so the search starts over and reaches offset 10 again, reported as 11
    // and as wrapped.
    const FindResult again = FindStep(text, 10, 13, only);
    EXPECT_EQ(again.hit.position, 11);
    EXPECT_TRUE(again.wrapped);
    EXPECT_EQ(FindStep(text, 0, 0, FindRequest{}).hit.length, 0);  // nothing to find
}

TEST_F(FindStepTest, OnlyHitsThatBeginInTheRanges) {
    // The hits at 0 and 15 lie outside both ranges. Going back from 8 therefore finds nothing, and
    // wraps to 19 when asked.
    const TextRanges ranges = {{5, 9}, {19, 23}};  // ab at 7 and at 19
    const struct Case {
        std::uint64_t selection;
        bool backward;
        bool wrap;
        std::int64_t position;
        bool wrapped;
    } cases[] = {
        {0, false, false, 8, false}, {8, false, false, 20, false}, {20, false, false, 0, false},
        {20, false, true, 8, true},  {23, true, false, 20, false}, {19, true, false, 8, false},
        {8, true, false, 0, false},  {8, true, true, 20, true},
    };
    for (const Case& c : cases) {
        FindRequest request;
        request.findText = "ab";
        request.backward = c.backward;
        request.wrap = c.wrap;
        const FindResult result = FindStep(text, c.selection, c.selection, request, &ranges);
        EXPECT_EQ(result.hit.position, c.position) << c.selection << " " << c.backward;
        EXPECT_EQ(result.wrapped, c.wrapped) << c.selection << " " << c.backward;
    }
    // A hit may run on beyond its range's end.
    const TextRanges start = {{0, 1}};
    FindRequest word;
    word.findText = "ab one";
    EXPECT_EQ(FindStep(text, 0, 0, word, &start).hit.position, 1);
}

}  // namespace
}  // namespace linkscribe
