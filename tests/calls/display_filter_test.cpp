/*
 * Checks the filter language for frames, calls and interfaces. A typed line is parsed into terms,
 * or refused with a message, and the filter then asks a subject whether all its terms hold. One
 * subject wraps a row of the frame tables, one a call and one an interface report, so the same
 * syntax is tried on each. Frames are also matched in bulk, and that result must agree with the
 * row by row one. The frame tests share a small table whose expected frame numbers are written out
 * by hand.
 */
#include "calls/display_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calls/filter_subjects.h"

namespace linkscribe {
namespace {

// Frames as the shipped scripts describe an incoming call.
struct Row {
    // Numbers rise but have gaps, so a frame number and a row index are different things: frame 10
    // is in row 3.
    std::int32_t number;
    const char* direction;
    const char* summary;
    std::vector<std::pair<std::string, std::string>> fields;
};

// The values are chosen to be easily confused: call references 5 and 162, RELEASE beside RELEASE
// COMPLETE, SETUP beside SETUP ACKNOWLEDGE, and causes 16 and 26. A row added here changes many of
// the expected lists below.
const Row kRows[] = {
    {1, "send", "UI  P=0  TEI identity request  Ri 4660  TEI 127", {{"tei", "127"}}},
    {5,
     "receive",
     "UI  P=0  CR 5 orig  SETUP  from 301234567  to 567",
     {{"tei", "127"},
      {"call reference", "5"},
      {"flag", "0"},
      {"message", "SETUP"},
      {"calling", "301234567"},
      {"called", "567"}}},
    {6, "send", "SABME  P=1", {{"tei", "65"}}},
    {10,
     "send",
     "I N(S)=0 N(R)=0  CR 5 dest  ALERTING",
     {{"tei", "65"}, {"call reference", "5"}, {"flag", "1"}, {"message", "ALERTING"}}},
    {11,
     "send",
     "I N(S)=0 N(R)=0  CR 5 dest  SETUP ACKNOWLEDGE",
     {{"tei", "66"}, {"call reference", "5"}, {"flag", "1"}, {"message", "SETUP ACKNOWLEDGE"}}},
    {14,
     "receive",
     "I N(S)=0 N(R)=1  CR 5 orig  RELEASE  cause 26 non-selected user clearing",
     {{"tei", "66"},
      {"call reference", "5"},
      {"message", "RELEASE"},
      {"cause", "26 non-selected user clearing"}}},
    {18,
     "receive",
     "I N(S)=3 N(R)=2  CR 5 orig  DISCONNECT  cause 16 normal call clearing",
     {{"tei", "65"},
      {"call reference", "5"},
      {"message", "DISCONNECT"},
      {"cause", "16 normal call clearing"}}},
    {20,
     "receive",
     "I N(S)=4 N(R)=3  CR 5 orig  RELEASE COMPLETE",
     {{"tei", "65"}, {"call reference", "5"}, {"message", "RELEASE COMPLETE"}}},
    {21, "receive", "RR  N(R)=5  P/F=0", {{"tei", "65"}}},
    {26,
     "send",
     "I N(S)=5 N(R)=1  CR 162 orig  CONNECT",
     {{"tei", "65"}, {"call reference", "162"}, {"message", "CONNECT"}}},
};

// Builds the frame table and the field table afresh for each test that uses them.
class DisplayFilterTest : public ::testing::Test {
  protected:
    // Each frame is appended to both tables in the same pass, because a row index must mean the
    // same frame in both.
    void SetUp() override {
        for (const Row& row : kRows) {
            FrameSummary summary;
            summary.Text = row.summary;
            summary.Fields = row.fields;
            FrameRecord frame;
            frame.number = row.number;
            frame.headerOffset = static_cast<std::uint64_t>(row.number) * 100;
            // Frames 1 to 18 get the earlier minute and those from 20 on the later, which is why
            // "time:14:03" passes 20, 21 and 26.
            frame.timeText = row.number < 20 ? "22.12 14:02:42" : "22.12 14:03:51";
            frame.directionWord = row.direction;
            // Points to a local that ends with this pass, so the frame has to be appended before
            // then.
            frame.summary = &summary;
            table.Append(frame);
            fields.Append(summary);
        }
    }
    // The numbers of the frames the filter passes.
    std::vector<int> Passed(const DisplayFilter& filter) const {
        std::vector<int> numbers;
        // One subject serves all rows and is moved with SetRow before each match. It is given no
        // problem kinds, so here a "problem:" term finds nothing.
        FrameRowSubject subject(table, fields);
        for (std::size_t row = 0; row < table.Size(); ++row) {
            subject.SetRow(row);
            if (filter.Matches(subject)) numbers.push_back(table.Number(row));
        }
        return numbers;
    }

