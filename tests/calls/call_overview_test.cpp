/*
 * Runs short made-up traces through CallOverview and checks the calls and interface reports that
 * come out. Overview from the fixture takes a list of frames and returns what was collected, and
 * Describe turns a call into one line that can be compared as text. The tests cover how messages
 * are assigned to calls, then numbers, causes, outcomes, timings and charges, and at last the
 * events that belong to an interface. The final test uses CallOverview directly, to see that ended
 * calls are handed on while frames still arrive.
 */
#include "calls/call_overview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/overview_fixture.h"

namespace linkscribe {
namespace {

using test::Collected;
using test::Fields;
using test::Frame;
using test::kNetwork;
using test::kUser;
using test::Message;
using test::Overview;

// A call in one line: interface, TEI, reference, who chose it, messages with their frames,
// the outcome.
std::string Describe(const Call& call) {
    // Where nobody is known to have chosen the reference, the line gives the call's flag instead
    // of a side.
    std::string text =
        "c" + std::to_string(call.interface.card) + "p" + std::to_string(call.interface.port) +
        " TEI " + call.tei + " CR " + call.callReference + " " +
        (call.originator == Party::kUnknown ? std::string("flag ") + call.flag
                                            : std::string(PartyName(call.originator))) +
        ":";
    for (const CallMessage& message : call.messages) {
        text += " " + message.message + " " + std::to_string(message.frame) +
                (message.repeated ? " again" : "") + ",";
    }
    // Turns the comma behind the last message into the semicolon before the outcome. Without
    // messages it replaces the colon, so the text is not empty here.
    text.back() = ';';
    text += " " + std::string(OutcomeName(call.outcome));
    // Outcome and end are separate facts: an open call may read "answered (not ended)", and one
    // without an outcome reads "not ended (not ended)".
    if (!call.ended) text += " (not ended)";
    return text;
}

std::vector<std::string> Described(const std::vector<Call>& calls) {
    std::vector<std::string> lines;
    for (const Call& call : calls) lines.push_back(Describe(call));
    return lines;
}

// Leaves the time empty, as these tests look at the interface and the messages. The direction word
// matters only where the message names no side.
Frame On(int card, int port, Fields fields, const char* direction = "") {
    return {"", direction, std::move(fields), card, port};
}

// Traces of the kinds met in the field, and the calls an engineer reads in them (in the
// order they are written: as each one ends, the calls still open at the end behind them).
TEST(CallOverview, CallsOfMultiCallTraces) {
    const Fields cause16 = {{"cause", "16 normal call clearing"}};
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        // One line for each call in the order they are handed on, with frames counted from 1 by
        // their place in the list above. An empty list says that the trace has no call.
        std::vector<std::string> calls;
    };
    // The interface, the TEI, the reference and the side that chose it together tell calls apart.
    // Flag 0 comes from the side that chose the reference and 1 from the other: with reference 5
    // chosen by both, ALERTING from the user with flag 1 belongs to the network's call. A
    // broadcast SETUP is copied into the call of each terminal that answers, so frame 1 appears
    // under TEI 65 and 66, and the call on 66 stands first because it ends at frame 6.
    const Case cases[] = {
        {"two ports, each with TEI 0 and call reference 0x41",
         {On(1, 1, Message("0", "65", "0", "SETUP", kNetwork)),
          On(1, 2, Message("0", "65", "0", "SETUP", kNetwork)),
          On(1, 2, Message("0", "65", "1", "CONNECT", kUser)),
          On(1, 1, Message("0", "65", "1", "DISCONNECT", kUser, cause16)),
          On(1, 1, Message("0", "65", "0", "RELEASE", kNetwork)),
          On(1, 1, Message("0", "65", "1", "RELEASE COMPLETE", kUser)),
          On(1, 2, Message("0", "65", "1", "DISCONNECT", kUser, cause16)),
          On(1, 2, Message("0", "65", "0", "RELEASE", kNetwork)),
          On(1, 2, Message("0", "65", "1", "RELEASE COMPLETE", kUser))},
         {"c1p1 TEI 0 CR 65 network: SETUP 1, DISCONNECT 4, RELEASE 5, RELEASE COMPLETE 6; "
          "rejected",
          "c1p2 TEI 0 CR 65 network: SETUP 2, CONNECT 3, DISCONNECT 7, RELEASE 8, RELEASE "
          "COMPLETE 9; answered"}},
        {"interleaved TEIs with the same reference",
         {On(1, 1, Message("64", "1", "0", "SETUP", kUser)),
          On(1, 1, Message("65", "1", "0", "SETUP", kUser)),
          On(1, 1, Message("65", "1", "1", "CALL PROCEEDING", kNetwork)),
          On(1, 1,
             Message("64", "1", "1", "RELEASE COMPLETE", kNetwork, {{"cause", "17 user busy"}})),
          On(1, 1, Message("65", "1", "1", "CONNECT", kNetwork))},
         {"c1p1 TEI 64 CR 1 user: SETUP 1, RELEASE COMPLETE 4; busy",
          "c1p1 TEI 65 CR 1 user: SETUP 2, CALL PROCEEDING 3, CONNECT 5; answered (not ended)"}},
        {"both sides choose the same reference value",
         {On(1, 1, Message("64", "5", "0", "SETUP", kUser)),
          On(1, 1, Message("64", "5", "0", "SETUP", kNetwork)),
          On(1, 1, Message("64", "5", "1", "ALERTING", kUser)),    // to the network's call
          On(1, 1, Message("64", "5", "1", "CONNECT", kNetwork)),  // to the user's call
          On(1, 1, Message("64", "5", "0", "RELEASE COMPLETE", kUser, cause16))},
         {"c1p1 TEI 64 CR 5 user: SETUP 1, CONNECT 4, RELEASE COMPLETE 5; answered",
          "c1p1 TEI 64 CR 5 network: SETUP 2, ALERTING 3; not ended (not ended)"}},
        {"a broadcast SETUP answered by two terminals",
         {On(1, 1, Message("127", "5", "0", "SETUP", kNetwork)),
          On(1, 1, Message("65", "5", "1", "ALERTING", kUser)),
          On(1, 1, Message("66", "5", "1", "ALERTING", kUser)),
          On(1, 1, Message("65", "5", "1", "CONNECT", kUser)),
          On(1, 1,
             Message("66", "5", "0", "RELEASE", kNetwork,
                     {{"cause", "26 non-selected user clearing"}})),
          On(1, 1, Message("66", "5", "1", "RELEASE COMPLETE", kUser)),
          On(1, 1, Message("65", "5", "0", "DISCONNECT", kNetwork, cause16)),
          On(1, 1, Message("65", "5", "1", "RELEASE", kUser)),
          On(1, 1, Message("65", "5", "0", "RELEASE COMPLETE", kNetwork))},
         {"c1p1 TEI 66 CR 5 network: SETUP 1, ALERTING 3, RELEASE 5, RELEASE COMPLETE 6; "
          "answered elsewhere",
          "c1p1 TEI 65 CR 5 network: SETUP 1, ALERTING 2, CONNECT 4, DISCONNECT 7, RELEASE 8, "
          "RELEASE COMPLETE 9; answered"}},
        {"a broadcast SETUP nobody answers",
         {On(1, 1, Message("127", "7", "0", "SETUP", kNetwork))},
         {"c1p1 TEI 127 CR 7 network: SETUP 1; not ended (not ended)"}},
        {"a reference reused after RELEASE COMPLETE, and by a SETUP while open",
         {On(1, 1, Message("64", "3", "0", "SETUP", kUser)),
          On(1, 1,
             Message("64", "3", "1", "RELEASE COMPLETE", kNetwork,
                     {{"cause", "34 no circuit/channel available"}})),
          On(1, 1, Message("64", "3", "0", "SETUP", kUser)),
          On(1, 1, Message("64", "3", "1", "CALL PROCEEDING", kNetwork)),
          On(1, 1, Message("64", "3", "0", "SETUP", kUser))},
         {"c1p1 TEI 64 CR 3 user: SETUP 1, RELEASE COMPLETE 2; rejected",
          "c1p1 TEI 64 CR 3 user: SETUP 3, CALL PROCEEDING 4; not ended (not ended)",
          "c1p1 TEI 64 CR 3 user: SETUP 5; not ended (not ended)"}},
        {"a SETUP sent again without an answer is the same call",
         {On(1, 1, Message("64", "9", "0", "SETUP", kUser)),
          On(1, 1, Message("64", "9", "0", "SETUP", kUser)),
          On(1, 1, Message("64", "9", "1", "RELEASE COMPLETE", kNetwork))},
         {"c1p1 TEI 64 CR 9 user: SETUP 1, SETUP 2 again, RELEASE COMPLETE 3; rejected"}},
        {"a trace that begins in the middle of a call; sides from the direction words",
         {On(1, 1, Message("64", "2", "1", "DISCONNECT", "", cause16), "receive"),
          On(1, 1, Message("64", "2", "0", "RELEASE", "", {}), "send"),
          On(1, 1, Message("64", "2", "1", "RELEASE COMPLETE", "", {}), "receive")},
         {"c1p1 TEI 64 CR 2 send: DISCONNECT 1, RELEASE 2, RELEASE COMPLETE 3; cleared"}},
        {"no call on the global and the dummy call reference",
         {On(1, 1, Message("0", "0", "0", "RESTART", kNetwork)),
          On(1, 1, Message("0", "0", "1", "RESTART ACKNOWLEDGE", kUser)),
          On(1, 1, Message("64", "dummy", "", "FACILITY", kNetwork))},
         {}},
        {"messages after RELEASE COMPLETE are no call",
         {On(1, 1, Message("64", "4", "0", "SETUP", kUser)),
          On(1, 1, Message("64", "4", "1", "RELEASE COMPLETE", kNetwork)),
          On(1, 1, Message("64", "4", "1", "STATUS", kNetwork))},
         {"c1p1 TEI 64 CR 4 user: SETUP 1, RELEASE COMPLETE 2; rejected"}},
    };
    for (const Case& c : cases) {
        const Collected found = Overview(c.frames);
        // Compared as a whole list, so an additional call or a different order fails like a wrong
        // message does.
        EXPECT_EQ(Described(found.calls), c.calls) << c.name;
    }
}

TEST(CallOverview, NumbersDigitsAndConnectedNumber) {
    // The digits of the caller are joined in the order they arrive: 0 from SETUP, then 30 and 1234
    // make 0301234. The 9 comes from the network and is left out.
    const Collected found = Overview({
        {"", "", Message("70", "3", "0", "SETUP", kUser, {{"calling", "4711"}, {"called", "0"}})},
        {"", "", Message("70", "3", "1", "SETUP ACKNOWLEDGE", kNetwork)},
        {"", "", Message("70", "3", "0", "INFORMATION", kUser, {{"called", "30"}})},
        {"", "", Message("70", "3", "0", "INFORMATION", kUser, {{"called", "1234"}})},
        // Digits the other side names are not the caller's.
        {"", "", Message("70", "3", "1", "INFORMATION", kNetwork, {{"called", "9"}})},
        {"", "", Message("70", "3", "1", "CONNECT", kNetwork, {{"connected", "0301234"}})},
    });
    ASSERT_EQ(found.calls.size(), 1u);
    EXPECT_EQ(found.calls[0].calling, "4711");
    EXPECT_EQ(found.calls[0].called, "0301234");
    // Taken from CONNECT, not from the digits dialled; the two are equal here because the call
    // reached the number that was called.
    EXPECT_EQ(found.calls[0].connected, "0301234");
}

// The call failed with the network's cause 1 in DISCONNECT; the user's RELEASE with cause
// 16 came later.
TEST(CallOverview, TheCauseIsTheFirstClearingMessagesWithItsSideAndLocation) {
    // Three messages have a cause: frame 2 is PROGRESS, which does not clear the call, frame 3 is
    // the first clearing message and frame 4 the second. So the cause is that of frame 3, neither
    // the first nor the last in the trace.
    const Collected found = Overview({
        {"", "", Message("70", "3", "0", "SETUP", kUser)},
        {"", "",
         Message("70", "3", "1", "PROGRESS", kNetwork, {{"cause", "31 normal, unspecified"}})},
        {"", "",
         Message("70", "3", "1", "DISCONNECT", kNetwork,
                 {{"cause", "1 unallocated (unassigned) number"},
                  {"cause location", "public network serving the local user"}})},
        {"", "",
         Message("70", "3", "0", "RELEASE", kUser,
                 {{"cause", "16 normal call clearing"}, {"cause location", "user"}})},
        {"", "", Message("70", "3", "1", "RELEASE COMPLETE", kNetwork)},
    });
    ASSERT_EQ(found.calls.size(), 1u);
    const Call& call = found.calls[0];
    // Stops the test when there is no cause, since the next check reads through it.
    ASSERT_TRUE(call.cause);
    EXPECT_EQ(*call.cause, (CallCause{"1 unallocated (unassigned) number",
                                      "public network serving the local user", "DISCONNECT", 3,
                                      Party::kNetwork}));
    // The causes not chosen are kept in frame order, each with its message and side. One without a
    // location has an empty text there.
    EXPECT_EQ(
        call.otherCauses,
        (std::vector<CallCause>{{"31 normal, unspecified", "", "PROGRESS", 2, Party::kNetwork},
                                {"16 normal call clearing", "user", "RELEASE", 4, Party::kUser}}));
    // The call was not connected, and the outcome follows the network's cause 1 and not the later
    // cause 16.
    EXPECT_EQ(call.outcome, CallOutcome::kRejected);
    EXPECT_TRUE(call.problems.empty());  // causes 1, 16 and 31 are of the normal class
}

TEST(CallOverview, Outcomes) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        CallOutcome outcome;
    };
    // A CONNECT decides first: the answered call stays answered although its DISCONNECT says cause
    // 17. Without one the cause and the side count: 17 is busy, 26 answered elsewhere, 21 from the
    // called side rejected, and 16 from the side that sent the SETUP abandoned. A call without a
    // clearing message is not ended.
    const Case cases[] = {
        {"answered",
         {{"", "", Message("64", "1", "0", "SETUP", kUser)},
          {"", "", Message("64", "1", "1", "CONNECT", kNetwork)},
          {"", "", Message("64", "1", "0", "DISCONNECT", kUser, {{"cause", "17 user busy"}})}},
         CallOutcome::kAnswered},
        {"busy",
         {{"", "", Message("64", "1", "0", "SETUP", kUser)},
          {"", "", Message("64", "1", "1", "DISCONNECT", kNetwork, {{"cause", "17 user busy"}})}},
         CallOutcome::kBusy},
        {"rejected by the called side",
         {{"", "", Message("64", "1", "0", "SETUP", kNetwork)},
          {"", "",
           Message("64", "1", "1", "RELEASE COMPLETE", kUser, {{"cause", "21 call rejected"}})}},
         CallOutcome::kRejected},
        {"abandoned by the calling side",
         {{"", "", Message("64", "1", "0", "SETUP", kUser)},
          {"", "", Message("64", "1", "1", "ALERTING", kNetwork)},
          {"", "",
           Message("64", "1", "0", "DISCONNECT", kUser, {{"cause", "16 normal call clearing"}})}},
         CallOutcome::kAbandoned},
        {"answered by another terminal",
         {{"", "", Message("64", "1", "0", "SETUP", kNetwork)},
          {"", "",
           Message("64", "1", "0", "RELEASE", kNetwork,
                   {{"cause", "26 non-selected user clearing"}})}},
         CallOutcome::kAnsweredElsewhere},
        {"not ended",
         {{"", "", Message("64", "1", "0", "SETUP", kUser)},
          {"", "", Message("64", "1", "1", "ALERTING", kNetwork)}},
         CallOutcome::kNotEnded},
    };
    for (const Case& c : cases) {
        const Collected found = Overview(c.frames);
        // A case that yields no call or several must stop here, because the next line reads the
        // first one.
        ASSERT_EQ(found.calls.size(), 1u) << c.name;
        EXPECT_EQ(found.calls[0].outcome, c.outcome) << c.name;
    }
}

