/*
 * Checks the exact bytes written for a kept frame and the state left in the conversion context.
 * The fixture sends octet text through the filter and writer into a file in a temporary directory,
 * then closes and reads that file. Frames written in one test share the file and the frame
 * counter, so expected blocks are joined in writing order. The tests cover row breaks, header
 * fields per format, the bit string and dropped frames.
 */
#include "conversion/frame_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion/conversion_context.h"
#include "conversion/frame_cells.h"
#include "conversion_fixture.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

using test::FakeHost;
using test::ReadFileBytes;

// The third octet is 7f, so the receiver-ready filter lets the frame through. Twenty octets fill
// one row of 16 and leave four for a second.
const std::string kTwentyOctets = "02 01 7f 08 01 05 05 04 03 80 90 a3 18 03 a1 83 81 70 05 0a";

FrameCells Cells(const std::string& octets) {
    FrameCells cells;
    FillCellsFromOctetText(cells, octets);
    return cells;
}

// Member order matters: engine_ is built from notifier_, and context_ from host_ and engine_, so
// each must be declared after what it uses. Destruction runs the other way, with context_ and its
// output going before dir_.
class FrameWriterTest : public testing::Test {
  protected:
    FrameWriterTest() : engine_(notifier_), context_(host_, engine_) {
        context_.output.Create(dir_.File("out.##s"));
    }
    // Closes the output before reading so that the file holds what was written. Call it after the
    // last Write of a test.
    std::string Output() {
        context_.output.Close();
        return ReadFileBytes(dir_.File("out.##s"));
    }
    // The format comes second here because tests vary it most, whereas FilterAndWriteFrame takes
    // it after the port.
    void Write(const std::string& octets, std::string_view format = kTevitelTag,
               std::string_view time = "", std::string_view direction = kReceiveWord, int card = 1,
               int port = 2) {
        FilterAndWriteFrame(Cells(octets), direction, time, card, port, format, context_);
    }

    test::TempDir dir_;
    FakeHost host_;
    test::SilentNotifier notifier_;
    ScriptEngine engine_;
    ConversionContext context_;
};

TEST_F(FrameWriterTest, TwentyOctetFrameBlockByteExact) {
    // The counter is raised before the header is written, so starting from 11 the header shows 12.
    context_.frameCounter = 11;
    Write(kTwentyOctets);
    EXPECT_EQ(
        Output(),
        "\r\n"
        "_____[ 12 ]___[ receive ]___card[1]___port[2]_________________________________________\r\n"
        "\r\n"
        "02 01 7f 08  01 05 05 04  03 80 90 a3  18 03 a1 83  \r\n"
        "81 70 05 0a  \r\n"
        "\r\n");
    EXPECT_EQ(context_.frameCounter, 12);
}

TEST_F(FrameWriterTest, DumpLengths) {
    Write("02 01 7f 08 01 05 05 04 03 80 90 a3 18 03 a1 83");
    Write("02 01 7f 08 01");
    Write("");
    const std::string header1 = test::TevitelHeader(1, "receive", 1, 2);
    const std::string header2 = test::TevitelHeader(2, "receive", 1, 2);
    const std::string header3 = test::TevitelHeader(3, "receive", 1, 2);
    // Each octet is followed by a blank, with another after a group of four. A full row adds its
    // own line break and the end of the frame adds two more, so 16 octets are followed by three
    // breaks, and 5 or 0 octets by two.
    EXPECT_EQ(Output(), "\r\n" + header1 + "\r\n\r\n" +
                            "02 01 7f 08  01 05 05 04  03 80 90 a3  18 03 a1 83  \r\n\r\n\r\n" +
                            "\r\n" + header2 + "\r\n\r\n" + "02 01 7f 08  01 \r\n\r\n" +  //
                            "\r\n" + header3 + "\r\n\r\n\r\n\r\n");
}

TEST_F(FrameWriterTest, HeaderVariants) {
    struct Case {
        std::string_view format;
        std::string_view time;
        std::string_view direction;
        const char* header;
    };
    // A Tevitel header leaves out an empty time but keeps the direction brackets even when they
    // are empty. The other two formats keep empty time brackets and carry no card or port.
    const Case cases[] = {
        {kTevitelTag, "12.03.04 10:11", kSendWord,
         "_____[ 1 ]___[ 12.03.04 10:11 ]___[ send ]___card[1]___port[2]_______________________"},
        {kTevitelTag, "", "",
         "_____[ 2 ]___[  ]___card[1]___port[2]_________________________________________"},
        {kCapidogTag, "", kReceiveWord,
         "_____[ 3 ]___[  ]___[ receive ]___________________________________________"},
        {kWatchUsbTag, "10:11:12.345", kSendWord,
         "_____[ 4 ]___[ 10:11:12.345 ]___[ send ]___________________________________________"},
    };
    std::string expected;
    for (const Case& c : cases) {
        // An empty frame passes the default filter, so each block is just the header and its line
        // breaks, numbered 1 to 4.
        Write("", c.format, c.time, c.direction);
        expected += std::string("\r\n") + c.header + "\r\n\r\n\r\n\r\n";
    }
    EXPECT_EQ(Output(), expected);
}

TEST_F(FrameWriterTest, CellsDumpedAsGivenAndBitStringBuilt) {
    Write("02 0A Fc", kWatchUsbTag, "", kReceiveWord, 0, 0);
    // Eight bits per octet, highest first, whatever the letter case: 02 is 00000010, 0A is
    // 00001010 and Fc is 11111100.
    EXPECT_EQ(context_.bitString, "000000100000101011111100");
    EXPECT_EQ(Output(), test::FrameBlock(test::OtherHeader(1, "", "receive"), "02 0A Fc"));
}

TEST_F(FrameWriterTest, DroppedFramesLeaveNoTraceAndNoGap) {
    Write("02 01 7f");
    Write("02 01 01");  // receiver ready, dropped by default
    host_.settings.noReceiverReady = false;
    Write("02 01 01");
    EXPECT_EQ(host_.filterReads, 3);  // settings read afresh for every frame
    // Three frames went in and one was dropped before the counter moved, so the next kept frame is
    // number 2.
    EXPECT_EQ(context_.frameCounter, 2);
    EXPECT_EQ(Output(), test::FrameBlock(test::TevitelHeader(1, "receive", 1, 2), "02 01 7f") +
                            test::FrameBlock(test::TevitelHeader(2, "receive", 1, 2), "02 01 01"));
}

}  // namespace
}  // namespace linkscribe
