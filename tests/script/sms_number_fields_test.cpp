/*
 * Checks the lines that decode SMS texts and packed phone numbers: list sms, list ems, number and
 * danumber. A table of cases runs one script over one frame each and compares the bytes written,
 * with lengths that are zero, too long or outside the frame among them. Two tests stand apart: one
 * builds a very long expected output in a loop, the other calls DecodeShortMessage directly to
 * look at the engine state it leaves.
 */
#include "script/sms_number_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_fixture.h"

namespace linkscribe {
namespace {

using test::Crlf;
using test::ScriptCase;

// Packs 7-bit characters into octets as the default alphabet does (3GPP TS 23.038 6.1.2.1.1).
std::string PackedHex(std::string_view text) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    unsigned bits = 0;
    int count = 0;
    auto emit = [&] {
        hex.push_back(kDigits[(bits >> 4) & 0xf]);
        hex.push_back(kDigits[bits & 0xf]);
        hex.push_back(' ');
        bits >>= 8;
        count -= 8;
    };
    for (char c : text) {
        // Each character goes above the bits still waiting, low bits first. For "he", 68 and then
        // 65 shifted by 7 give 32e8: octet e8 is emitted and the 6 bits of 32 wait for the next
        // character.
        bits |= static_cast<unsigned>(c & 0x7f) << count;
        count += 7;
        if (count >= 8) emit();
    }
    // One to seven bits can be left over; they go out as a last octet filled up with zeros.
    if (count > 0) emit();
    return hex;
}

constexpr const char* kTextLabel = "              SMS_TEXT            : ";
// As wide as kTextLabel, so that continued text lines up under the first line.
const std::string kLabelBlanks(36, ' ');

struct FieldCase {
    std::string name;
    std::string script;
    std::string frame;
    std::string output;  // "\n" stands for CR LF
};

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class SmsAndNumbers : public testing::TestWithParam<FieldCase> {};

TEST_P(SmsAndNumbers, DecodeAsWritten) {
    const FieldCase& c = GetParam();
    ScriptCase run;
    run.Script("StartScript.txt", c.script);
    EXPECT_EQ(run.Decode(c.frame), Crlf(c.output));
}

// For list sms the length octet counts one more than the characters printed: 6 gives the five of
// "hello". For list ems the header length and 2 are taken off: 9 - 2 - 2 leaves "abcde", and a
// result below zero prints an empty text. A line break follows every 40th character, even when no
// text is left.
std::vector<FieldCase> Cases() {
    const std::string text81(81, 'q');
    const std::string text40(40, 'r');
    // The argument of number and danumber is how many octets back the length stands. For number it
    // counts octets, including those already passed: number(2) with length 3 leaves 21 f3, read
    // low half first as 123 with the closing f dropped. For danumber it counts digits, so 5 takes
    // the three octets 21 43 f5. An argument that cannot be read counts as 0, which makes the
    // current octet the length.
    return {
        {"SmsPrintsLengthMinusOneCharacters", "list sms\nxxxxxxxx  next\n",
         "06 e8 32 9b fd 06 99 77",
         "06  00000110  SMS_LENGTH          : 6\n" + std::string(kTextLabel) +
             "hello\n77  01110111  next\n"},
        {"SmsWithHexOff", "hex off\nlist sms\n", "06 e8 32 9b fd 06 99",
         "    00000110  SMS_LENGTH          : 6\n" + std::string(kTextLabel) + "hello\n"},
        {"SmsOfLengthZero", "list sms\nxxxxxxxx  next\n", "00 55",
         "00  00000000  SMS_LENGTH          : 0\n55  01010101  next\n"},
        {"SmsInsideASkippedBlock", "0000000z  never\n(\nlist sms\n)\n", "00",
         "00  00000000  SMS_LENGTH          : 0\n"},
        {"EmsWithHeader", "list ems\n", "09 02 00 03 " + PackedHex("abcdef"),
         "09  00001001  SMS_LENGTH          : 9\n"
         "02  00000010  HEADER_LENGTH       : 2\n"
         "              HEADER              : 00 03 \n" +
             std::string(kTextLabel) + "abcde\n"},
        {"EmsHeaderAsLongAsTheMessage", "list ems\nxxxxxxxx  next\n", "02 03 01 02 03 44",
         "02  00000010  SMS_LENGTH          : 2\n"
         "03  00000011  HEADER_LENGTH       : 3\n"
         "              HEADER              : 01 02 03 \n" +
             std::string(kTextLabel) + "\n44  01000100  next\n"},
        {"SmsOf81CharactersTakesThreeLines", "list sms\n", "52 " + PackedHex(text81 + "!"),
         "52  01010010  SMS_LENGTH          : 82\n" + std::string(kTextLabel) +
             text81.substr(0, 40) + "\n" + kLabelBlanks + text81.substr(40, 40) + "\n" +
             kLabelBlanks + "q\n"},
        {"SmsOfExactly40CharactersEndsWithBlanks", "list sms\n", "29 " + PackedHex(text40 + "!"),
         "29  00101001  SMS_LENGTH          : 41\n" + std::string(kTextLabel) + text40 + "\n" +
             kLabelBlanks + "\n"},
        {"Number", "xxxxxxxx  length\nxxxxxxxx  type\nnumber(2)\nxxxxxxxx  next\n",
         "03 a1 21 f3 44",
         "03  00000011  length\na1  10100001  type\n21..f3        number              : 123\n"
         "44  01000100  next\n"},
        {"NumberWithoutDigitOctets",
         "xxxxxxxx  length\nxxxxxxxx  type\nnumber(2)\nxxxxxxxx  next\n", "01 a1 21",
         "01  00000001  length\na1  10100001  type\n21  00100001  next\n"},
        {"NumberKeepsALowF", "xxxxxxxx  length\nnumber( 1)\n", "02 21 3f",
         "02  00000010  length\n21..3f        number              : 12f3\n"},
        {"NumberWithoutParenthesisCountsFromHere", "number(2\n", "01 21",
         "01..21        number              : 1012\n"},
        {"NumberLengthBeforeTheFrame", "number(5)\nxxxxxxxx  next\n", "21 43",
         "21..21        number              : \n21  00100001  next\n"},
        {"NumberWithAHugeOffset", "number(99999999999999999999999)\n", "21",
         "21..21        number              : \n"},
        {"AddressNumber", "xxxxxxxx  length\nxxxxxxxx  type\ndanumber(2)\n", "05 a1 21 43 f5",
         "05  00000101  length\na1  10100001  type\n21..f5        number              : 12345\n"},
        {"AddressNumberOfZeroDigits", "xxxxxxxx  length\ndanumber(1)\nxxxxxxxx  next\n", "00 21",
         "00  00000000  length\n21  00100001  next\n"},
        {"AddressNumberPastTheEnd", "xxxxxxxx  length\ndanumber(1)\n", "09 21",
         "09  00001001  length\n21..00        number              : 1200000000\n"},
        {"AddressNumberLengthBeforeTheFrame", "danumber(9)\nxxxxxxxx  next\n", "21",
         "21  00100001  next\n"},
        {"AddressNumberNonDigitOffsetIsZero", "danumber(x)\n", "02 21",
         "02..02        number              : 20\n"},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, SmsAndNumbers, testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

TEST(DecodeShortMessage, LengthClaimingMoreThanTheFrameHolds) {
    ScriptCase run;
    run.Script("StartScript.txt", "list ems\n#not reached\n");
    const std::string output = run.Decode("ff");
    // 255 claimed and a missing header length 0: 253 characters printed, all of them 0.
    std::string expected =
        "ff  11111111  SMS_LENGTH          : 255\r\n"
        "00    HEADER_LENGTH       : 0\r\n"
        "              HEADER              : \r\n" +
        std::string(kTextLabel);
    // 255 - 0 - 2 gives 253 characters: six full lines of 40 and a last one of 13.
    for (int g = 1; g <= 253; ++g) {
        expected.push_back('\0');
        if (g % 40 == 0) expected += "\r\n" + kLabelBlanks;
    }
    expected += "\r\n";
    EXPECT_EQ(output, expected);
}

TEST(DecodeShortMessage, MovesPastTheGatheredOctetsAndKeepsTheTestState) {
    const std::string bits = test::BitsOf("06 e8 32 9b fd 06 99");
    EngineState state;
    state.LastMatched = false;
    state.LastValue = 9;
    state.FieldCount = 2;
    TextFileWriter unused;
    DecodeShortMessage("list sms", state, bits, unused);
    // Positions count from 1, so 57 is just behind the 56 bits: the length octet and the six it
    // claims are used up, though only five characters are printed.
    EXPECT_EQ(state.BitPos, 1 + 8 + 6 * 8);
    EXPECT_FALSE(state.LastMatched);
    EXPECT_EQ(state.LastValue, 9);
    EXPECT_EQ(state.FieldCount, 2);
    EXPECT_EQ(state.LastPrintedPos, 0);
}

}  // namespace
}  // namespace linkscribe