TEST(CallOverview, TimingsFromTheTimeTexts) {
    // Timings are whole microseconds. The expected values are multiplied before they are divided,
    // so 333 * kSecond / 100 is exactly 3330000.
    constexpr std::int64_t kSecond = 1000000;
    struct Case {
        const char* name;
        // An empty text is a frame without a time. Timings that need it become -1, while the
        // others are still worked out.
        std::vector<const char*> times;  // SETUP, CALL PROCEEDING, ALERTING, CONNECT, DISCONNECT
        // From SETUP to CALL PROCEEDING, to ALERTING and to CONNECT, then from CONNECT to
        // DISCONNECT, and last the number of decimals in the times. In the first case 42.76 to
        // 46.09 gives 3.33 seconds and 14:02:46.09 to 14:03:51.27 gives 65.18. In the second the
        // clock passes midnight and the year ends, and SETUP to ALERTING is still 3 seconds.
        CallTimings timings;
    };
    const Case cases[] = {
        {"Capidog",
         {"14:02:42.76", "14:02:42.86", "14:02:44.00", "14:02:46.09", "14:03:51.27"},
         {10 * kSecond / 100, 124 * kSecond / 100, 333 * kSecond / 100, 6518 * kSecond / 100, 2}},
        {"Tevitel, over midnight",
         {"31.12 23:59:58", "31.12 23:59:59", "01.01 00:00:01", "01.01 00:00:02", "01.01 00:01:02"},
         {1 * kSecond, 3 * kSecond, 4 * kSecond, 60 * kSecond, 0}},
        {"W@tchUSB, one frame without a time",
         {"17:30:00.610", "", "17:30:01.000", "17:30:02.500", "17:30:12.500"},
         {-1, 390 * kSecond / 1000, 1890 * kSecond / 1000, 10 * kSecond, 3}},
        {"no times", {"", "", "", "", ""}, {-1, -1, -1, -1, 0}},
    };
    const char* const messages[] = {"SETUP", "CALL PROCEEDING", "ALERTING", "CONNECT",
                                    "DISCONNECT"};
    for (const Case& c : cases) {
        std::vector<Frame> frames;
        // The first and the last message come from the user with flag 0, the three between them
        // from the network with flag 1, so that all five fall into one call.
        for (int i = 0; i < 5; ++i) {
            frames.push_back({c.times[static_cast<std::size_t>(i)], "",
                              Message("64", "1", i == 0 || i == 4 ? "0" : "1", messages[i],
                                      i == 0 || i == 4 ? kUser : kNetwork)});
        }
        const Collected found = Overview(frames);
        ASSERT_EQ(found.calls.size(), 1u) << c.name;
        EXPECT_EQ(found.calls[0].timings, c.timings) << c.name;
    }
    // Microseconds become seconds with the given number of decimals. Trailing zeros stay, as in
    // 0.390, and the last digit is rounded: 1.5 seconds without decimals gives 2.
    EXPECT_EQ(SecondsText(3330000, 2), "3.33");
    EXPECT_EQ(SecondsText(65180000, 2), "65.18");
    EXPECT_EQ(SecondsText(390000, 3), "0.390");
    EXPECT_EQ(SecondsText(4000000, 0), "4");
    EXPECT_EQ(SecondsText(1500000, 0), "2");
}

