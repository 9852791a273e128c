/*
 * Builds small W@tchUSB traces as strings, converts them with ConvertBytes and compares the whole
 * output with blocks made by the fixture's helpers. Frame lays out one trace line at fixed
 * columns; the tests join such lines, with or without kHead in front. The first test varies line
 * ends, directions and odd lines, the second sends one trace of mixed-case octets through several
 * filter settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "conversion_fixture.h"

namespace linkscribe {
namespace {

using test::ConvertBytes;
using test::FrameBlock;
using test::OtherHeader;

// Columns 3 and 6 '.', column 9 '-', the time text in columns 10 to 21, the direction in
// column 23, the octets from column 30.
std::string Frame(const std::string& octets, char direction = 'N',
                  const std::string& time = "10:11:12.345") {
    // The prefix has 9 characters and the time 12, so 9 + 12 + 1 + 1 + 6 = 29 and the octets start
    // at column 30. A time of another length would shift the direction and the octets.
    return "12.34.56-" + time + "~" + direction + "~~~~~~" + octets;
}

const std::string kHead = "--------- W@tchUSB\r\n";

TEST(ReadWatchUSBTrace, Traces) {
    const std::string received = OtherHeader(1, "10:11:12.345", "receive");
    struct Case {
        const char* name;
        std::string trace;
        std::string output;
    };
    // 'N' gives receive and 'T' send; '?' is neither, so the direction of the frame before stays.
    // "ab.cd." has dots at its own places 3 and 6 and yields a second block without time or
    // octets.
    const Case cases[] = {
        {"worked example", Frame("02 01 7f 08 01 05") + "\r\n",
         FrameBlock(received, "02 01 7f 08 01 05")},
        {"sent, then other direction keeps it",
         kHead + Frame("02", 'T') + "\r\n" + Frame("03", '?') + "\r\n",
         FrameBlock(OtherHeader(1, "10:11:12.345", "send"), "02") +
             FrameBlock(OtherHeader(2, "10:11:12.345", "send"), "03")},
        {"upper case kept", kHead + Frame("02 0A FF") + "\r\n", FrameBlock(received, "02 0A FF")},
        // The last line is read like any other, with or without its line end.
        {"frame on the last line, without line end", kHead + Frame("02"),
         FrameBlock(received, "02")},
        {"frame on the only line", Frame("02"), FrameBlock(received, "02")},
        {"frame on the last line in front of a Ctrl-Z", kHead + Frame("02") + "\x1a\r\n",
         FrameBlock(received, "02")},
        {"LF line ends in a text without any CR",
         kHead.substr(0, kHead.size() - 2) + "\n" + Frame("02") + "\n" + Frame("03", 'T') + "\n",
         FrameBlock(received, "02") + FrameBlock(OtherHeader(2, "10:11:12.345", "send"), "03")},
        {"empty line in the middle skipped", kHead + "\r\n" + Frame("02") + "\r\n",
         FrameBlock(received, "02")},
        {"short frame line has no octets", kHead + "12.34.56-10:11" + "\r\n",
         FrameBlock(OtherHeader(1, "10:11", ""), "")},
        {"octet text is examined again", kHead + Frame("ab.cd.") + "\r\n",
         FrameBlock(received, "ab cd") + FrameBlock(OtherHeader(2, "", "receive"), "")},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertBytes(c.trace), c.output) << c.name;
}

TEST(ReadWatchUSBTrace, UpperCaseOctetsFilterLikeLowerCase) {
    // The TEI is the second octet without its lowest bit: FF gives 127, Fd 126, 81 gives 64. The
    // top bit of 8A is the call reference flag, so 8A and 0a both carry reference 10.
    const std::string trace = kHead + Frame("FC FF 03 0F", 'T') + "\r\n" +
                              Frame("00 81 00 00 08 01 8A 05") + "\r\n" +
                              Frame("00 Fd 00 00 08 01 0a 05") + "\r\n";
    struct Case {
        const char* name;
        FilterSettings settings;
        std::string output;
    };
    // Numbers count the frames that pass: the third frame is headed 1 under TEI 126 but 2 under
    // call reference 10.
    const Case cases[] = {
        {"TEI 127",
         {.teiOn = true, .teiText = "127"},
         FrameBlock(OtherHeader(1, "10:11:12.345", "send"), "FC FF 03 0F")},
        {"TEI 126",
         {.teiOn = true, .teiText = "126"},
         FrameBlock(OtherHeader(1, "10:11:12.345", "receive"), "00 Fd 00 00 08 01 0a 05")},
        {"call reference 10",
         {.callReferenceOn = true, .callReferenceText = "10"},
         FrameBlock(OtherHeader(1, "10:11:12.345", "receive"), "00 81 00 00 08 01 8A 05") +
             FrameBlock(OtherHeader(2, "10:11:12.345", "receive"), "00 Fd 00 00 08 01 0a 05")},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertBytes(trace, c.settings), c.output) << c.name;
}

}  // namespace
}  // namespace linkscribe
