/*
 * Builds small frame lists and calls by hand and checks the flow that BuildCallFlow makes of them:
 * the title, one arrow for a message, the side it comes from, its values and its marks. Tables
 * turns the short Frame entries into the frame table and the field table that BuildCallFlow reads
 * next to the call. The call names its messages by frame number, and the tables supply the time,
 * side and values for that number.
 */
#include "calls/call_flow.h"

#include <gtest/gtest.h>

namespace linkscribe {
namespace {

struct Frame {
    std::int32_t number;
    const char* direction;
    // The direction as the scripts tell it; an empty string means that they told none, and then no
    // command field is made.
    const char* side;
    std::vector<std::pair<std::string, std::string>> fields;
};

struct Tables {
    explicit Tables(const std::vector<Frame>& frames) {
        for (const Frame& f : frames) {
            FrameSummary summary;
            summary.Fields = f.fields;
            if (*f.side) {
                // The side goes in front of the test's own fields, as two fields: the kind of
                // frame and its direction.
                summary.Fields.insert(summary.Fields.begin(),
                                      {{"frame", "command"}, {"command", f.side}});
            }
            FrameRecord record;
            record.number = f.number;
            record.headerOffset = static_cast<std::uint64_t>(f.number) * 10;
            // Two times are enough to tell early from late: frames below 14 get the first, so of
            // the frames in the first test only 18 gets the second.
            record.timeText = f.number < 14 ? "22.12 14:02:42" : "22.12 14:03:51";
            record.directionWord = f.direction;
            record.summary = &summary;
            // Both tables get one entry for each frame in the same order, so that an entry of one
            // belongs to the same entry of the other. An append left out would give messages the
            // values of a neighbouring frame.
            table.Append(record);
            fields.Append(summary);
        }
    }
    FrameTable table;
    FrameFieldTable fields;
};

TEST(CallFlow, OneArrowAMessageWithItsSideTimeAndValues) {
    const Tables tables({
        {5,
         "receive",
         "network->user",
         {{"message", "SETUP"}, {"calling", "301234567"}, {"called", "567"}}},
        {6, "send", "user->network", {}},  // SABME: no message of the call
        {10, "send", "user->network", {{"message", "ALERTING"}}},
        {12, "send", "user->network", {{"message", "CONNECT"}, {"connected", "4711"}}},
        {18,
         "receive",
         "network->user",
         {{"message", "DISCONNECT"},
          {"cause", "16 normal call clearing"},
          {"charging", "total"},
          {"charging units", "3"},
          {"charging currency", "EUR"}}},
    });
    // Filled by hand rather than by CallOverview, so a failure here points to the flow and not to
    // the recognition of calls.
    Call call;
    call.number = 2;
    call.interface = {1, 2};
    call.tei = "65";
    call.callReference = "5";
    call.originator = Party::kNetwork;
    call.ended = true;
    call.messages = {{5, "SETUP"},
                     {10, "ALERTING"},
                     {12, "CONNECT"},
                     {18, "DISCONNECT"},
                     {99, "RELEASE"}};  // 99: not in the list
    // The title names the interface only when the last argument asks for it; the call has one in
    // both checks.
    const CallFlow flow = BuildCallFlow(call, tables.table, tables.fields);
    EXPECT_EQ(flow.title, "Call 2  TEI 65  CR 5 (network side)");
    EXPECT_EQ(BuildCallFlow(call, tables.table, tables.fields, true).title,
              "Call 2  card 1 port 2  TEI 65  CR 5 (network side)");
    EXPECT_TRUE(flow.sidesKnown);
    // Five messages go in and four come out: frame 99 is in neither table, so its RELEASE is
    // dropped.
    ASSERT_EQ(flow.messages.size(), 4u);
    const struct Expected {
        std::int32_t frame;
        FlowSide from;
        const char* name;
        const char* values;
        const char* time;
    } expected[] = {
        {5, FlowSide::kNetwork, "SETUP", "from 301234567  to 567", "22.12 14:02:42"},
        {10, FlowSide::kUser, "ALERTING", "", "22.12 14:02:42"},
        {12, FlowSide::kUser, "CONNECT", "connected 4711", "22.12 14:02:42"},
        {18, FlowSide::kNetwork, "DISCONNECT",
         "cause 16 normal call clearing  charging total 3 units EUR", "22.12 14:03:51"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const CallFlowMessage& m = flow.messages[i];
        EXPECT_EQ(m.frame, expected[i].frame);
        EXPECT_EQ(m.from, expected[i].from) << i;
        EXPECT_EQ(m.name, expected[i].name);
        // Values are joined by two spaces, each behind its own label; a message without values,
        // such as ALERTING, has an empty text.
        EXPECT_EQ(m.values, expected[i].values);
        EXPECT_EQ(m.time, expected[i].time);
        EXPECT_FALSE(m.problem);
    }
}

// Without the scripts' sides the lanes are the trace's: send from the near end.
TEST(CallFlow, SidesOfTheTraceWhereTheScriptsToldNone) {
    // One frame without a side is enough to make the sides of the flow unknown, though the second
    // frame has one.
    const Tables tables({{1, "send", "", {{"message", "SETUP"}}},
                         {2, "receive", "network->user", {{"message", "CALL PROCEEDING"}}}});
    Call call;
    call.number = 1;
    call.callReference = "1";
    call.messages = {{1, "SETUP"}, {2, "CALL PROCEEDING"}};
    const CallFlow flow = BuildCallFlow(call, tables.table, tables.fields);
    // The TEI and the side are left out of the title because the call has neither, and an open
    // call is marked as not ended.
    EXPECT_EQ(flow.title, "Call 1  CR 1  not ended");
    EXPECT_FALSE(flow.sidesKnown);
    ASSERT_EQ(flow.messages.size(), 2u);
    // The sent frame counts as the user's and the received one as the network's.
    EXPECT_EQ(flow.messages[0].from, FlowSide::kUser);
    EXPECT_EQ(flow.messages[1].from, FlowSide::kNetwork);
}

// A problem marks the messages whose frames it names; one that names none of them (a link
// reset's SABME) the message before it, or the first one when it came before them all.
TEST(CallFlow, ProblemsMarkTheirMessages) {
    // Frames 3 and 6 are in the tables but carry no message, so problems can name them although
    // they have no arrow.
    const Tables tables({
        {3, "send", "user->network", {}},
        {5, "receive", "network->user", {{"message", "SETUP"}}},
        {6, "send", "user->network", {}},
        {10, "send", "user->network", {{"message", "CONNECT"}}},
        {12, "send", "user->network", {{"message", "CONNECT"}}},
        {18, "receive", "network->user", {{"message", "DISCONNECT"}}},
    });
    Call call;
    call.messages = {
        {5, "SETUP"}, {10, "CONNECT"}, {12, "CONNECT", Party::kUser, true}, {18, "DISCONNECT"}};
    // Frame 6 lies between the messages 5 and 10, so its problem goes to 5; frame 3 comes before
    // them all and goes to 5 as well; frame 40 goes to 18, the last. A problem that names 10 and
    // 12 marks both, and two problems on 18 are joined by a line break in their order.
    const struct Case {
        const char* what;
        std::vector<Problem> problems;
        std::vector<std::string> texts;  // of each message; empty: no mark
    } cases[] = {
        {"none", {}, {"", "", "", ""}},
        {"a repeated frame",
         {{ProblemKind::kRetransmission, "CONNECT sent again (frames 10, 12)", {10, 12}}},
         {"", "CONNECT sent again (frames 10, 12)", "CONNECT sent again (frames 10, 12)", ""}},
        {"two on one message",
         {{ProblemKind::kAbnormalClearing, "abnormal clearing", {18}},
          {ProblemKind::kNotEnded, "not ended", {18}}},
         {"", "", "", "abnormal clearing\nnot ended"}},
        {"a link reset between messages",
         {{ProblemKind::kLinkReset, "link re-established (frame 6)", {6}}},
         {"link re-established (frame 6)", "", "", ""}},
        {"before the first message",
         {{ProblemKind::kLinkReset, "link re-established (frame 3)", {3}}},
         {"link re-established (frame 3)", "", "", ""}},
        {"after the last message",
         {{ProblemKind::kTeiRemoved, "TEI removed (frame 40)", {40}}},
         {"", "", "", "TEI removed (frame 40)"}},
    };
    for (const Case& c : cases) {
        // Only the problems change between the cases; the messages and tables stay the same, so a
        // mark can come from nothing else.
        call.problems = c.problems;
        const CallFlow flow = BuildCallFlow(call, tables.table, tables.fields);
        ASSERT_EQ(flow.messages.size(), c.texts.size()) << c.what;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            // The mark and its text have to agree: a message without a text must not be marked.
            EXPECT_EQ(flow.messages[i].problem, !c.texts[i].empty()) << c.what << " " << i;
            EXPECT_EQ(flow.messages[i].problemText, c.texts[i]) << c.what << " " << i;
        }
    }
}

}  // namespace
}  // namespace linkscribe