TEST(CallOverview, ChargesAsTheNetworkStatedThem) {
    // Puts the text and the kind in front, as both are needed for each charge, and adds the
    // details a test names.
    auto aoc = [](const char* text, const char* kind, Fields more) {
        return test::Join({{"charging", text}, {"charging kind", kind}}, more);
    };
    // Frames count on across the three calls: the first has 1 to 5, the second 6 and 7, the third
    // 8 and 9. A charge carries the number of the frame it was taken from, which is how the checks
    // below tell the charges apart.
    const Collected found = Overview({
        {"", "", Message("64", "1", "0", "SETUP", kUser)},
        {"", "",
         Message("64", "1", "1", "CONNECT", kNetwork, aoc("AOC-S 0.10 EUR per 60 s", "AOC-S", {}))},
        {"", "",
         Message("64", "1", "1", "FACILITY", kNetwork,
                 aoc("AOC-D 2.75 EUR", "AOC-D",
                     {{"charging amount", "2.75"}, {"charging currency", "EUR"}}))},
        {"", "",
         Message("64", "1", "1", "RELEASE", kNetwork,
                 aoc("AOC-E 3.25 EUR", "AOC-E",
                     {{"charging amount", "3.25"}, {"charging currency", "EUR"}}))},
        // A running charge after the final one does not replace it.
        {"", "",
         Message("64", "1", "1", "FACILITY", kNetwork,
                 aoc("AOC-D free of charge", "AOC-D", {{"charging state", "free of charge"}}))},
        {"", "", Message("64", "2", "0", "SETUP", kUser)},
        {"", "",
         Message(
             "64", "2", "1", "DISCONNECT", kNetwork,
             aoc("AOC-E charging not available", "AOC-E", {{"charging state", "not available"}}))},
        // Scripts that name no kind: the kind is the text, the units come apart.
        {"", "", Message("64", "3", "0", "SETUP", kUser)},
        {"", "",
         Message("64", "3", "1", "RELEASE", kNetwork,
                 {{"charging", "AOC-E"}, {"charging units", "4"}, {"charging amount", "275"}})},
    });
    ASSERT_EQ(found.calls.size(), 3u);
    const Call& first = found.calls[0];
    // AOC-S states a price and not a charge, so it is kept apart and does not stand in the way of
    // the charges that follow.
    EXPECT_EQ(first.tariff, "AOC-S 0.10 EUR per 60 s");
    // The running 2.75 of frame 3 gives way to the final 3.25 of frame 4, and frame 5 leaves that
    // as it is.
    EXPECT_EQ(first.charge, (Charge{"AOC-E 3.25 EUR", "AOC-E", "3.25", "EUR", "", "", 4}));
    EXPECT_EQ(found.calls[1].charge,
              (Charge{"AOC-E charging not available", "AOC-E", "", "", "", "not available", 7}));
    // The text is put together from the kind and the units, as the script gave only the kind for
    // it. The amount of 275 has no currency and does not appear in the result.
    EXPECT_EQ(found.calls[2].charge, (Charge{"AOC-E 4 units", "AOC-E", "", "", "4", "", 9}));
}

