#include "calls/background_call_overview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calls/overview_fixture.h"

namespace linkscribe {
namespace {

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
    FrameSummary summary;
    for (int i = 0; i < 5000; ++i) {
        const std::string time = "t" + std::to_string(i);
        const int reference = (i / 4) % 37;
        if (i % 11 == 0) {
            summary.Fields = {{"tei", "64"}, {"frame", "response"}};  // no call control message
        } else if (i % 13 == 0) {
            summary.Fields = test::Link(i % 2 ? "SABME" : "RNR", "64", -1, i % 128);
        } else if (i % 17 == 0) {
            summary.Fields = test::Message("0", "0", "0", "RESTART", test::kNetwork);
        } else {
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
        if (i % 500 == 1) summary.Fields[0].second = "127";  // offered to every terminal
        FrameRecord frame;
        frame.number = i + 1;
        frame.timeText = time;
        frame.directionWord = i % 2 ? "receive" : "send";
        frame.portNumber = i % 7 == 0 ? 2 : 1;
        frame.summary = &summary;
        overview.FrameDecoded(frame);
        background.FrameDecoded(frame);
    }
    overview.Finish();
    const CallStore calls = background.Finish();
    ASSERT_GT(direct.calls.size(), 100u);
    EXPECT_EQ(CallsOf(calls), direct.calls);
    EXPECT_EQ(calls.Interfaces(), direct.interfaces);
    EXPECT_EQ(direct.interfaces.size(), 2u);
}

TEST(BackgroundCallOverview, NoFramesNoCallsAndAStopWithoutFinish) {
    EXPECT_EQ(BackgroundCallOverview().Finish().Size(), 0u);
    BackgroundCallOverview dropped;
    FrameSummary summary;
    summary.Fields = {{"flag", "0"}, {"call reference", "1"}, {"message", "SETUP"}};
    FrameRecord frame;
    frame.summary = &summary;
    for (int i = 0; i < 3000; ++i) dropped.FrameDecoded(frame);
}

}  // namespace
}  // namespace linkscribe
