/*
 * Checks the summary that script lines build beside the decode: a running text plus named fields,
 * made anew for each frame. Most tests run real scripts through ScriptCase and compare the decode
 * first, then the summary the engine kept, so a summary line leaking into the output would show.
 * The last test drives SummaryBuilder alone through several frames on one object, where each frame
 * meets the storage left by the one before.
 */
#include "script/frame_summary.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "script_fixture.h"

namespace linkscribe {
namespace {

using test::Crlf;
using test::ScriptCase;

// A start script over one frame: the decode it writes, the summary and the fields it makes.
struct SummaryCase {
    // Also the suffix of the generated test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* script;
    const char* frame;
    const char* output;
    const char* summary;
    // Compared as a vector, so the order in which the fields were first set counts as well as
    // their words.
    std::vector<std::pair<std::string, std::string>> fields;
};

// googletest finds this overload by argument-dependent lookup and names the row in a failure
// instead of dumping the struct's bytes.
void PrintTo(const SummaryCase& c, std::ostream* os) {
    *os << c.name;
}

class Summaries : public testing::TestWithParam<SummaryCase> {};

TEST_P(Summaries, AreMadeWithoutWritingIntoTheDecode) {
    const SummaryCase& c = GetParam();
    ScriptCase run;
    run.Script("StartScript.txt", c.script);
    EXPECT_EQ(run.Decode(c.frame), Crlf(c.output));
    EXPECT_EQ(run.engine.Summary().Text, c.summary);
    EXPECT_EQ(run.engine.Summary().Fields, c.fields);
    EXPECT_TRUE(run.notifier.messages.empty());
}

// A value gets a blank in front unless the words end in "=": N(S)=2, but CR 5720. There 04 is
// 00000100 and value(2,7) takes seven bits from the second lowest up, so 2; octets 16 58 make 22 *
// 256 + 88 = 5720. In the skipped-block row the summary lines right after the last bit still act,
// until rem ends that.
const SummaryCase kSummaryCases[] = {
    {"WordsAsWrittenTheFirstBlanksDropped",
     "summaryadd  I\nxxxxxxxx  a\nsummaryadd  SETUP\nsummaryadd x\nsummaryadd\n",
     "05 06",
     "05  00000101  a\n",
     "I  SETUP x",
     {}},
    {"ValueOfAValueFieldAndOfValueLines",
     "xxxxxxx-  N(S): value(2,7)\nsummaryvalue N(S)=\n"
     "unsignedint(2)  CR\nsummaryvalue  CR\nia5string(2)  digits\nsummaryvalue  from\n",
     "04 16 58 34 38",
     "04  0000010-  N(S): 2\n"
     "16..58        CR 5720 (0x1658)\n"
     "34..38        digits 48\n",
     "N(S)=2  CR 5720  from 48",
     {}},
    {"DigitsAndSignedNumbersWithoutTheirHexadecimal",
     "bcddigits(1)  d\nsummaryvalue d=\nsignedint(1)  s\nsummaryvalue s=\n",
     "4f ff",
     "4f  01001111  d 4\nff  11111111  s -1 (0xff)\n",
     "d=4 s=-1",
     {}},
    {"NumberCutShortIsAQuestionMark",
     "unsignedint(3)  CR\nsummaryvalue  CR\n",
     "01 02",
     "01..02        CR ? (cut short)\n",
     "CR ?",
     {}},
    {"AValueFieldAfterAValueLineIsTheValue",
     "ia5string(1)  t\nxxxxxxxx  v value(1,8)\nsummaryvalue v=\n",
     "41 07",
     "41  01000001  t A\n07  00000111  v 7\n",
     "v=7",
     {}},
    {"FieldsNamedTheirWordsOrTheValueSetAgainReplaced",
     "xxxxxxxx  v value(1,8)\nsummaryfield(message)  SETUP\nsummaryfield(cr)\n"
     "summaryfield(message)   CONNECT  now\nsummaryfield(open\nsummaryfield()  x\n",
     "09",
     "09  00001001  v 9\n",
     "",
     {{"message", "CONNECT  now"}, {"cr", "9"}, {"", "x"}}},
    {"InASkippedBlockNothingAfterTheEndUpToAnotherLine",
     "00000000  zero\n(\nsummaryadd  skipped\n)\nxxxxxxxx  last value(1,8)\n"
     "summaryvalue  last=\nsummaryfield(after)  end\nrem\nsummaryadd  not\n",
     "07",
     "07  00000111  last 7\n",
     "last=7",
     {{"after", "end"}}},
    {"BeforeAnyValueTheValueIs0",
     "summaryvalue  v=\nxxxxxxxx  a\nsummaryvalue\nsummaryvalue  w\n",
     "01",
     "01  00000001  a\n",
     "v=0 0  w 0",
     {}},
};

INSTANTIATE_TEST_SUITE_P(FrameSummary, Summaries, testing::ValuesIn(kSummaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FrameSummary, CalledFileAndAFreshSummaryEveryFrame) {
    ScriptCase run;
    run.Script("StartScript.txt", "xxxxxxxx  script(a)\nsummaryadd  caller\n");
    run.Script("a.txt", "xxxxxxxx  v value(1,8)\nsummaryvalue called\n");
    EXPECT_EQ(run.Decode("07"), Crlf("07  00000111  v 7\n"));
    EXPECT_EQ(run.engine.Summary().Text, "called 7  caller");
    // The added blank line is read after the last bit and closes the summary, so the caller's
    // summaryadd no longer counts. The decode stays the same, which is why the loop below watches
    // the summary text.
    run.Script("a.txt", "xxxxxxxx  v value(1,8)\nsummaryvalue called\n\n");
    // Each edit is noticed a moment later, by the folder watch's thread.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        run.Decode("07");
    } while (run.engine.Summary().Text != "called 7" && std::chrono::steady_clock::now() < until);
    EXPECT_EQ(run.engine.Summary().Text, "called 7");
    run.Script("StartScript.txt", "xxxxxxxx  b\n");
    EXPECT_EQ(run.DecodeUntil("07", Crlf("07  00000111  b\n")), Crlf("07  00000111  b\n"));
    EXPECT_EQ(run.engine.Summary().Text, "");
    EXPECT_TRUE(run.engine.Summary().Fields.empty());
}

// With no bits every line is past the end: only the summary lines in front of any other act.
TEST(FrameSummary, FrameWithoutBitsGetsOnlyItsSummaryLines) {
    ScriptCase run;
    // The echo line writes nothing here but closes the summary, so neither x nor the called file
    // adds words.
    run.Script("StartScript.txt",
               "summaryadd  no octets\n#echo\nsummaryadd  x\nxxxxxxxx  script(a)\n");
    run.Script("a.txt", "summaryadd  called\n");
    EXPECT_EQ(run.Decode(""), "");
    EXPECT_EQ(run.engine.Summary().Text, "no octets");
}

// The builder reuses the places of the fields from frame to frame and takes in storage handed
// over from elsewhere: each frame still has its own fields, named, in the order first set.
TEST(SummaryBuilder, EachFrameHasItsFieldsWhateverTheFramesBefore) {
    using Fields = std::vector<std::pair<std::string, std::string>>;
    const std::string names[] = {"builder a", "builder b", "builder c"};
    std::uint32_t ids[3];
    for (int i = 0; i < 3; ++i) ids[i] = SummaryFieldId(names[i]);
    // Frame two sets c first and leaves b out, so neither the old order nor the old "2" may
    // return. Frame three sets a twice, 7 then 8, giving 78 at the place a first took.
    const struct {
        std::vector<std::pair<int, const char*>> sets;  // field, words appended
        Fields fields;
        bool handOver;  // the summary is swapped for another one's storage after the frame
    } frames[] = {
        {{{0, "1"}, {1, "2"}, {2, "3"}},
         {{"builder a", "1"}, {"builder b", "2"}, {"builder c", "3"}},
         false},
        {{{2, "4"}, {0, "5"}}, {{"builder c", "4"}, {"builder a", "5"}}, false},
        {{{2, "6"}, {0, "7"}, {0, "8"}, {1, "9"}},
         {{"builder c", "6"}, {"builder a", "78"}, {"builder b", "9"}},
         true},
        {{{2, "x"}, {0, "y"}, {1, "z"}},
         {{"builder c", "x"}, {"builder a", "y"}, {"builder b", "z"}},
         false},
        {{}, {}, false},
    };
    SummaryBuilder builder;
    for (const auto& frame : frames) {
        builder.StartFrame(true);
        for (const auto& [field, words] : frame.sets) {
            builder.Set(ids[field], names[field]).append(words);
        }
        EXPECT_EQ(builder.Finish().Fields, frame.fields);
        for (int i = 0; i < 3; ++i) {
            const std::string* found = builder.Find(ids[i]);
            // A field not set in this frame compares as empty, so lookup by id and by name must
            // agree on absent fields too.
            EXPECT_EQ(found == nullptr ? std::string_view() : std::string_view(*found),
                      builder.Summary().Field(names[i]));
        }
        if (frame.handOver) {
            // The storage taken in holds three fields under other names, and the next frame sets
            // c, a, b in the same order as this one: reusing a place without comparing its name
            // would show there.
            FrameSummary other{"elsewhere", {{"other 1", "a"}, {"other 2", "b"}, {"other 3", "c"}}};
            builder.Swap(other);
            EXPECT_EQ(other.Fields, frame.fields);
        }
    }
}

}  // namespace
}  // namespace linkscribe