TEST(CallOverview, InterfaceEventsAreNoCalls) {
    // References 0 and dummy belong to no single call, so their messages are noted as events of
    // the interface they came in on, here two on each port.
    std::vector<Frame> frames = {
        On(1, 1, Message("0", "0", "0", "RESTART", kNetwork)),
        On(1, 1, Message("0", "0", "1", "RESTART ACKNOWLEDGE", kUser)),
        On(1, 2, Message("64", "dummy", "", "FACILITY", kNetwork)),
        On(1, 2,
           Message("64", "0", "1", "STATUS", kUser, {{"cause", "30 response to STATUS ENQUIRY"}})),
    };
    const Collected found = Overview(frames);
    EXPECT_TRUE(found.calls.empty());
    ASSERT_EQ(found.interfaces.size(), 2u);
    EXPECT_EQ(found.interfaces[0].interface, (InterfaceId{1, 1}));
    // A message without a cause leaves an empty text in its event.
    EXPECT_EQ(
        found.interfaces[0].events,
        (std::vector<InterfaceEvent>{{1, "RESTART", "0", "0", Party::kNetwork, ""},
                                     {2, "RESTART ACKNOWLEDGE", "0", "0", Party::kUser, ""}}));
    EXPECT_EQ(found.interfaces[1].events.size(), 2u);
    EXPECT_EQ(found.interfaces[1].events[0].callReference, "dummy");
    EXPECT_TRUE(found.interfaces[1].problems.empty());  // cause 30 answers a STATUS ENQUIRY

    // Beyond the most kept, events are counted.
    frames.assign(InterfaceReport::kMostNotes + 5,
                  On(1, 1, Message("0", "0", "0", "RESTART", kNetwork)));
    const Collected many = Overview(frames);
    ASSERT_EQ(many.interfaces.size(), 1u);
    // The trace has five events more than are kept, so the list stops at its limit and the
    // remaining five are only counted. A long trace therefore cannot make the report grow without
    // end.
    EXPECT_EQ(many.interfaces[0].events.size(), InterfaceReport::kMostNotes);
    EXPECT_EQ(many.interfaces[0].eventsLeftOut, 5u);
}

