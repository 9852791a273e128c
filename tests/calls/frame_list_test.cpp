#include "calls/frame_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion/convert_trace.h"
#include "support/fake_conversion_host.h"
#include "support/recording_notifier.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

TEST(FrameList, OneLineOfTheGivenParts) {
    FrameSummary summary;
    summary.Text = "I N(S)=2 N(R)=1  SETUP";
    summary.Fields = {{"frame", "command"}, {"command", "user->network"}};
    FrameRecord frame;
    frame.number = 12;
    frame.timeText = "10:11:12.34";
    frame.directionWord = "send";
    frame.summary = &summary;
    EXPECT_EQ(FrameListLine(frame), "12  10:11:12.34  send  user->network  I N(S)=2 N(R)=1  SETUP");
    // The side is the field that "frame" names; empty parts are left out.
    summary.Fields = {{"frame", "response"}, {"command", "user->network"}};
    frame.timeText = "";
    frame.directionWord = "";
    summary.Text.clear();
    EXPECT_EQ(FrameListLine(frame), "12");
}

// Records what the conversion tells of each frame, checked against the output it wrote.
struct Recorder : FrameObserver {
    void FrameDecoded(const FrameRecord& frame) override {
        numbers.push_back(frame.number);
        offsets.push_back(frame.headerOffset);
        lines.push_back(FrameListLine(frame));
    }
    std::vector<int> numbers;
    std::vector<std::uint64_t> offsets;
    std::vector<std::string> lines;
};

TEST(FrameList, TheConversionTellsOfEveryKeptFrameWithItsHeaderOffset) {
    test::TempDir dir;
    dir.Write("ScriptFiles/StartScript.txt",
              "xxxxxxxx  first value(1,8)\r\nsummaryvalue  first\r\n#echo\r\n");
    const std::string trace =
        dir.Write("t.log",
                  "12.03.04 10:11:12.34  > D    02 01 7F 08\r\n"
                  "12.03.04 10:11:13.00  > D    00 01 01 02\r\n"  // receiver ready: dropped
                  "12.03.04 10:11:14.00  < D    03\r\n");
    test::RecordingNotifier notifier;
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(dir.Path(), language{});
    // On one thread, and on several with a frame a batch, so that the offsets are added up
    // from batches taken back in order.
    for (const int jobs : {1, 4}) {
        test::FakeConversionHost host;
        test::StringSink output;
        Recorder recorder;
        ConversionOptions options;
        options.jobs = jobs;
        options.largestBatch = 1;
        options.decodedFrames = &recorder;
        ConvertTrace(host, engine, trace, output, options);
        EXPECT_EQ(recorder.numbers, (std::vector<int>{1, 2}));
        EXPECT_EQ(recorder.lines, (std::vector<std::string>{"1  10:11:12.34  receive  first 2",
                                                            "2  10:11:14.00  send  first 3"}));
        ASSERT_EQ(recorder.offsets.size(), 2u);
        EXPECT_EQ(recorder.offsets[0], 2u);
        EXPECT_EQ(output.bytes.compare(recorder.offsets[1], 8, "_____[ 2"), 0) << output.bytes;
    }
}

}  // namespace
}  // namespace linkscribe
