#include "conversion/frame_filter.h"

#include <gtest/gtest.h>

#include <string>

#include "conversion/octet_cells.h"

namespace linkscribe {
namespace {

TEST(FrameFilter, ControlTextToIntReadsLikeThePlatform) {
    struct Case {
        const char* text;
        int value;
    };
    // A minus sign counts only when the digits run to the end of the text: "-3" gives -3, but "-3
    // " and "-5x" give 3 and 5. Leading blanks are skipped, a leading tab is not. A decimal digit
    // that would overflow ends the reading, so 2147483648 becomes 214748364, while hex may fill
    // all 32 bits and $FFFFFFFF is -1. The lowest int is spelled as a subtraction because
    // 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"", 0},
        {"0", 0},
        {"7", 7},
        {"30 ", 30},
        {"  12", 12},
        {"-3", -3},
        {"-3 ", 3},
        {"+5", 5},
        {"12abc", 12},
        {"1 2", 1},
        {"-", 0},
        {"- 5", 0},
        {"abc", 0},
        {"  ", 0},
        {"\t5", 0},
        {"$ff", 255},
        {"$FF", 255},
        {"x10", 16},
        {"X10", 16},
        {"0x1F", 31},
        {"0X1f", 31},
        {"0x", 0},
        {"$", 0},
        {"-0x10", -16},
        {"-$10 ", 16},
        {"0x1g", 1},
        {"-1", -1},
        {"2147483647", 2147483647},
        {"2147483648", 214748364},
        {"-2147483648", -2147483647 - 1},
        {"-5x", 5},
        {"$FFFFFFFF", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControlTextToInt(c.text), c.value) << '"' << c.text << '"';
}

// A frame of octet text, its cells beside it.
struct OctetFrame {
    explicit OctetFrame(const std::string& octetText, int card = 0, int port = 0) {
        CellsFromOctetText(octetText, cells);
        frame.octets = cells;
        frame.cardNumber = card;
        frame.portNumber = port;
    }
    OctetFrame(const OctetFrame&) = delete;
    std::string cells;
    TraceFrame frame;
};

TEST(FrameFilter, Decisions) {
    const FilterSettings rrOff{.noReceiverReady = false};
    struct Case {
        const char* name;
        const char* octets;
        FilterSettings settings;
        int card;
        int port;
        bool kept;
    };
    const Case cases[] = {
        {"RR dropped by default", "02 01 01 09", {}, 0, 0, false},
        {"RNR kept", "02 01 05 09", {}, 0, 0, true},
        {"RR kept with filter off", "02 01 01 09", rrOff, 0, 0, true},
        {"RR needs exactly 01", "02 01 1 ", {}, 0, 0, true},
        {"empty frame kept", "", {}, 0, 0, true},
        {"TEI 64 from 81", "00 81 00 00", {.teiOn = true, .teiText = "64"}, 0, 0, true},
        {"TEI 63 from 7f", "00 7f 00 00", {.teiOn = true, .teiText = "64"}, 0, 0, false},
        {"CR 1 flag set", "00 81 00 00 08 01 81 05", {.callReferenceOn = true}, 0, 0, true},
        {"CR 1 flag clear", "00 81 00 00 08 01 01 05", {.callReferenceOn = true}, 0, 0, true},
        {"CR 2 not 1", "00 81 00 00 08 01 02 05", {.callReferenceOn = true}, 0, 0, false},
        {"UI frame length in octet 5",
         "02 ff 03 08 01 05 05",
         {.callReferenceOn = true, .callReferenceText = "5"},
         0,
         0,
         true},
        {"UI frame with poll bit",
         "02 ff 13 08 01 05 05",
         {.callReferenceOn = true, .callReferenceText = "5"},
         0,
         0,
         true},
        {"two-octet CR",
         "00 81 00 00 08 02 80 0a 05",
         {.callReferenceOn = true, .callReferenceText = "10"},
         0,
         0,
         true},
        {"two-octet CR in hex text",
         "00 81 00 00 08 02 80 0a 05",
         {.callReferenceOn = true, .callReferenceText = "$a"},
         0,
         0,
         true},
        {"short frame has CR -1", "02 01 7f", {.callReferenceOn = true}, 0, 0, false},
        {"short frame matches -1",
         "02 01 7f",
         {.callReferenceOn = true, .callReferenceText = "-1"},
         0,
         0,
         true},
        {"length 3 gives -1",
         "00 81 00 00 08 03 01 02 03",
         {.callReferenceOn = true, .callReferenceText = "-1"},
         0,
         0,
         true},
        {"empty CR text is 0",
         "00 81 00 00 08 01 80",
         {.callReferenceOn = true, .callReferenceText = ""},
         0,
         0,
         true},
        {"empty CR text drops CR 1",
         "00 81 00 00 08 01 81",
         {.callReferenceOn = true, .callReferenceText = ""},
         0,
         0,
         false},
        {"upper-case CR read like lower case",
         "00 81 00 00 08 01 8A",
         {.callReferenceOn = true, .callReferenceText = "10"},
         0,
         0,
         true},
        {"upper-case TEI and two-octet CR",
         "00 FD 00 00 08 02 8A BC",
         {.teiOn = true, .teiText = "126", .callReferenceOn = true, .callReferenceText = "$abc"},
         0,
         0,
         true},
        {"card matches", "02 01 7f", {.cardNumberOn = true, .cardNumberText = "3"}, 3, 0, true},
        {"card differs", "02 01 7f", {.cardNumberOn = true, .cardNumberText = "3"}, 4, 0, false},
        {"card with trailing blank",
         "02 01 7f",
         {.cardNumberOn = true, .cardNumberText = "30 "},
         30,
         0,
         true},
        {"card -3 blank is 3",
         "02 01 7f",
         {.cardNumberOn = true, .cardNumberText = "-3 "},
         3,
         0,
         true},
        {"card off ignores text", "02 01 7f", {.cardNumberText = "junk"}, 7, 0, true},
        {"port matches", "02 01 7f", {.portNumberOn = true, .portNumberText = "2"}, 0, 2, true},
        {"port differs", "02 01 7f", {.portNumberOn = true, .portNumberText = "2"}, 0, 1, false},
        {"all pass together",
         "00 81 00 00 08 01 81",
         {.cardNumberOn = true,
          .cardNumberText = "1",
          .portNumberOn = true,
          .portNumberText = "2",
          .teiOn = true,
          .teiText = "64",
          .callReferenceOn = true},
         1,
         2,
         true},
        {"one failing filter drops",
         "00 81 00 00 08 01 81",
         {.cardNumberOn = true,
          .cardNumberText = "1",
          .portNumberOn = true,
          .portNumberText = "3",
          .teiOn = true,
          .teiText = "64",
          .callReferenceOn = true},
         1,
         2,
         false},
    };
    for (const Case& c : cases) {
        const OctetFrame octets(c.octets, c.card, c.port);
        EXPECT_EQ(FrameFilter(c.settings).Keeps(octets.frame), c.kept) << c.name;
    }
}

// The texts are converted when the filter is made: what the controls say afterwards plays no
// part, and a filter that is off never looks at its text.
TEST(FrameFilter, TextsConvertedOnceWhenMade) {
    FilterSettings settings{.teiOn = true, .teiText = "64", .callReferenceText = "junk"};
    const FrameFilter filter(settings);
    settings.teiText = "63";
    settings.noReceiverReady = false;
    const OctetFrame tei64("00 81 00 00 08 01 81");
    const OctetFrame tei63("00 7f 00 00 08 01 81");
    const OctetFrame receiverReady("00 81 01 00");
    EXPECT_TRUE(filter.Keeps(tei64.frame));
    EXPECT_FALSE(filter.Keeps(tei63.frame));
    EXPECT_FALSE(filter.Keeps(receiverReady.frame));
    // The filter of the program's start drops receiver-ready frames only.
    EXPECT_FALSE(FrameFilter().Keeps(receiverReady.frame));
    EXPECT_TRUE(FrameFilter().Keeps(tei63.frame));
}

TEST(FrameFilter, TeiAndCallReferenceValues) {
    EXPECT_EQ(FrameTei(OctetFrame("00 81").frame), 64);
    EXPECT_EQ(FrameTei(OctetFrame("00").frame), 0);
    EXPECT_EQ(FrameTei(OctetFrame("FC FF").frame), 127);
    EXPECT_EQ(FrameCallReference(OctetFrame("02 ff 03 08 01 05 05").frame), 5);
    EXPECT_EQ(FrameCallReference(OctetFrame("00 81 00 00 08 02 ff 0a").frame), 0x7f0a);
    EXPECT_EQ(FrameCallReference(OctetFrame("00 81 00 00 08 00").frame), -1);
}

}  // namespace
}  // namespace linkscribe
