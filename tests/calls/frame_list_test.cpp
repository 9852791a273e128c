/*
 * Checks the three written forms of a frame, plain line, JSON and CSV, and what an observer is
 * told while a trace is converted. The first tests fill a FrameRecord by hand and compare whole
 * strings, so spacing, quoting and the order of columns are all fixed here. The last one runs
 * ConvertTrace with a small script and a Recorder, then uses the recorded header offsets to look
 * into the output that was written.
 */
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

// Bytes above 127 as Latin-1 characters in UTF-8: enough to see where they go.
void AppendLatin1(std::string& out, unsigned char byte) {
    // Splits the byte into its upper two and lower six bits: 0xfc becomes 0xc3 0xbc. This two-byte
    // form is valid UTF-8 only from 0x80 up, so plain ASCII must not come here.
    out.push_back(static_cast<char>(0xc0 | (byte >> 6)));
    out.push_back(static_cast<char>(0x80 | (byte & 0x3f)));
}

TEST(FrameList, OneLineOfTheGivenParts) {
    FrameSummary summary;
    summary.Text = "I N(S)=2 N(R)=1  SETUP";
    summary.Fields = {{"frame", "command"}, {"command", "user->network"}, {"tei", "64"}};
    FrameRecord frame;
    frame.number = 12;
    frame.timeText = "10:11:12.34";
    frame.directionWord = "send";
    frame.cardNumber = 1;
    frame.portNumber = 2;
    frame.summary = &summary;
    EXPECT_EQ(FrameListLine(frame),
              "12  10:11:12.34  send  user->network  TEI 64  I N(S)=2 N(R)=1  SETUP");
    // Card and port where the trace names them.
    EXPECT_EQ(
        FrameListLine(frame, true),
        "12  10:11:12.34  send  user->network  card 1 port 2  TEI 64  I N(S)=2 N(R)=1  SETUP");
    // The side is the field that "frame" names; empty parts are left out.
    summary.Fields = {{"frame", "response"}, {"command", "user->network"}};
    frame.timeText = "";
    frame.directionWord = "";
    // The record only points to the summary, so changes made to it here show in the next line
    // without setting the pointer again. No field is called "response", hence no side, although
    // "command" still holds one.
    summary.Text.clear();
    EXPECT_EQ(FrameListLine(frame), "12");
}

TEST(FrameList, AFrameAsJsonAndAsCsv) {
    FrameSummary summary;
    summary.Text = "I N(S)=0 N(R)=0  CR 5 orig  SETUP  from 4711, \"Hans\" M\xfcller";
    // The display text carries a Latin-1 byte and a control character, which JSON must write as
    // UTF-8 and as an escape. TEI and call reference come out twice in JSON: as numbers of the
    // frame, and as the original strings under "fields".
    summary.Fields = {{"frame", "command"}, {"command", "user->network"}, {"tei", "64"},
                      {"l2", "I"},          {"call reference", "5"},      {"message", "SETUP"},
                      {"calling", "4711"},  {"display", "M\xfcller\x01"}};
    FrameRecord frame;
    frame.number = 5;
    frame.timeText = "22.12 09:14:03";
    frame.directionWord = "send";
    frame.cardNumber = 1;
    frame.portNumber = 1;
    frame.summary = &summary;
    const TraceLabel trace{"a \"b\".trc", true};
    EXPECT_EQ(
        FrameJsonLine(frame, trace, AppendLatin1),
        "{\"trace\":\"a \\\"b\\\".trc\",\"frame\":5,\"time\":\"22.12 09:14:03\","
        "\"time_of_day_s\":33243,\"direction\":\"send\",\"side\":\"user->network\",\"card\":1,"
        "\"port\":1,\"tei\":64,\"call_reference\":5,\"summary\":\"I N(S)=0 N(R)=0  CR 5 orig  "
        "SETUP  from 4711, \\\"Hans\\\" M\xc3\xbcller\",\"fields\":{\"frame\":\"command\","
        "\"command\":\"user->network\",\"tei\":\"64\",\"l2\":\"I\",\"call reference\":\"5\","
        "\"message\":\"SETUP\",\"calling\":\"4711\",\"display\":\"M\xc3\xbcller\\u0001\"}}");
    // CSV doubles the quotes inside a value and puts quotes around it; the time, with neither
    // quote nor comma, stays bare. The seconds leave out the date: 9 * 3600 + 14 * 60 + 3 = 33243.
    EXPECT_EQ(FrameCsvLine(frame, trace, AppendLatin1),
              "\"a \"\"b\"\".trc\",5,22.12 09:14:03,33243,send,user->network,1,1,64,5,"
              "\"I N(S)=0 N(R)=0  CR 5 orig  SETUP  from 4711, \"\"Hans\"\" M\xc3\xbcller\",,I,,,,"
              "SETUP,4711,,,,");
    // Without card and port, and a time with its fraction.
    frame.timeText = "14:02:42.76";
    // The fraction is carried into the seconds: 14 * 3600 + 2 * 60 + 42.76 = 50562.76.
    EXPECT_EQ(FrameCsvLine(frame, {"t.log", false}, AppendLatin1).substr(0, 42),
              "t.log,5,14:02:42.76,50562.76,send,user->ne");
    // The columns of a row's header have to stay the first ones of the full header, in the same
    // order.
    EXPECT_EQ(std::string(kFrameCsvHeader).starts_with(kFrameRowCsvHeader), true);
}

// Records what the conversion tells of each frame, checked against the output it wrote.
struct Recorder : FrameObserver {
    // Builds the line during the call and keeps no reference to the record or its summary, so
    // nothing here depends on how long they live.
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
    // The dropped frame uses up no number: the third line of the trace becomes frame 2. The script
    // prints the first byte, so the two kept frames read "first 2" and "first 3".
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
        // Host, output and recorder are new in each round, as the offsets count from the start of
        // one output; only the engine with its script is shared.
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
        // Reads the output at the recorded offset, where the header of frame 2 must begin. An
        // offset past the end would make compare throw instead of failing the check.
        EXPECT_EQ(output.bytes.compare(recorder.offsets[1], 8, "_____[ 2"), 0) << output.bytes;
    }
}

}  // namespace
}  // namespace linkscribe
