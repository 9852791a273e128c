/*
 * Feeds the same made-up frames to a CallOverview and to a BackgroundCallOverview and expects the
 * same calls and interfaces from both. The direct one hands its results to a collecting sink, the
 * background one returns a CallStore from Finish, which CallsOf turns into a vector for the
 * comparison. CopiedFacts, which keeps copies of the facts of frames in a batch, is tested by
 * itself for texts, numbers and reuse. The last test covers an overview without frames and one
 * that is destroyed without Finish.
 */
#include "calls/background_call_overview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/copied_facts.h"
#include "calls/overview_fixture.h"

namespace linkscribe {
namespace {

// Reads the store by index from the first call to the last, so the comparison also covers the
// order of the calls.
std::vector<Call> CallsOf(const CallStore& store) {
    std::vector<Call> calls;
    for (std::size_t i = 0; i < store.Size(); ++i) calls.push_back(store.At(i));
    return calls;
}

// Thousands of frames, over many batches, with reused references, frames without a call
// control message, layer-2 frames, two interfaces, an offered call answered on two TEIs:
// the same calls and interfaces as built at once.
TEST(BackgroundCallOverview, GivesTheCallsOfTheOverviewBuiltAtOnce) {
    test::Collected direct;
    CallOverview overview(direct);
    BackgroundCallOverview background;
    const char* const messages[] = {"SETUP", "CALL PROCEEDING", "ALERTING", "RELEASE COMPLETE"};
    // One summary is overwritten for each frame and the records point to it. The background
    // overview must therefore have taken what it needs when FrameDecoded returns; if it held on to
    // the pointer, it would read the fields of a later frame.
    FrameSummary summary;
    for (int i = 0; i < 5000; ++i) {
        const std::string time = "t" + std::to_string(i);
        // Four frames in a row share a reference, one for each of the four messages: frames 0 to 3
        // have 0, frames 4 to 7 have 1, and from 148 on 0 is used again.
        const int reference = (i / 4) % 37;
        // The first matching branch wins: 143 is divisible by 11 and by 13 and becomes a frame
        // without a message. These gaps also take messages out of calls, so many calls are
        // incomplete.
        if (i % 11 == 0) {
            summary.Fields = {{"tei", "64"}, {"frame", "response"}};  // no call control message
        } else if (i % 13 == 0) {
            summary.Fields = test::Link(i % 2 ? "SABME" : "RNR", "64", -1, i % 128);
        } else if (i % 17 == 0) {
            summary.Fields = test::Message("0", "0", "0", "RESTART", test::kNetwork);
        } else {
            // The TEI follows from the reference, so the messages of one call share it: reference
            // 5 gives 66 in all four.
            summary.Fields = {{"tei", std::to_string(64 + reference % 3)},
                              {"frame", "command"},
                              {"command", i % 2 ? "network->user" : "user->network"},
                              {"flag", i % 4 == 0 ? "0" : "1"},
                              {"call reference", std::to_string(reference)},
                              {"message", messages[i % 4]},
                              {"calling", "4711"},
                              {"called", std::to_string(i % 10)},
                              {"cause", i % 4 == 3 ? "16 normal call clearing" : ""}};
        }
        // Relies on the TEI being the first field. The frames it meets, 1, 501, 1001 and so on up
        // to 4501, all come from the two branches that write it there.
        if (i % 500 == 1) summary.Fields[0].second = "127";  // offered to every terminal
        FrameRecord frame;
        frame.number = i + 1;
        frame.timeText = time;
        frame.directionWord = i % 2 ? "receive" : "send";
        // Every seventh frame moves to port 2, also in the middle of a call: 7, a RELEASE
        // COMPLETE, arrives there without its SETUP.
        frame.portNumber = i % 7 == 0 ? 2 : 1;
        frame.summary = &summary;
        overview.FrameDecoded(frame);
        background.FrameDecoded(frame);
    }
    overview.Finish();
    const CallStore calls = background.Finish();
    // Makes sure that there is something to compare; two empty results would be equal too.
    ASSERT_GT(direct.calls.size(), 100u);
    EXPECT_EQ(CallsOf(calls), direct.calls);
    EXPECT_EQ(calls.Interfaces(), direct.interfaces);
    EXPECT_EQ(direct.interfaces.size(), 2u);
}

// Facts copied in a batch come back as they were, texts and numbers, also once the batch has
// been cleared and filled again.
TEST(CopiedFacts, GiveBackTheFactsAsAdded) {
    // Must be at least 55 characters long: the last of the 18 pieces cut from it below starts at
    // 51 and takes 4.
    const std::string texts =
        "12:00:01.5 64 ID assigned 4711 SETUP 5 1 0301 0302 0303 "
        "16 normal call clearing user AOC-D 2.75 EUR AOC-D 2.75 EUR 3 free";
    FrameFacts facts;
    facts.number = 17;
    facts.interface = {1, 2};
    facts.side = Party::kNetwork;
    facts.direction = Party::kReceive;
    facts.kind = FrameKind::kI;
    facts.tei = 64;
    facts.sapi = 0;
    facts.ns = 5;
    facts.nr = 6;
    facts.ai = 127;
    const std::string_view all = texts;
    // The order must match the list in expectSame, since the two are compared index by index. A
    // text added to one list has to be added to the other at the same place.
    std::string_view* const members[] = {
        &facts.time,          &facts.teiText,       &facts.teiMessage,     &facts.ri,
        &facts.message,       &facts.callReference, &facts.flag,           &facts.calling,
        &facts.called,        &facts.connected,     &facts.cause,          &facts.causeLocation,
        &facts.charging,      &facts.chargingKind,  &facts.chargingAmount, &facts.chargingCurrency,
        &facts.chargingUnits, &facts.chargingState};
    // The pieces start 3 characters apart and are 2, 3 or 4 long: number 4 starts at 12 and has 3
    // characters. Two texts exchanged by the copy would thus be noticed.
    for (std::size_t i = 0; i < std::size(members); ++i)
        *members[i] = all.substr(i * 3, 2 + i % 3);  // each its own text
    auto expectSame = [&](const FrameFacts& copy) {
        EXPECT_EQ(copy.number, 17);
        EXPECT_EQ(copy.interface, (InterfaceId{1, 2}));
        EXPECT_EQ(copy.side, Party::kNetwork);
        EXPECT_EQ(copy.direction, Party::kReceive);
        EXPECT_EQ(copy.kind, FrameKind::kI);
        EXPECT_EQ(std::vector<int>({copy.tei, copy.sapi, copy.ns, copy.nr, copy.ai}),
                  std::vector<int>({64, 0, 5, 6, 127}));
        const std::string_view* const copied[] = {
            &copy.time,          &copy.teiText,       &copy.teiMessage,     &copy.ri,
            &copy.message,       &copy.callReference, &copy.flag,           &copy.calling,
            &copy.called,        &copy.connected,     &copy.cause,          &copy.causeLocation,
            &copy.charging,      &copy.chargingKind,  &copy.chargingAmount, &copy.chargingCurrency,
            &copy.chargingUnits, &copy.chargingState};
        for (std::size_t i = 0; i < std::size(members); ++i) {
            EXPECT_EQ(*copied[i], *members[i]) << i;
            // Equal text at the same address would mean that the copy still refers to the caller's
            // string, which need not last as long as the batch.
            EXPECT_NE(copied[i]->data(), members[i]->data()) << i;  // the batch's own
        }
    };
    CopiedFacts batch;
    // The second round fills a batch that has held facts already, so leftovers of the first would
    // show in the size or in the texts.
    for (int fill = 0; fill < 2; ++fill) {
        batch.Clear();
        // Default facts go first, so empty texts and the TEI of -1 have to come back as well, and
        // the filled facts are not at the start of the batch.
        batch.Add(FrameFacts{});
        batch.Add(facts);
        ASSERT_EQ(batch.Size(), 2u);
        int seen = 0;
        batch.ForEach([&](const FrameFacts& copy) {
            // Facts come back in the order they were added, so the count tells the default ones
            // from the filled ones.
            if (seen++ == 0) {
                EXPECT_TRUE(copy.message.empty());
                EXPECT_EQ(copy.tei, -1);
            } else {
                expectSame(copy);
            }
        });
        EXPECT_EQ(seen, 2);
    }
}

TEST(BackgroundCallOverview, NoFramesNoCallsAndAStopWithoutFinish) {
    EXPECT_EQ(BackgroundCallOverview().Finish().Size(), 0u);
    // Destroyed at the end of the test with 3000 frames handed in and Finish not called. There is
    // nothing to compare: the test passes when the destructor returns.
    BackgroundCallOverview dropped;
    FrameSummary summary;
    summary.Fields = {{"flag", "0"}, {"call reference", "1"}, {"message", "SETUP"}};
    FrameRecord frame;
    frame.summary = &summary;
    for (int i = 0; i < 3000; ++i) dropped.FrameDecoded(frame);
}

}  // namespace
}  // namespace linkscribe
