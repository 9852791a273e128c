/*
 * Checks that collecting calls in the background gives the same result as collecting them
 * directly. One stream of generated frames goes to both collectors, frame by frame, and the two
 * overviews are compared as written text. A second test covers a collector without frames and one
 * destroyed before Finish.
 */
#include "calls/background_call_overview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/string_sink.h"

namespace linkscribe {
namespace {

// The writer is closed before the bytes are read, so nothing is left in its buffer.
std::string Text(const std::vector<Call>& calls) {
    test::StringSink sink;
    TextFileWriter output(sink);
    WriteCallOverview(calls, output);
    output.Close();
    return sink.bytes;
}

// Thousands of frames, over many batches, with reused references, frames without a call
// control message, an offered call answered on two TEIs: the same calls as built at once.
TEST(BackgroundCallOverview, GivesTheCallsOfTheOverviewBuiltAtOnce) {
    CallOverview direct;
    BackgroundCallOverview background;
    const char* const messages[] = {"SETUP", "CALL PROCEEDING", "ALERTING", "RELEASE COMPLETE"};
    // Shared by all frames and overwritten in each round, so the background collector must have
    // taken what it needs by the time FrameDecoded returns.
    FrameSummary summary;
    for (int i = 0; i < 5000; ++i) {
        const std::string time = "t" + std::to_string(i);
        // Four frames in a row share a reference, one for each message: frames 8 to 11 have
        // reference 2. After 4 * 37 = 148 frames the references start again.
        const int reference = (i / 4) % 37;
        if (i % 11 == 0) {
            summary.Fields = {{"tei", "64"}, {"frame", "response"}};  // no call control message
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
        // Index 0 is the TEI in both branches above, and has to stay so: i = 1001 is a multiple of
        // 11 and takes the short one.
        if (i % 500 == 1) summary.Fields[0].second = "127";  // offered to every terminal
        FrameRecord frame;
        frame.number = i + 1;
        frame.timeText = time;
        frame.directionWord = i % 2 ? "receive" : "send";
        frame.summary = &summary;
        direct.FrameDecoded(frame);
        background.FrameDecoded(frame);
    }
    const std::string expected = Text(direct.Calls());
    // Keeps the comparison from passing on two empty overviews.
    ASSERT_GT(direct.Calls().size(), 100u);
    EXPECT_EQ(Text(background.Finish()), expected);
}

TEST(BackgroundCallOverview, NoFramesNoCallsAndAStopWithoutFinish) {
    EXPECT_TRUE(BackgroundCallOverview().Finish().empty());
    BackgroundCallOverview dropped;
    FrameSummary summary;
    summary.Fields = {{"flag", "0"}, {"call reference", "1"}, {"message", "SETUP"}};
    FrameRecord frame;
    frame.summary = &summary;
    // Nothing is expected afterwards: the test passes if the destructor copes with frames handed
    // over and Finish never called.
    for (int i = 0; i < 3000; ++i) dropped.FrameDecoded(frame);
}

}  // namespace
}  // namespace linkscribe
