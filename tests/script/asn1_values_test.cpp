/*
 * Checks how ASN.1 lengths, tag numbers, object identifiers and IA5 text are read and written out.
 * The first four tests call the reading functions directly with raw octets and cover the edges:
 * overflow, missing octets, reserved forms. The parameterized suite then runs the script lines
 * built on these forms, each case with its own script, frame and expected decode. The last test
 * looks at the summary instead, where a value must appear without the note that the decode line
 * adds.
 */
#include "script/asn1_values.h"

#include <gtest/gtest.h>

#include <string>

#include "script_fixture.h"

namespace linkscribe {
namespace {

// Takes ints so that octets above 0x7f can be written without a narrowing error. Zero octets are
// kept, which a string built from a plain literal would lose.
std::string Octets(std::initializer_list<int> values) {
    std::string octets;
    for (int value : values) octets.push_back(static_cast<char>(value));
    return octets;
}

TEST(EscapedIa5Text, KeepsEveryByteOnItsLineAndNamesTheOnesBeyondIa5) {
    struct Case {
        std::string octets;
        const char* text;
    };
    // A backslash in the text is doubled, so that it can't be mistaken for the start of an escape.
    // The note names each octet beyond IA5 once, in order of first appearance: fc occurs twice in
    // the fourth case but is listed once, before e4.
    const Case cases[] = {
        {"Hans Meyer", "Hans Meyer"},
        {Octets({'a', 0x0d, 0x0a, 'b', 0x09, 0x00, 0x1b, 0x7f}), "a\\r\\nb\\t\\x00\\x1b\\x7f"},
        {"C:\\dir", "C:\\\\dir"},
        {Octets({'M', 0xfc, 'l', 'l', 'e', 'r', 0xe4, 0xfc}),
         "M\\xfcller\\xe4\\xfc (not IA5: \\xfc \\xe4)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapedIa5Text(c.octets), c.text) << c.text;
}

TEST(ObjectIdentifierText, ArcsDottedTheFirstTwoSplit) {
    struct Case {
        std::string octets;
        const char* text;
    };
    // The first subidentifier holds two arcs as 40 * first + second: 2a is 42, so 1.2. The first
    // arc is at most 2, so 88 37 = 8 * 128 + 55 = 1079 gives 2 and 1079 - 80 = 999. In the last
    // case 82 is followed by nine more groups of 7 bits, 2 * 2^63 = 2^64, one more than 64 bits
    // hold, hence a bare question mark without the malformed note.
    const Case cases[] = {
        {Octets({0x04, 0x00, 0x82, 0x67, 0x01, 0x1a}), "0.4.0.359.1.26"},
        {Octets({0x2a, 0x86, 0x48}), "1.2.840"},
        {Octets({0x88, 0x37, 0x03}), "2.999.3"},
        {Octets({0x00}), "0.0"},
        {Octets({0x04, 0x00, 0x82}), "0.4.0.? (malformed: the last subidentifier is not finished)"},
        {Octets({0x81}), "? (malformed: the last subidentifier is not finished)"},
        {Octets({0x01, 0x82, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), "0.1.?"},
    };
    for (const Case& c : cases) EXPECT_EQ(ObjectIdentifierText(c.octets), c.text) << c.text;
}

TEST(Asn1Length, EveryFormOfX690) {
    struct Case {
        std::string length;
        std::string contents;
        const char* text;
        std::size_t number;  // how much of the text is the number
    };
    // Nested elements must be walked, not searched for two zero octets. In the first indefinite
    // case the zeros after 02 01 01 close the inner 30 80, and only the next pair ends the outer
    // element, 10 octets in. In bf 81 01 01 00 the first zero is the contents of a one-octet
    // element. An inner length that overruns (02 05 01) or is reserved (30 ff) makes the end
    // impossible to find.
    const Case cases[] = {
        {Octets({0x05}), "", "5", 1},
        {Octets({0x81, 0xc8}), "", "200 (long form)", 3},
        {Octets({0x82, 0x01, 0x2c}), "", "300 (long form)", 3},
        {Octets({0x89, 1, 0, 0, 0, 0, 0, 0, 0, 0}), "", "? (long form, more than 64 bits)", 1},
        // Contents of nested elements in both forms, then the end-of-contents octets.
        {Octets({0x80}), Octets({0x02, 0x01, 0x05, 0x30, 0x80, 0x02, 0x01, 0x01, 0, 0, 0, 0, 0x05}),
         "indefinite (10 octets up to the end-of-contents octets)", 10},
        {Octets({0x80}), Octets({0, 0}), "indefinite (0 octets up to the end-of-contents octets)",
         10},
        {Octets({0x80}), Octets({0xbf, 0x81, 0x01, 0x01, 0x00, 0, 0}),
         "indefinite (5 octets up to the end-of-contents octets)", 10},
        {Octets({0x80}), Octets({0x02, 0x05, 0x01}),
         "indefinite (malformed: no end-of-contents octets before the end)", 10},
        {Octets({0x80}), Octets({0x30, 0xff, 0, 0}),
         "indefinite (malformed: no end-of-contents octets before the end)", 10},
        {Octets({0xff}), "", "? (reserved form ff, malformed: X.690 8.1.3.5)", 1},
    };
    for (const Case& c : cases) {
        std::size_t number = 0;
        EXPECT_EQ(Asn1LengthText(ReadAsn1Length(c.length, c.contents), number), c.text) << c.text;
        // Set by the call above, so the two checks must stay in this order. For "200 (long form)"
        // it is 3, which cuts the text down to 200.
        EXPECT_EQ(number, c.number) << c.text;
    }
    // The count includes the first octet itself: 83 announces three more, so 4. The indefinite 80
    // and the reserved ff stand alone.
    EXPECT_EQ(LengthOctets(0x7f), 1u);
    EXPECT_EQ(LengthOctets(0x80), 1u);
    EXPECT_EQ(LengthOctets(0x83), 4u);
    EXPECT_EQ(LengthOctets(0xff), 1u);
}

TEST(Base128, OctetsUpToBit8ZeroAndTheirValue) {
    EXPECT_EQ(Base128Octets(Octets({0x81, 0x01, 0x05})), 2u);
    // No octet has bit 8 clear, so the number is unfinished and the count is 0.
    EXPECT_EQ(Base128Octets(Octets({0x81, 0x81})), 0u);
    std::uint64_t value = 0;
    EXPECT_TRUE(Base128Value(Octets({0x81, 0x01}), value));
    EXPECT_EQ(value, 129u);
    // The largest value that fits: one bit from 81, then nine groups of seven ones, 64 bits in
    // all. Starting with 82 instead, as below, needs a 65th bit and must fail rather than wrap to
    // 0.
    EXPECT_TRUE(
        Base128Value(Octets({0x81, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x7f}), value));
    EXPECT_EQ(value, 0xffffffffffffffffu);
    EXPECT_FALSE(
        Base128Value(Octets({0x82, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), value));
}

// The value lines of these forms, each in one StartScript.txt over one frame.
class Asn1ValueLines : public testing::TestWithParam<test::StartScriptCase> {};

TEST_P(Asn1ValueLines, DecodeAsWritten) {
    test::ExpectDecodesAsWritten(GetParam());
}

// Each case gives a name, the script, the frame in hex and the expected decode. After initlength
// the element ends where the length says, so in ShortLengthBoundsTheElement the block takes 0a and
// 0b is read after it. IndefiniteLengthLooksOnlyInsideTheElement has an outer length of 3,
// covering 80 41 42; the zeros behind it must not count as the end. In a choice the position stays
// put, so the pattern line tests 81 again.
const test::StartScriptCase kAsn1ValueCases[] = {
    {"EscapedTextOnOneLine", "ia5escaped  user information:\nxxxxxxxx  never\n",
     "48 69 0d 0a 1b 5b 32 4a e4",
     "48..e4        user information: Hi\\r\\n\\x1b[2J\\xe4 (not IA5: \\xe4)\n"},
    {"EscapedTextOfOneOctet", "ia5escaped(1)  t:\nia5escaped(1)\n", "5c 07",
     "5c  01011100  t: \\\\\n07  00000111  \\x07\n"},
    {"ObjectIdentifierToTheEndOfTheElement",
     "xxxxxxxx  length value(1,8)\ninitlength\nobjectidentifier  operation value:\n"
     "xxxxxxxx  after\n",
     "06 04 00 82 67 01 1a 30",
     "06  00000110  length 6\n04..1a        operation value: 0.4.0.359.1.26\n30  00110000  "
     "after\n"},
    {"HighTagNumberUpToBit8Zero",
     "xxx11111  tag value(6,3)\nbase128int  tag number:\n"
     "xxxxxxxx  length value(1,8)\n",
     "bf 81 01 03", "bf  10111111  tag 5\n81..01        tag number: 129\n03  00000011  length 3\n"},
    {"TagNumberOfOneOctet", "base128int  tag number:\n", "1f", "1f  00011111  tag number: 31\n"},
    {"TagNumberCutShortByTheFrame", "base128int  tag number:\nsummaryvalue  n\n", "81 82",
     "81..82        tag number: ? (cut short)\n"},
    {"ShortLengthBoundsTheElement",
     "asn1length  length:\ninitlength\nchecklength\n(\nxxxxxxxx  contents\n)\nxxxxxxxx  after\n",
     "01 0a 0b", "01  00000001  length: 1\n0a  00001010  contents\n0b  00001011  after\n"},
    {"LongLengthBoundsTheElement",
     "asn1length  length:\ninitlength\nia5string  text:\nxxxxxxxx  after\n", "81 02 41 42 0b",
     "81..02        length: 2 (long form)\n41..42        text: AB\n0b  00001011  after\n"},
    {"LongLengthPastTheFrameIsNoted", "asn1length  length:\ninitlength\n", "82 01 2c 01",
     "82..2c        length: 300 (long form)\n"
     "              malformed: the element runs past the frame (length 300, 1 octet left)\n"},
    {"LengthOctetsCutShortByTheFrame", "asn1length  length:\ninitlength\n", "83 01",
     "83..01        length: ? (cut short)\n"},
    {"IndefiniteLengthEndsBeforeTheEndOfContents",
     "asn1length  length:\ninitlength\nxxxxxxxx  tag\nxxxxxxxx  length\nia5string  contents:\n"
     "xxxxxxxx  eoc\nxxxxxxxx  eoc\n",
     "80 04 02 41 42 00 00",
     "80  10000000  length: indefinite (4 octets up to the end-of-contents octets)\n"
     "04  00000100  tag\n02  00000010  length\n41..42        contents: AB\n"
     "00  00000000  eoc\n00  00000000  eoc\n"},
    {"IndefiniteLengthLooksOnlyInsideTheElement",
     "xxxxxxxx  outer value(1,8)\ninitlength\nasn1length  length:\n", "03 80 41 42 00 00",
     "03  00000011  outer 3\n"
     "80  10000000  length: indefinite (malformed: no end-of-contents octets before the end)\n"},
    {"LengthBelowWhatTheTypeTakesIsNoted",
     "asn1length(1)  length:\nasn1length(0,0)  null:\n"
     "asn1length(1,1)  boolean:\nasn1length(2,4)  range:\n",
     "00 01 02 05",
     "00  00000000  length: 0\n"
     "              malformed: 0 contents octets, the type takes at least 1 (X.690)\n"
     "01  00000001  null: 1\n"
     "              malformed: 1 contents octet, the type takes 0 (X.690)\n"
     "02  00000010  boolean: 2\n"
     "              malformed: 2 contents octets, the type takes 1 (X.690)\n"
     "05  00000101  range: 5\n"
     "              malformed: 5 contents octets, the type takes 2 to 4 (X.690)\n"},
    {"LengthInAChoiceDoesNotMove", "choice\nasn1length  length:\n1-------  long form\neoc\n",
     "81 05", "81..05        length: 5 (long form)\n    1-------  long form\n"},
};

// GoogleTest needs these names to be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, Asn1ValueLines, testing::ValuesIn(kAsn1ValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The summary takes a length's or tag number's number, a text without its note.
TEST(Asn1ValueLine, SummaryTakesTheValueAlone) {
    test::ScriptCase run;
    // The lines use up the frame in turn: 81 05 is the length 5, e4 0d the text, 81 00 the number
    // 128, and 2a 03 the identifier 1.2.3. The text's note on e4 must not reach the summary.
    run.Script("StartScript.txt",
               "asn1length  l\nsummaryvalue  l=\nia5escaped(2)  t\nsummaryvalue  t=\n"
               "base128int  n\nsummaryvalue  n=\nobjectidentifier(2)  o\nsummaryvalue  o=\n");
    run.Decode("81 05 e4 0d 81 00 2a 03");
    EXPECT_EQ(run.engine.Summary().Text, "l=5  t=\\xe4\\r  n=128  o=1.2.3");
}

}  // namespace
}  // namespace linkscribe
