/*
 * Checks how single lines of a Tevitel trace are recognised and cut, and which frame blocks a
 * whole trace turns into. Start and Cont build input lines from plain octet lists. The first test
 * passes lines to ParseTevitelLine together with attributes left from before; the others run
 * complete traces through ConvertBytes and compare the text or the progress captions.
 */
#include "conversion/tevitel_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "conversion_fixture.h"

namespace linkscribe {
namespace {

using test::ConvertBytes;
using test::FrameBlock;
using test::TevitelHeader;

// Octets as the format writes them: one space between, a second one between groups of four.
std::string Grouped(const std::string& octets) {
    // Reading with >> splits at any run of blanks, so only the octets matter: "02 01 7f 08 01"
    // becomes "02 01 7f 08  01", and an empty list gives an empty string.
    std::istringstream in(octets);
    std::string octet;
    std::string text;
    int i = 0;
    while (in >> octet) {
        if (i > 0) text += (i % 4 == 0) ? "  " : " ";
        text += octet;
        ++i;
    }
    return text;
}

// The octets begin after 19 characters, as in Cont. The colon is part of what marks a frame start:
// the case below with '?' in its place is neither a start nor a continuation.
std::string Start(const std::string& octets, char direction = 'R', char card = '1',
                  char port = '2') {
    return std::string("l2 #~~") + card + "~~" + port + "~~ " + direction +
           "~~:  " + Grouped(octets);
}
// Blanks stand where Start has the direction and the colon, so a continuation leaves the direction
// of its frame as it was.
std::string Cont(const std::string& octets, char card = '1', char port = '2') {
    return std::string("l2 #~~") + card + "~~" + port + "~~      ~" + Grouped(octets);
}

const std::string kFirst16 = "02 01 7f 08 01 05 05 04 03 80 90 a3 18 03 a1 83";
const std::string kTwenty = kFirst16 + " 81 70 05 0a";

TEST(ParseTevitelLine, ClassifiesCutsAndTakesAttributes) {
    struct Case {
        const char* name;
        std::string line;
        std::string cut;
        const char* direction;  // after parsing, starting from "receive"
        const char* time;       // after parsing, starting from "old"
        int card;               // starting from 5
        int port;               // starting from 6
        bool start;
        bool cont;
    };
    // The gap between groups shrinks to one space, and a space is added at the end even when there
    // are no octets. An empty line, or a log prefix without its colon, gives an empty cut and
    // leaves the attributes alone. Other unrecognised lines do change them: "hello" clears the
    // time and sets card and port to 0.
    const Case cases[] = {
        {"frame start", Start(kFirst16), kFirst16 + " ", "receive", "", 1, 2, true, false},
        {"continuation", Cont("81 70 05 0a"), "81 70 05 0a ", "receive", "", 1, 2, false, true},
        {"sent start", Start("02", 'X', '0', '9'), "02 ", "send", "", 0, 9, true, false},
        {"empty line changes nothing", "", "", "receive", "old", 5, 6, false, false},
        {"no octets", Start(""), " ", "receive", "", 1, 2, true, false},
        {"time stamp", "12.03.04 10:11 " + Start("02 01"), "02 01 ", "receive", "12.03.04 10:11", 1,
         2, true, false},
        {"time stamp and log prefix", "12.03.04 10:11 log 7:" + Start("02"), "02 ", "receive",
         "12.03.04 10:11", 1, 2, true, false},
        {"log prefix", "logger:" + Start("02"), "02 ", "receive", "", 1, 2, true, false},
        {"log without colon is an empty line", "12.03.04 10:11 log l2 #~~1~~2~~ R~~x  02", "",
         "receive", "old", 5, 6, false, false},
        {"X sets send on any line", "l2 #~~3~~4~~ X~~?  02", "02 ", "send", "", 3, 4, false, false},
        {"non-digit card is 0", Start("02", 'R', 'a', ' '), "02 ", "receive", "", 0, 0, true,
         false},
        {"first octet has a space", Start("") + " 2", " 2 ", "receive", "", 1, 2, false, false},
        {"other line", "hello", " ", "receive", "", 0, 0, false, false},
        {"more than 16 octets cut by threes", Start(kFirst16) + " 81 70", kFirst16 + " 81 70 ",
         "receive", "", 1, 2, true, false},
        {"trailing space removed once", Cont("81") + "  ", "81  ", "receive", "", 1, 2, false,
         true},
    };
    for (const Case& c : cases) {
        // No case line carries this time, card or port, so a value the parser leaves alone can be
        // told from one it clears or sets to 0.
        TevitelAttributes attributes{
            .directionWord = "receive", .timeText = "old", .cardNumber = 5, .portNumber = 6};
        // The old text must be gone after each call, also when an empty line cuts to nothing.
        std::string cut = "left from before";
        const TevitelLineKind kind = ParseTevitelLine(c.line, attributes, cut);
        EXPECT_EQ(cut, c.cut) << c.name;
        EXPECT_EQ(attributes.directionWord, c.direction) << c.name;
        EXPECT_EQ(attributes.timeText, c.time) << c.name;
        EXPECT_EQ(attributes.cardNumber, c.card) << c.name;
        EXPECT_EQ(attributes.portNumber, c.port) << c.name;
        EXPECT_EQ(kind.start, c.start) << c.name;
        EXPECT_EQ(kind.cont, c.cont) << c.name;
    }
}

TEST(ReadTevitelTrace, Traces) {
    const std::string frame1 = FrameBlock(TevitelHeader(1, "receive", 1, 2), kTwenty);
    // Time, card and port come from the frame's last line, the continuation stamped 10:12 with
    // card 3 and port 4; "send" comes from its start line.
    const std::string timeHeader =
        "_____[ 1 ]___[ 12.03.04 10:12 ]___[ send ]___card[3]___port[4]_______________________";
    struct Case {
        const char* name;
        std::string trace;
        std::string output;
    };
    // Header numbers count the frames written: where 55 and aa frames are dropped, the third frame
    // of the trace gets number 1. In the lone LF case the CR further on makes "noise" and the
    // start after it one line, so no frame is found.
    const Case cases[] = {
        {"worked example", Start(kFirst16) + "\r\n" + Cont("81 70 05 0a") + "\r\n", frame1},
        {"upper-case octets",
         Start("02 01 7F 08 01 05 05 04 03 80 90 A3 18 03 A1 83") + "\r\n" + Cont("81 70 05 0A") +
             "\r\n",
         frame1},
        {"time and card of the last line",
         "Tevitel\r\n12.03.04 10:11 " + Start("02", 'X', '1', '1') + "\r\n12.03.04 10:12 " +
             Cont("01", '3', '4') + "\r\n",
         FrameBlock(timeHeader, "02 01")},
        {"last continuation without time stamp",
         "Tevitel\r\n12.03.04 10:11 " + Start("02") + "\r\n" + Cont("01") + "\r\n",
         FrameBlock(TevitelHeader(1, "receive", 1, 2), "02 01")},
        {"frame without octets", Start("") + "\r\n",
         FrameBlock(TevitelHeader(1, "receive", 1, 2), "")},
        {"55 and aa frames dropped",
         Start("02 01 55") + "\r\n" + Start("02 01 7f aa") + "\r\n" + Start("02 01 7f") + "\r\n",
         FrameBlock(TevitelHeader(1, "receive", 1, 2), "02 01 7f")},
        {"continuation without frame skipped", Cont("81") + "\r\nnoise\r\n", ""},
        // The last line is read like any other, with or without its line end.
        {"last line start after frame, without line end", Start("02") + "\r\n" + Start("03"),
         FrameBlock(TevitelHeader(1, "receive", 1, 2), "02") +
             FrameBlock(TevitelHeader(2, "receive", 1, 2), "03")},
        {"last line start after frame, with CR LF", Start("02") + "\r\n" + Start("03") + "\r\n",
         FrameBlock(TevitelHeader(1, "receive", 1, 2), "02") +
             FrameBlock(TevitelHeader(2, "receive", 1, 2), "03")},
        {"last line start in front of a Ctrl-Z",
         Start("02") + "\r\n" + Start("03") + "\x1a" + Start("04") + "\r\n",
         FrameBlock(TevitelHeader(1, "receive", 1, 2), "02") +
             FrameBlock(TevitelHeader(2, "receive", 1, 2), "03")},
        {"continuation on the last line, without line end", Start("02") + "\r\n" + Cont("01"),
         FrameBlock(TevitelHeader(1, "receive", 1, 2), "02 01")},
        {"last line start after skipped line converted", "noise\r\n" + Start("03"),
         FrameBlock(TevitelHeader(1, "receive", 1, 2), "03")},
        {"a lone LF in a text with a CR is no line end", "noise\n" + Start("02") + "\r\n", ""},
        {"LF line ends in a text without any CR", "noise\n" + Start("02") + "\n" + Cont("01"),
         FrameBlock(TevitelHeader(1, "receive", 1, 2), "02 01")},
        {"Ctrl-Z ends the file", Start("02") + "\r\n\x1a" + Start("03") + "\r\n",
         FrameBlock(TevitelHeader(1, "receive", 1, 2), "02")},
        {"empty file", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ConvertBytes(c.trace), c.output) << c.name;
}

TEST(ReadTevitelTrace, DroppedFramesStillAdvanceProgress) {
    test::FakeConversionHost host;
    ConvertBytes(Start("02 01 55") + "\r\n" + Start("02 01 01") + "\r\n" + Start("02") + "\r\n",
                 host);
    // Three start lines give three captions although the first frame is dropped, so captions and
    // header numbers can differ.
    EXPECT_EQ(host.captions, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(ReadTevitelTrace, FrameOver260OctetsKeepsCells1To260) {
    std::string trace = Start(kFirst16) + "\r\n";
    // One start line and 20 continuations hold 21 * 16 = 336 octets, more than a frame keeps.
    for (int i = 0; i < 20; ++i) trace += Cont(kFirst16) + "\r\n";
    std::string octets;
    // Sixteen full lines make 256 octets, and the first four of the next line bring them to 260.
    // The rest is left out and starts no second block.
    for (int i = 0; i < 16; ++i) octets += kFirst16 + " ";
    octets += "02 01 7f 08";
    EXPECT_EQ(ConvertBytes(trace), FrameBlock(TevitelHeader(1, "receive", 1, 2), octets));
}

}  // namespace
}  // namespace linkscribe
