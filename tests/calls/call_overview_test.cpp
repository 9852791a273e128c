/*
 * Checks how decoded frames are gathered into calls and how the calls are written as text. Each
 * test describes its frames as summary fields, feeds them in order through a CallOverview and
 * looks at the calls that come out. TEI, call reference and the side that chose the reference
 * decide which call a frame joins; that side follows from the flag together with the direction.
 * The writer is tested on calls filled in by hand, independently of the gathering.
 */
#include "calls/call_overview.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/string_sink.h"

namespace linkscribe {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Frames as the shipped scripts' summary fields describe them.
struct Frame {
    const char* time;
    const char* direction;
    Fields fields;
};

// A call control message on a TEI; "side" makes the frame a command of that side.
Fields Message(const char* tei, const char* reference, const char* flag, const char* message,
               const char* side, Fields more = {}) {
    // The extra fields go behind the fixed ones. An empty side leaves the command field empty, so
    // the overview has to fall back on the frame's direction word.
    Fields fields = {{"tei", tei},   {"frame", "command"},          {"command", side},
                     {"flag", flag}, {"call reference", reference}, {"message", message}};
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// The sender stands before the arrow. With flag 0 the sender chose the reference, with flag 1 the
// receiver did: flag 0 with kUser and flag 1 with kNetwork belong to the same call.
constexpr const char* kUser = "user->network";
constexpr const char* kNetwork = "network->user";

// Feeds the frames to a new overview and returns its calls.
std::vector<Call> CallsOf(const std::vector<Frame>& frames) {
    CallOverview overview;
    // Sized once before the loop, so the pointers stored in the records stay valid while the
    // overview is in use.
    std::vector<FrameSummary> summaries(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        summaries[i].Fields = frames[i].fields;
        FrameRecord record;
        // Numbers count from 1, so the expected frame lists refer to positions in the test's list
        // plus one.
        record.number = static_cast<std::int32_t>(i + 1);
        record.timeText = frames[i].time;
        record.directionWord = frames[i].direction;
        record.summary = &summaries[i];
        overview.FrameDecoded(record);
    }
    return overview.Calls();
}

std::vector<std::string> MessagesOf(const Call& call) {
    return call.messages;
}

// Follows one call through messages from both sides. The numbers, cause and charging come from
// different frames and end up in the same call.
TEST(CallOverview, ACallFromSetupToReleaseComplete) {
    const std::vector<Call> calls = CallsOf({
        {"t1", "send",
         Message("64", "1", "0", "SETUP", kUser, {{"calling", "4711"}, {"called", "030"}})},
        {"t2", "receive", {{"tei", "64"}, {"frame", "response"}}},  // no call control message
        {"t3", "receive", Message("64", "1", "1", "CALL PROCEEDING", kNetwork)},
        {"t3", "receive", Message("64", "1", "1", "CONNECT", kNetwork, {{"connected", "4832"}})},
        {"t4", "receive",
         Message("64", "1", "1", "FACILITY", kNetwork,
                 {{"charging", "AOC-D"}, {"charging units", "3"}})},
        {"t5", "receive",
         Message("64", "1", "1", "DISCONNECT", kNetwork, {{"cause", "16 normal call clearing"}})},
        {"t6", "send", Message("64", "1", "0", "RELEASE COMPLETE", kUser)},
    });
    ASSERT_EQ(calls.size(), 1u);
    const Call& call = calls[0];
    EXPECT_EQ(call.tei, "64");
    EXPECT_EQ(call.callReference, "1");
    // The SETUP has flag 0 and is sent by the user, so the user side chose the reference.
    EXPECT_EQ(call.originator, "user");
    EXPECT_EQ(call.firstTime, "t1");
    EXPECT_EQ(call.lastTime, "t6");
    EXPECT_EQ(call.calling, "4711");
    EXPECT_EQ(call.called, "030");
    EXPECT_EQ(call.connected, "4832");
    // Frame 2 has no message field. It belongs to no call, but it still uses up its number.
    EXPECT_EQ(call.frames, (std::vector<std::int32_t>{1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(MessagesOf(call),
              (std::vector<std::string>{"SETUP", "CALL PROCEEDING", "CONNECT", "FACILITY",
                                        "DISCONNECT", "RELEASE COMPLETE"}));
    EXPECT_EQ(call.cause, "16 normal call clearing");
    // Joined from two fields of the FACILITY frame, "AOC-D" and "3".
    EXPECT_EQ(call.charging, "AOC-D 3 units");
    EXPECT_TRUE(call.ended);
}

// Six frames give five calls: 1, 2, 3 with 4, 5, and 6. Only the RELEASE COMPLETE joins a call
// that is already open.
TEST(CallOverview, CallsBeginAndEndByReference) {
    const std::vector<Call> calls = CallsOf({
        // The same reference chosen by each side: two calls.
        {"", "send", Message("64", "5", "0", "SETUP", kUser)},
        {"", "receive", Message("64", "5", "0", "SETUP", kNetwork)},
        // A SETUP reusing an open reference begins a new call.
        {"", "send", Message("64", "5", "0", "SETUP", kUser)},
        // After RELEASE COMPLETE the next frame of the reference begins one.
        {"", "send", Message("64", "5", "0", "RELEASE COMPLETE", kUser)},
        {"", "send", Message("64", "5", "0", "STATUS", kUser)},
        // Another TEI, another call; a frame without its side is told by the trace's word.
        {"", "receive", Message("65", "5", "1", "INFORMATION", "")},
    });
    ASSERT_EQ(calls.size(), 5u);
    // The later SETUP with the same key did not join this call, although no RELEASE COMPLETE had
    // closed it.
    EXPECT_EQ(MessagesOf(calls[0]), (std::vector<std::string>{"SETUP"}));
    // Same TEI, reference and flag as the first call, but sent by the network, which keeps the two
    // apart.
    EXPECT_EQ(calls[1].originator, "network");
    EXPECT_EQ(MessagesOf(calls[2]), (std::vector<std::string>{"SETUP", "RELEASE COMPLETE"}));
    EXPECT_TRUE(calls[2].ended);
    // The STATUS after the release opened this call, and nothing in the list ends it.
    EXPECT_FALSE(calls[3].ended);
    EXPECT_EQ(MessagesOf(calls[3]), (std::vector<std::string>{"STATUS"}));
    EXPECT_EQ(calls[4].tei, "65");
    EXPECT_EQ(calls[4].originator, "send");  // flag 1, received: chosen by the sending side
}

// A SETUP to TEI 127 reaches several terminals, and each one that answers gets a call of its own
// beginning with that SETUP. The RELEASE from the network (flag 0) joins the ALERTING from TEI 66
// (flag 1), since both point to a reference chosen by the network.
TEST(CallOverview, BroadcastSetupAnsweredOnTheTerminalsOwnTeis) {
    const std::vector<Call> calls = CallsOf({
        {"t1", "receive", Message("127", "5", "0", "SETUP", kNetwork, {{"called", "567"}})},
        {"t2", "send", Message("65", "5", "1", "ALERTING", kUser)},
        {"t3", "send", Message("66", "5", "1", "ALERTING", kUser)},
        {"t4", "receive", Message("66", "5", "0", "RELEASE", kNetwork)},
    });
    std::vector<const Call*> shown;
    // The broadcast call itself stays in the list, marked as answered. Skipping it leaves one call
    // per terminal.
    for (const Call& call : calls)
        if (!call.answered) shown.push_back(&call);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->tei, "65");
    // Time and called number come from the broadcast SETUP, as the ALERTING at t2 carries no
    // number.
    EXPECT_EQ(shown[0]->firstTime, "t1");
    EXPECT_EQ(shown[0]->called, "567");
    EXPECT_EQ(MessagesOf(*shown[0]), (std::vector<std::string>{"SETUP", "ALERTING"}));
    EXPECT_EQ(shown[1]->tei, "66");
    // Frame 1 is the shared SETUP, 3 and 4 are this terminal's own; frame 2 went to the call on
    // TEI 65.
    EXPECT_EQ(shown[1]->frames, (std::vector<std::int32_t>{1, 3, 4}));
}

TEST(CallOverview, OverlapSendingAddsTheDigitsOfInformation) {
    const std::vector<Call> calls = CallsOf({
        {"", "send", Message("70", "3", "0", "SETUP", kUser)},
        {"", "send", Message("70", "3", "0", "INFORMATION", kUser, {{"called", "0"}})},
        {"", "send", Message("70", "3", "0", "INFORMATION", kUser, {{"called", "99"}})},
        {"", "receive", Message("70", "3", "1", "CONNECT", kNetwork, {{"called", "1"}})},
    });
    ASSERT_EQ(calls.size(), 1u);
    // "0" and "99" are appended in order to the empty number of the SETUP. The "1" in the CONNECT
    // is not added, because it is not an INFORMATION message.
    EXPECT_EQ(calls[0].called, "099");
}

// Uses one call with its fields filled in and one with most left empty, to show which parts of a
// block disappear.
TEST(CallOverview, WrittenAsTextACallABlock) {
    Call ended;
    ended.tei = "64";
    ended.callReference = "1";
    ended.originator = "user";
    ended.firstTime = "09:14:03";
    ended.lastTime = "09:14:52";
    ended.calling = "4711";
    ended.called = "030";
    ended.connected = "4832";
    // Frames and messages are paired by index in the output, so both lists need the same length: 5
    // goes with SETUP, 14 with RELEASE COMPLETE.
    ended.frames = {5, 14};
    ended.messages = {"SETUP", "RELEASE COMPLETE"};
    ended.cause = "16 normal call clearing";
    ended.charging = "AOC-E 4 units";
    ended.ended = true;
    Call open;
    open.callReference = "9";
    // Not a named side, so it is written as it stands, without the words "chosen by the" and
    // "side".
    open.originator = "flag 1";
    open.frames = {19};
    open.messages = {"STATUS"};
    Call answered = open;
    // An answered call is left out and takes no number: it is second of three here, yet the open
    // call after it is written as "call 2".
    answered.answered = true;
    test::StringSink sink;
    TextFileWriter output(sink);
    WriteCallOverview({ended, answered, open}, output);
    output.Close();
    // The second block has no TEI and no lines for time, numbers, cause or charging, since those
    // fields are empty. A blank line closes each block, the last one too.
    EXPECT_EQ(sink.bytes,
              "call 1  TEI 64  CR 1  chosen by the user side\r\n"
              "  time 09:14:03 to 09:14:52\r\n"
              "  calling 4711\r\n"
              "  called 030\r\n"
              "  connected 4832\r\n"
              "  messages SETUP (5), RELEASE COMPLETE (14)\r\n"
              "  cause 16 normal call clearing\r\n"
              "  charging AOC-E 4 units\r\n"
              "\r\n"
              "call 2  CR 9  flag 1  (not ended)\r\n"
              "  messages STATUS (19)\r\n"
              "\r\n");
}

}  // namespace
}  // namespace linkscribe