    FrameTable table;
    FrameFieldTable fields;
};

// Runs each filter over the table three ways: row by row, in one bulk pass, and as a bulk pass
// that continues from earlier results.
TEST_F(DisplayFilterTest, EachKindOfTermAndTheirCombinations) {
    // A field value must match whole unless it ends in '*': "cr:16" does not find 162, while
    // "message:SETUP*" finds both SETUP and SETUP ACKNOWLEDGE. A cause also matches by its leading
    // number, so "cause:16" finds "16 normal call clearing" but "cause:1" does not. A time matches
    // by a part of it.
    const struct Case {
        const char* filter;
        std::vector<int> frames;
    } cases[] = {
        {"", {1, 5, 6, 10, 11, 14, 18, 20, 21, 26}},
        {"   ", {1, 5, 6, 10, 11, 14, 18, 20, 21, 26}},
        // Free words: any part of the summary, in any case.
        {"identity", {1}},
        {"N(R)=0", {10, 11}},
        {"clearing", {14, 18}},
        {"\"normal call\"", {18}},
        {"release", {14, 20}},
        // Capitals: the message or the frame type, exactly.
        {"SETUP", {5}},
        {"RELEASE", {14}},
        {"\"RELEASE COMPLETE\"", {20}},
        {"\"SETUP ACKNOWLEDGE\"", {11}},
        {"I", {10, 11, 14, 18, 20, 26}},
        {"RR", {21}},
        {"UA", {}},
        // Frame numbers.
        {"14", {14}},
        {"15", {}},
        {"10-18", {10, 11, 14, 18}},
        {"18-10", {10, 11, 14, 18}},
        {"no:20-99", {20, 21, 26}},
        // Fields.
        {"tei:65", {6, 10, 18, 20, 21, 26}},
        {"TEI:127", {1, 5}},
        {"cr:5", {5, 10, 11, 14, 18, 20}},
        {"call_reference:162", {26}},
        {"\"call reference\":162", {26}},
        {"cr:16", {}},
        {"cause:16", {18}},
        {"cause:1", {}},
        {"cause:26", {14}},
        {"cause:\"16 normal call clearing\"", {18}},
        {"msg:setup", {5}},
        {"message:SETUP*", {5, 11}},
        {"calling:3012*", {5}},
        {"called:567", {5}},
        {"flag:1", {10, 11}},
        {"time:14:03", {20, 21, 26}},
        {"dir:send", {1, 6, 10, 11, 26}},
        {"type:rr", {21}},
        {"unknown:x", {}},
        // Negation and AND.
        {"!I", {1, 5, 6, 21}},
        {"tei:65 !RR", {6, 10, 18, 20, 26}},
        {"cr:5 cause:16", {18}},
        {"tei:66 release", {14}},
        {"!tei:65 !tei:127", {11, 14}},
        {"5 SETUP", {5}},
        {"21 SETUP", {}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<DisplayFilter> filter = DisplayFilter::Parse(c.filter, error);
        // Stops the test on a refused filter, since the optional is dereferenced below.
        ASSERT_TRUE(filter) << c.filter << ": " << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(Passed(*filter), c.frames) << c.filter;
        // The rows matched in one pass, and from the fourth on in parts on three threads.
        std::vector<bool> one;
        // The null pointer stands for problem kinds not known, and 0 is the first row to match.
        // The vector starts empty and receives one entry per row.
        MatchFrameRows(*filter, table, fields, nullptr, 0, one, {1, 1});
        std::vector<int> numbers;
        for (std::size_t row = 0; row < one.size(); ++row) {
            if (one[row]) numbers.push_back(table.Number(row));
        }
        EXPECT_EQ(numbers, c.frames) << c.filter;
        // Keeps the first three results and lets the next call add the other seven. It must start
        // at row 3, the length already there, and leave the earlier entries as they are.
        std::vector<bool> several(one.begin(), one.begin() + 3);
        MatchFrameRows(*filter, table, fields, nullptr, 3, several, {3, 1});
        // Elements of a vector<bool> can share a byte, so comparing the whole vector also covers
        // the places where one part meets the next.
        EXPECT_EQ(several, one) << c.filter;
    }
}

// A refused filter gives an empty optional and fills in the error, which quotes the offending
// piece as typed.
TEST(DisplayFilterParse, SaysWhatIsWrong) {
    // A space ends a term, so "cause: 16" has a field without a value, and in "tei:65 ! SETUP" the
    // '!' stands alone. Both are errors instead of being joined to what follows. Only "no:"
    // insists on a number or range; a bare x-y is an ordinary word.
    const struct Case {
        const char* filter;
        const char* error;
    } cases[] = {
        {"setup \"call", "A quote is not closed"},
        {"tei:\"65", "A quote is not closed"},
        {"!", "Nothing follows '!'"},
        {"tei:65 ! SETUP", "Nothing follows '!'"},
        {"tei:", "No value follows 'tei:'"},
        {"cause: 16", "No value follows 'cause:'"},
        {"no:x", "'x' is no frame number, nor a range such as 10-20"},
        {"no:10-", "'10-' is no frame number, nor a range such as 10-20"},
        {"\"\":5", "A field name is missing before ':'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DisplayFilter::Parse(c.filter, error)) << c.filter;
        EXPECT_EQ(error, c.error) << c.filter;
    }
}

TEST(DisplayFilterParse, TermsAreReadAsTyped) {
    std::string error;
    // Covers a field, a time, a word with a hyphen, a quoted name in capitals and a negated quoted
    // word: five terms, with the extra spaces adding none.
    const auto filter = DisplayFilter::Parse("  a:b  14:02 x-y \"A B\" !\"c d\"", error);
    ASSERT_TRUE(filter) << error;
    ASSERT_EQ(filter->Terms().size(), 5u);
    using Kind = DisplayFilter::Term::Kind;
    EXPECT_EQ(filter->Terms()[0].kind, Kind::kField);
    EXPECT_EQ(filter->Terms()[0].field, "a");
    // Text is held in capitals for comparing without regard to case. Whether a term is a name is
    // therefore decided by how it was typed, as the fourth term shows.
    EXPECT_EQ(filter->Terms()[0].text, "B");
    EXPECT_EQ(filter->Terms()[1].kind, Kind::kWord);  // a time is no field name
    EXPECT_EQ(filter->Terms()[1].text, "14:02");
    EXPECT_EQ(filter->Terms()[2].text, "X-Y");
    EXPECT_EQ(filter->Terms()[3].kind, Kind::kName);
    EXPECT_EQ(filter->Terms()[3].text, "A B");
    // The '!' comes before the quote and applies to the quoted text as a whole.
    EXPECT_TRUE(filter->Terms()[4].negated);
    EXPECT_EQ(filter->Terms()[4].text, "C D");
}

// The facts of all messages, causes and problems count for the call together, so one term may
// match by the first message and another by the last.
TEST(DisplayFilterCalls, ACallMatchesByItsOwnFacts) {
    Call call;
    call.tei = "65";
    call.callReference = "5";
    call.calling = "301234567";
    call.called = "567";
    // Side and repetition are left at their defaults, as no filter here asks about them.
    call.messages = {{5, "SETUP"}, {10, "ALERTING"}, {18, "DISCONNECT"}};
    call.cause = CallCause{"17 user busy", "public network serving the local user", "DISCONNECT",
                           18, Party::kNetwork};
    call.otherCauses = {{"16 normal call clearing", "", "RELEASE", 19, Party::kUser}};
    call.charge.text = "AOC-D 2.75 EUR";
    call.outcome = CallOutcome::kBusy;
    // The second text says "re-established" and not "link reset", so the filter for "link reset"
    // can match only by the kind, and the free word only by the text.
    call.problems = {{ProblemKind::kReject, "REJ from the user side (frame 12)", {12}},
                     {ProblemKind::kLinkReset, "link re-established while up (frame 6)", {6}}};
    call.firstTime = "22.12 14:02:42";
    call.lastTime = "22.12 14:03:51";
    // Made once the call is complete, so every filter sees all of its facts.
    const CallSubject subject(call);
    // "time:14:03" is met by the last time alone, as the first lies in 14:02. "tei:65 !SETUP"
    // fails because a negated term requires that no message of the call is a SETUP.
    const struct Case {
        const char* filter;
        bool matches;
    } cases[] = {
        {"tei:65", true},
        {"tei:66", false},
        {"cr:5", true},
        {"calling:301234567", true},
        {"called:5*", true},
        {"cause:17", true},
        {"cause:16", true},  // a cause besides the one that ended it
        {"cause:34", false},
        {"ALERTING", true},
        {"CONNECT", false},
        {"busy", true},
        {"normal", true},
        {"567", false},  // a number names a frame, not a call
        {"time:14:03", true},
        {"tei:65 !SETUP", false},
        {"charging:AOC-D*", true},
        {"outcome:busy", true},
        {"outcome:answered", false},
        {"!outcome:answered", true},
        {"problem:REJ", true},
        {"problem:\"link reset\"", true},
        {"problem:retransmission", false},
        {"problem:*", true},
        {"re-established", true},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto filter = DisplayFilter::Parse(c.filter, error);
        ASSERT_TRUE(filter) << c.filter;
        EXPECT_EQ(filter->Matches(subject), c.matches) << c.filter;
    }
    // A call without problems: even "problem:*" needs at least one to match, though '*' accepts
    // any value.
    Call quiet;
    quiet.outcome = CallOutcome::kAnswered;
    std::string error;
    // The results are dereferenced unchecked; both filters have already parsed in the table above.
    EXPECT_FALSE(DisplayFilter::Parse("problem:*", error)->Matches(CallSubject(quiet)));
    EXPECT_TRUE(DisplayFilter::Parse("outcome:answered", error)->Matches(CallSubject(quiet)));
}

// An interface has no call of its own, so message, call reference and cause are looked up in its
// events.
TEST(DisplayFilterCalls, AnInterfaceMatchesByItsEventsAndProblems) {
    InterfaceReport report;
    report.events = {{3, "RESTART", "0", "0", Party::kNetwork, ""},
                     {9, "STATUS", "0", "dummy", Party::kUser, "30 response to STATUS ENQUIRY"}};
    report.problems = {{ProblemKind::kTeiDenied, "TEI denied (frame 4)", {4}}};
    const InterfaceSubject subject(report);
    // "cause:30" matches the number that begins the cause of the second event. The bare 3 fails
    // although the first event is in frame 3.
    const struct Case {
        const char* filter;
        bool matches;
    } cases[] = {
        {"RESTART", true},      {"SETUP", false},    {"cr:dummy", true},
        {"cause:30", true},     {"cause:16", false}, {"problem:\"TEI denied\"", true},
        {"problem:REJ", false}, {"problem:*", true}, {"denied", true},
        {"3", false},  // a number names a frame
    };
    for (const Case& c : cases) {
        std::string error;
        const auto filter = DisplayFilter::Parse(c.filter, error);
        ASSERT_TRUE(filter) << c.filter;
        EXPECT_EQ(filter->Matches(subject), c.matches) << c.filter;
    }
}

// A frame knows the kinds of the problems that name it, once they are known.
TEST_F(DisplayFilterTest, FramesByTheProblemsThatNameThem) {
    // Indexed by frame number, whereas the filter works by row; RowProblemKinds translates from
    // one to the other.
    std::vector<ProblemKindSet> byFrame(30);
    byFrame[10] = KindBit(ProblemKind::kRetransmission) | KindBit(ProblemKind::kNotEnded);
    byFrame[21] = KindBit(ProblemKind::kReject);
    byFrame[2] = KindBit(ProblemKind::kReject);  // no frame of the table
    const std::vector<ProblemKindSet> problems = RowProblemKinds(table, byFrame);
    ASSERT_EQ(problems.size(), table.Size());
    // Row 3 is frame 10 and row 8 is frame 21. The entry for frame 2 has no row and drops out.
    EXPECT_EQ(problems[3], byFrame[10]);
    EXPECT_EQ(problems[8], byFrame[21]);
    // Ten rows less the two with problems. The check after it uses kinds for frames 0 to 11 only,
    // and row 9 is frame 26, so it gets 0 although each known entry is 1.
    EXPECT_EQ(std::count(problems.begin(), problems.end(), 0), 8);
    // Numbers beyond those known: no problem.
    EXPECT_EQ(RowProblemKinds(table, std::vector<ProblemKindSet>(12, 1))[9], 0);
    const struct Case {
        const char* filter;
        std::vector<int> frames;
    } cases[] = {
        {"problem:*", {10, 21}},
        {"problem:REJ", {21}},
        {"problem:\"not ended\"", {10}},
        {"!problem:* tei:65", {6, 18, 20, 26}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto filter = DisplayFilter::Parse(c.filter, error);
        ASSERT_TRUE(filter) << c.filter;
        std::vector<bool> matches;
        // Passing the kinds is what lets "problem:" terms match. "!problem:* tei:65" starts from
        // 6, 10, 18, 20, 21 and 26 and loses 10 and 21.
        MatchFrameRows(*filter, table, fields, &problems, 0, matches);
        std::vector<int> passed;
        for (std::size_t row = 0; row < matches.size(); ++row) {
            if (matches[row]) passed.push_back(table.Number(row));
        }
        EXPECT_EQ(passed, c.frames) << c.filter;
        // Without the problems known, no frame has one.
        if (c.filter[0] == 'p') {
            // Reached only by filters that begin with the field itself. The negated one is left
            // out because without known problems it would pass every frame with TEI 65.
            EXPECT_EQ(Passed(*filter), std::vector<int>{}) << c.filter;
        }
    }
}

}  // namespace
}  // namespace linkscribe
