/*
 * Packs texts into one buffer and reads them back, to show that no byte changes and that texts
 * differing only in their numbers take little room. The packer keeps the patterns the texts share,
 * so the packer that wrote a buffer is also the one that reads it. Packed texts lie one behind the
 * other without a separator the caller sees; Skip and Unpack move a pointer from one to the next.
 * The tests go through awkward numbers and bytes, the longest pattern and more patterns than are
 * kept.
 */
#include "calls/text_packer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace linkscribe {
namespace {

// Texts packed one behind the other read back byte for byte, also past a skipped one and as
// their start only.
void ExpectPackedReadBack(TextPacker& packer, const std::vector<std::string>& texts) {
    std::string packed;
    for (const std::string& text : texts) packer.Pack(text, packed);
    // One more text behind the others, so that a wrong step over the last of them is noticed too.
    packer.Pack("end", packed);
    const auto* at = reinterpret_cast<const unsigned char*>(packed.data());
    std::string room;
    for (const std::string& text : texts) {
        const unsigned char* next = at;
        // Skip must land where the full Unpack below leaves its pointer; the two are compared at
        // the end of the round.
        packer.Skip(next);
        const unsigned char* start = at;
        // A partial read may return more than was asked for, but no less than atLeast or the whole
        // text, whichever is shorter, and it must be the start of the text.
        for (const std::size_t atLeast : {std::size_t{0}, std::size_t{1}, std::size_t{9}}) {
            const std::string_view begun = packer.Unpack(start, room, atLeast);
            ASSERT_GE(begun.size(), std::min(atLeast, text.size())) << text;
            ASSERT_EQ(begun, std::string_view(text).substr(0, begun.size())) << text;
            // Unpack moved the pointer, so it goes back to the start of this text for the next
            // length.
            start = at;
        }
        ASSERT_EQ(packer.Unpack(at, room), text);
        ASSERT_EQ(at, next) << text;
    }
    ASSERT_EQ(packer.Unpack(at, room), "end");
    // The pointer ends exactly at the end of the buffer: nothing is left over and nothing was read
    // beyond it.
    ASSERT_EQ(at, reinterpret_cast<const unsigned char*>(packed.data() + packed.size()));
}

// Digits and letters in turn: as many numbers as a pattern can hold.
std::string DigitsAndLetters(std::size_t size) {
    std::string text;
    // A size of 255 gives "0a2a4a...", with a digit at each even index and thus 128 separate
    // numbers.
    for (std::size_t i = 0; i < size; ++i)
        text += i % 2 == 0 ? static_cast<char>('0' + i % 10) : 'a';
    return text;
}

TEST(TextPacker, EveryTextReadsBackByteForByte) {
    struct Case {
        const char* name;
        std::string text;
    };
    // Leading zeros must survive although they do not change a number's value. The text with a NUL
    // is given its length, as the NUL would otherwise end it. 253 letters and "12" make 255 bytes,
    // and one letter more makes 256, the two sides of the limit.
    const Case cases[] = {
        {"empty", ""},
        {"no digits", "SABME P"},
        {"digits only", "463"},
        {"zero", "0"},
        {"zeros only", "000"},
        {"leading zeros", "from 0301 to 007"},
        {"many leading zeros", "00000000042"},
        {"numbers at both ends", "12 N(S)=5 N(R)=127  CR 4"},
        {"eighteen digits", "123456789012345678"},
        {"nineteen digits", "x 1234567890123456789 y"},
        {"largest number", "999999999999999999"},
        {"bytes above 127 and NUL", std::string("a\0b\xe4\xff 12\r\n", 11)},
        {"longest pattern", std::string(253, 'x') + "12"},
        {"longer than a pattern", std::string(254, 'x') + "12"},
        {"a digit and a letter in turn", DigitsAndLetters(255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextPacker packer;
        // The added 9 moves a case to its neighbour: "0" becomes "09" with a leading zero, and
        // eighteen digits become nineteen.
        ExpectPackedReadBack(packer, {c.text, c.text + "9"});
    }
    // All together through one packer, some sharing their patterns.
    TextPacker packer;
    std::vector<std::string> texts;
    for (const Case& c : cases) texts.push_back(c.text);
    ExpectPackedReadBack(packer, texts);
}

TEST(TextPacker, TextsAlikeButForTheirNumbersShareAPatternAndTakeAFewBytes) {
    TextPacker packer;
    std::string packed;
    for (int i = 0; i < 1000; ++i) {
        // Three numbers change from text to text and the words stay, so one pattern serves all
        // 1000. The shortest text has 35 characters, against fewer than 6 packed bytes on average.
        packer.Pack("I N(S)=" + std::to_string(i % 128) + " N(R)=" + std::to_string(i % 7) +
                        "  CR " + std::to_string(i) + " dest  CONNECT",
                    packed);
    }
    EXPECT_EQ(packer.Patterns(), 1u);
    EXPECT_LT(packed.size(), 1000u * 6);
}

// Once no pattern more is kept, texts of new ones are kept whole, and all read back.
TEST(TextPacker, BeyondTheKeptPatternsTextsAreKeptAsTheyAre) {
    TextPacker packer;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < TextPacker::kMostPatterns + 300; ++i) {
        std::string text;
        // Writes i in letters, lowest place first: 0 gives "a", 25 "z" and 26 "ab". Each text thus
        // differs in its letters, not just in its number, and needs a pattern of its own. The
        // text.empty() test is what gives 0 a letter.
        for (std::size_t n = i; n > 0 || text.empty(); n /= 26)
            text += static_cast<char>('a' + n % 26);
        texts.push_back(text + " 1");
    }
    ExpectPackedReadBack(packer, texts);
    // The 300 texts beyond the limit, and the "end" packed after them, added no pattern.
    EXPECT_EQ(packer.Patterns(), TextPacker::kMostPatterns);
}

}  // namespace
}  // namespace linkscribe
