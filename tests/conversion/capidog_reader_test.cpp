/*
 * Checks how a Capidog text trace becomes numbered frame blocks. Two helpers build trace lines by
 * column, a start line that opens a frame and a continuation line that adds octets to it, and a
 * table pairs small traces with the exact text the conversion must give. The rows run through
 * ConvertBytes and compare its whole output, so a change in the header or the dump layout shows up
 * here as well as a change in the reading of lines. A separate test covers a frame with more
 * octets than are kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "conversion_fixture.h"

namespace linkscribe {
namespace {

using test::ConvertBytes;
using test::FrameBlock;
using test::OtherHeader;

// Columns 3 and 6 '.', the time text in columns 10 to 20, the direction in column 23, the
// octets from column 30.
std::string Start(const std::string& octets, char direction = '>',
                  const std::string& time = "10:11:12.34") {
    return "12.34.56 " + time + "  " + direction + "~~~~~~" + octets;
}
// Twenty-nine blanks put the first octet in column 30, right under the octets of a start line. The
// rows that spoil this form touch columns 31 and 32 only, and there the line adds nothing and
// closes the frame.
std::string Cont(const std::string& octets) {
    return std::string(29, ' ') + octets;
}

// Sixteen octets go on the start line; kTwenty adds the four that the worked example puts on its
// continuation line, so both lines have to end up in one dump.
const std::string kFirst16 = "02 01 7f 08 01 05 05 04 03 80 90 a3 18 03 a1 83";
const std::string kTwenty = kFirst16 + " 81 70 05 0a";

TEST(ReadCapidogTrace, Traces) {
    // The header of frame 1, shared by many rows. A row with a second frame builds that header
    // itself, because the frame number counts up.
    const std::string received = OtherHeader(1, "10:11:12.34", "receive");
    struct Case {
        const char* name;
        std::string trace;
        // The whole expected text, headers included. '>' must come out as "receive" and '<' as
        // "send"; any other character keeps the direction of the frame before, which is empty for
        // the first frame.
        std::string output;
    };
    // A longer line without the dots is passed over and the next start line still opens a frame,
    // while a short line, an empty line or a Ctrl-Z stops the reading, so the start line behind it
    // gives no block. A start line may itself be short: "12.34.56 10:1" yields the time 10:1 and
    // no direction, "12.34.56" yields neither.
    const Case cases[] = {
        {"worked example", Start(kFirst16) + "\r\n" + Cont("81 70 05 0a") + "\r\n",
         FrameBlock(received, kTwenty)},
        {"upper-case octets", Start("02 01 7F") + "\r\n" + Cont("A1 83") + "\r\n",
         FrameBlock(received, "02 01 7f a1 83")},
        {"several continuation lines",
         Start("02") + "\r\n" + Cont("01 7f") + "\r\n" + Cont("08 01") + "\r\n",
         FrameBlock(received, "02 01 7f 08 01")},
        {"single-octet continuation in the middle",
         Start("02") + "\r\n" + Cont("01 7f") + "\r\n" + Cont("81") + "\r\n" + Start("03", '<') +
             "\r\n",
         FrameBlock(received, "02 01 7f 81") +
             FrameBlock(OtherHeader(2, "10:11:12.34", "send"), "03")},
        {"single-octet continuation on the last line, with line end",
         Start("02") + "\r\n" + Cont("81") + "\r\n", FrameBlock(received, "02 81")},
        {"single-octet continuation on the last line, without line end",
         Start("02") + "\r\n" + Cont("81"), FrameBlock(received, "02 81")},
        {"single-octet continuation after a full line", Start(kFirst16) + "\r\n" + Cont("8A"),
         FrameBlock(received, kFirst16 + " 8a")},
        {"continuation with a blank in column 31 ends the frame",
         Start("02") + "\r\n" + Cont("8 ") + "\r\n" + Start("03") + "\r\n",
         FrameBlock(received, "02") + FrameBlock(OtherHeader(2, "10:11:12.34", "receive"), "03")},
        {"continuation with text in column 32 ends the frame",
         Start("02") + "\r\n" + Cont("811") + "\r\n" + Start("03") + "\r\n",
         FrameBlock(received, "02") + FrameBlock(OtherHeader(2, "10:11:12.34", "receive"), "03")},
        {"short line ends the reading", Start("02") + "\r\nshort\r\n" + Start("03") + "\r\n",
         FrameBlock(received, "02")},
        {"empty line ends the reading", Start("02") + "\r\n\r\n" + Start("03") + "\r\n",
         FrameBlock(received, "02")},
        // The last line is read like any other, with or without its line end.
        {"frame on the last line, without line end", Start("02") + "\r\n" + Start("03"),
         FrameBlock(received, "02") + FrameBlock(OtherHeader(2, "10:11:12.34", "receive"), "03")},
        {"frame on the last line, with CR LF", Start("02") + "\r\n" + Start("03") + "\r\n",
         FrameBlock(received, "02") + FrameBlock(OtherHeader(2, "10:11:12.34", "receive"), "03")},
        {"frame on the only line", Start("02"), FrameBlock(received, "02")},
        {"LF line ends in a text without any CR",
         Start("02") + "\n" + Cont("01 7f") + "\n" + Start("03", '<'),
         FrameBlock(received, "02 01 7f") +
             FrameBlock(OtherHeader(2, "10:11:12.34", "send"), "03")},
        {"start line without octets", Start("") + "\r\n", FrameBlock(received, "")},
        {"other direction keeps the last one",
         Start("02", '<') + "\r\n" + Start("03", '?') + "\r\n",
         FrameBlock(OtherHeader(1, "10:11:12.34", "send"), "02") +
             FrameBlock(OtherHeader(2, "10:11:12.34", "send"), "03")},
        {"no direction yet", Start("02", '?') + "\r\n",
         FrameBlock(OtherHeader(1, "10:11:12.34", ""), "02")},
        {"short start line: short time, empty time", "12.34.56 10:1\r\n12.34.56\r\n",
         FrameBlock(OtherHeader(1, "10:1", ""), "") + FrameBlock(OtherHeader(2, "", ""), "")},
        {"lines without dots skipped",
         Start("02") + "\r\na line of noise\r\n" + Start("03") + "\r\n",
         FrameBlock(received, "02") + FrameBlock(OtherHeader(2, "10:11:12.34", "receive"), "03")},
        {"frame on the last line in front of a Ctrl-Z",
         Start("02") + "\r\n" + Start("03") + "\r\n\x1a" + Start("04") + "\r\n",
         FrameBlock(received, "02") + FrameBlock(OtherHeader(2, "10:11:12.34", "receive"), "03")},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertBytes(c.trace), c.output) << c.name;
}

TEST(ReadCapidogTrace, FrameOver260OctetsKeepsCells1To260) {
    std::string octets;
    // Octets 1 to 260 are 5a and 261 to 300 are ff, so one octet too many, or octets kept from the
    // wrong end, would show as ff in the dump.
    for (int i = 0; i < 300; ++i)
        octets += (i == 0 ? "" : " ") + std::string(i < 260 ? "5a" : "ff");
    std::string kept;
    for (int i = 0; i < 260; ++i) kept += "5a ";
    EXPECT_EQ(ConvertBytes(Start(octets) + "\r\n"),
              FrameBlock(OtherHeader(1, "10:11:12.34", "receive"), kept));
}

}  // namespace
}  // namespace linkscribe
