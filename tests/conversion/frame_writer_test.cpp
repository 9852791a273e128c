#include "conversion/frame_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion/frame_feed.h"
#include "conversion/frame_sink.h"
#include "conversion/octet_cells.h"
#include "conversion_fixture.h"
#include "support/recording_notifier.h"
#include "support/string_sink.h"

namespace linkscribe {
namespace {

// The third octet is 7f, so the receiver-ready filter lets the frame through. Twenty octets fill
// one row of 16 and leave four for a second.
const std::string kTwentyOctets = "02 01 7f 08 01 05 05 04 03 80 90 a3 18 03 a1 83 81 70 05 0a";

class FrameWriterTest : public testing::Test {
  protected:
    FrameWriterTest() : engine_(notifier_), writer_(output_) {}
    std::string Output() {
        writer_.Flush();
        return output_.bytes;
    }
    // The frame block of octet text, numbered number.
    void Write(const std::string& octets, std::int32_t number,
               TraceFormat format = TraceFormat::kTevitel, std::string_view time = "",
               std::string_view direction = kReceiveWord, int card = 1, int port = 2) {
        std::string cells;
        CellsFromOctetText(octets, cells);
        const TraceFrame frame{.octets = cells,
                               .directionWord = direction,
                               .timeText = time,
                               .cardNumber = card,
                               .portNumber = port,
                               .format = format,
                               .number = number};
        WriteFrameBlock(writer_, frame, bits_);
    }

    test::RecordingNotifier notifier_;
    ScriptEngine engine_;
    test::StringSink output_;
    TextFileWriter writer_;
    std::string bits_;
};

TEST_F(FrameWriterTest, TwentyOctetFrameBlockByteExact) {
    Write(kTwentyOctets, 12);
    EXPECT_EQ(
        Output(),
        "\r\n"
        "_____[ 12 ]___[ receive ]___card[1]___port[2]_________________________________________\r\n"
        "\r\n"
        "02 01 7f 08  01 05 05 04  03 80 90 a3  18 03 a1 83  \r\n"
        "81 70 05 0a  \r\n"
        "\r\n");
    EXPECT_TRUE(output_.bytes.starts_with(DecodeStart()));
}

TEST_F(FrameWriterTest, DumpLengths) {
    Write("02 01 7f 08 01 05 05 04 03 80 90 a3 18 03 a1 83", 1);
    Write("02 01 7f 08 01", 2);
    Write("", 3);
    const std::string header1 = test::TevitelHeader(1, "receive", 1, 2);
    const std::string header2 = test::TevitelHeader(2, "receive", 1, 2);
    const std::string header3 = test::TevitelHeader(3, "receive", 1, 2);
    EXPECT_EQ(Output(), "\r\n" + header1 + "\r\n\r\n" +
                            "02 01 7f 08  01 05 05 04  03 80 90 a3  18 03 a1 83  \r\n\r\n\r\n" +
                            "\r\n" + header2 + "\r\n\r\n" + "02 01 7f 08  01 \r\n\r\n" +  //
                            "\r\n" + header3 + "\r\n\r\n\r\n\r\n");
}

TEST_F(FrameWriterTest, HeaderVariants) {
    struct Case {
        TraceFormat format;
        std::string_view time;
        std::string_view direction;
        const char* header;
    };
    const Case cases[] = {
        {TraceFormat::kTevitel, "12.03.04 10:11", kSendWord,
         "_____[ 1 ]___[ 12.03.04 10:11 ]___[ send ]___card[1]___port[2]_______________________"},
        {TraceFormat::kTevitel, "", "",
         "_____[ 2 ]___[  ]___card[1]___port[2]_________________________________________"},
        {TraceFormat::kCapidog, "", kReceiveWord,
         "_____[ 3 ]___[  ]___[ receive ]___________________________________________"},
        {TraceFormat::kWatchUsb, "10:11:12.345", kSendWord,
         "_____[ 4 ]___[ 10:11:12.345 ]___[ send ]___________________________________________"},
    };
    std::string expected;
    std::int32_t number = 0;
    for (const Case& c : cases) {
        Write("", ++number, c.format, c.time, c.direction);
        expected += std::string("\r\n") + c.header + "\r\n\r\n\r\n\r\n";
    }
    EXPECT_EQ(Output(), expected);
}

TEST_F(FrameWriterTest, CellsDumpedAsGivenAndBitStringBuilt) {
    Write("02 0A Fc", 1, TraceFormat::kWatchUsb, "", kReceiveWord, 0, 0);
    EXPECT_EQ(bits_, "000000100000101011111100");
    EXPECT_EQ(Output(), test::FrameBlock(test::OtherHeader(1, "", "receive"), "02 0A Fc"));
}

// The feed numbers what the filter keeps, without gaps, and counts every frame it is told
// of a start of, kept or not.
TEST_F(FrameWriterTest, DroppedFramesLeaveNoTraceAndNoGap) {
    test::FakeConversionHost host;
    SerialFrameSink sink(engine_, writer_, nullptr);
    const ConversionOptions options;  // receiver-ready frames dropped
    FrameFeed feed(host, options, sink);
    for (const char* octets : {"02 01 7f", "02 01 01", "02 01 05"}) {
        feed.FrameStarted();
        std::string cells;
        CellsFromOctetText(octets, cells);
        TraceFrame frame{
            .octets = cells, .directionWord = kReceiveWord, .cardNumber = 1, .portNumber = 2};
        feed.Frame(frame);
    }
    EXPECT_EQ(feed.Progress().framesFound, 3);
    EXPECT_EQ(host.captions, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Output(), test::FrameBlock(test::TevitelHeader(1, "receive", 1, 2), "02 01 7f") +
                            test::FrameBlock(test::TevitelHeader(2, "receive", 1, 2), "02 01 05"));
}

}  // namespace
}  // namespace linkscribe