// Each call is handed on once it ends: the overview keeps the calls open at once, not the
// calls of the trace.
TEST(CallOverview, EndedCallsAreHandedOnAndForgotten) {
    // Notes the number of a call when it is handed on and does not keep the call. Interface
    // reports are of no interest here and are ignored.
    struct Counter : CallSink {
        void CallWritten(const Call& call) override { numbers.push_back(call.number); }
        void InterfaceWritten(const InterfaceReport&) override {}
        std::vector<std::int32_t> numbers;
    } counter;
    CallOverview overview(counter);
    FrameSummary summary;
    FrameRecord record;
    // Set once: the summary stays the same object while its fields are replaced for each frame.
    record.summary = &summary;
    for (int i = 0; i < 3000; ++i) {
        // References run from 1 to 100 and then start again, so call 101 uses reference 1 like the
        // first one. It must still count as a new call, since the earlier one has ended.
        const std::string reference = std::to_string(1 + i % 100);
        for (const char* message : {"SETUP", "RELEASE COMPLETE"}) {
            // The first letter tells SETUP from RELEASE COMPLETE: the user opens the call with
            // flag 0 and the network ends it with flag 1.
            summary.Fields = Message("64", reference.c_str(), message[0] == 'S' ? "0" : "1",
                                     message, message[0] == 'S' ? kUser : kNetwork);
            ++record.number;
            overview.FrameDecoded(record);
            // Checked after each frame and not only at the end: one call is open behind a SETUP
            // and none behind a RELEASE COMPLETE. Calls that piled up would be noticed at the
            // second SETUP.
            EXPECT_LE(overview.OpenCalls(), 1u);
        }
    }
    // Finish is not called, so these calls have all been handed on while the frames were coming
    // in.
    EXPECT_EQ(counter.numbers.size(), 3000u);
    EXPECT_EQ(overview.OpenCalls(), 0u);
    // The last number equals the count of calls, so numbering goes on although ended calls are
    // forgotten and references are used again.
    EXPECT_EQ(counter.numbers.back(), 3000);
}

}  // namespace
}  // namespace linkscribe
