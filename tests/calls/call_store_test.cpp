/*
 * Checks that a store of calls returns what was put in and gathers problem kinds by frame. Calls
 * and interface reports are handed over one by one, then read back by index or as a list. The
 * first test works with volume and variety, the second with the merging of kinds from both
 * sources.
 */
#include "calls/call_store.h"

#include <gtest/gtest.h>

#include <string>

namespace linkscribe {
namespace {

// Calls of every shape read back as they went in, however many blocks they fill; a call larger
// than a block has one of its own.
TEST(CallStore, GivesBackEveryCallAsItWasWritten) {
    std::vector<Call> calls;
    // The parts of a call depend on remainders by different divisors, so present and absent parts
    // meet in many combinations. Call 0, for instance, has other causes but no main cause.
    for (int i = 0; i < 3000; ++i) {
        Call call;
        call.number = i + 1;
        call.interface = {static_cast<std::uint8_t>(i % 3), static_cast<std::uint8_t>(i % 5)};
        call.tei = std::to_string(64 + i % 4);
        call.callReference = std::to_string(i % 127);
        call.originator = i % 2 ? Party::kUser : Party::kReceive;
        call.flag = i % 2 ? '0' : '1';
        call.firstTime = "22.12 09:14:0" + std::to_string(i % 10);
        call.lastTime = "22.12 09:15:00";
        call.calling = i % 3 ? "4711" : "";
        // Lengths run from 0 to 19, so the empty string is among them.
        call.called = std::string(static_cast<std::size_t>(i % 20), '9');
        // One to nine messages; the fourth, where there is one, is marked as repeated. Frame
        // numbers climb into the millions by the last calls.
        for (int m = 0; m < 1 + i % 9; ++m) {
            call.messages.push_back(
                {1000 * i + 7 * m, m % 2 ? "CONNECT" : "SETUP", static_cast<Party>(m % 5), m == 3});
        }
        if (i % 4 != 0)
            call.cause = CallCause{"16 normal call clearing", "user", "DISCONNECT", 1000 * i + 3,
                                   Party::kNetwork};
        if (i % 7 == 0)
            call.otherCauses = {{"31 normal, unspecified", "", "RELEASE", 9, Party::kUser}};
        if (i % 5 == 0) call.charge = {"AOC-E 2.75 EUR", "AOC-E", "2.75", "EUR", "", "", 1000 * i};
        call.tariff = i % 11 == 0 ? "AOC-S" : "";
        call.outcome = static_cast<CallOutcome>(i % 7);
        // 1LL << 40 does not fit in 32 bits, so a time stored in a narrower field would come back
        // changed. The -1 for an unknown time has to survive as well.
        call.timings = {i % 2 ? -1 : 30000, 1230000, -1, 1LL << 40, i % 4};
        // The second problem names no frame, so an empty list must also read back as empty.
        if (i % 6 == 0)
            call.problems = {{ProblemKind::kReject, "REJ N(R)=3 (frame 2)", {2}},
                             {ProblemKind::kLinkReset, "x", {}}};
        call.problemsLeftOut = static_cast<std::uint32_t>(i % 3);
        call.ended = i % 2 == 0;
        calls.push_back(call);
    }
    // 200000 messages make this call far larger than its neighbours. Placed at index 1500, it has
    // ordinary calls before and after it, so both the change to it and the change back are read.
    Call large;
    large.callReference = "1";
    for (int m = 0; m < 200000; ++m)
        large.messages.push_back({m, "INFORMATION", Party::kUser, false});
    calls.insert(calls.begin() + 1500, large);

    CallStore store;
    for (const Call& call : calls) store.CallWritten(call);
    InterfaceReport report;
    report.events = {{3, "RESTART", "0", "0", Party::kNetwork, ""}};
    store.InterfaceWritten(report);
    // Only calls are counted: 3001 here, though an interface report was handed over too.
    ASSERT_EQ(store.Size(), calls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(store.At(i), calls[i]) << i;
    }
    EXPECT_EQ(store.Interfaces(), std::vector<InterfaceReport>{report});
}

// The frames problems name, by frame number, their kinds together, without a call unpacked.
TEST(CallStore, KeepsTheKindsOfProblemOfEachFrame) {
    CallStore store;
    Call call;
    // Frame 9 is named by two problems of different kinds, and the report below names frames 8 and
    // 9 once more with a kind they already have.
    call.problems = {{ProblemKind::kRetransmission, "sent again", {8, 9}},
                     {ProblemKind::kLinkReset, "reset", {15}},
                     {ProblemKind::kNotEnded, "not ended", {9}}};
    store.CallWritten(call);
    InterfaceReport report;
    report.problems = {{ProblemKind::kRetransmission, "sent again", {8, 9}},
                       {ProblemKind::kTeiRemoved, "removed", {23}}};
    store.InterfaceWritten(report);
    // The result is indexed by frame number and reaches just to the highest frame named: 23 gives
    // 24 entries. Frames no problem names stay 0.
    std::vector<ProblemKindSet> expected(24);
    expected[8] = KindBit(ProblemKind::kRetransmission);
    // Kinds are joined as bits, so the repetition in the report changes nothing while the second
    // kind adds its own bit.
    expected[9] = KindBit(ProblemKind::kRetransmission) | KindBit(ProblemKind::kNotEnded);
    expected[15] = KindBit(ProblemKind::kLinkReset);
    expected[23] = KindBit(ProblemKind::kTeiRemoved);
    EXPECT_EQ(store.ProblemKinds(), expected);
    // With no problem there is no highest frame, and the result is empty rather than one zero
    // entry.
    EXPECT_TRUE(CallStore().ProblemKinds().empty());
}

}  // namespace
}  // namespace linkscribe
