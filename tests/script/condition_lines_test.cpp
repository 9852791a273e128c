/*
 * Runs small start scripts to check the lines that test something and the lines that reuse a
 * decoded value. A test decides whether the block in brackets after it is entered, so most scripts
 * put an annotation there and the decode shows which tests held. The frame tests take their
 * direction and cut flag from facts set before decoding. The last test follows values through
 * named summary fields and back.
 */
#include "script/condition_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "script_fixture.h"

namespace linkscribe {
namespace {

using test::Crlf;
using test::ScriptCase;

// A "(" block entered only when the test before it holds (an echo line would be written
// anyway).
std::string Tested(const std::string& test, const std::string& name) {
    return test + "\n(\nannotation  " + name + "\n)\n";
}

TEST(CheckFrame, TestsTheDirectionWordAndTheCut) {
    // The unclosed line must come right after checkframe(cut), since its block shows the outcome
    // that line left behind.
    const std::string script = Tested("checkframe(receive)", "receive") +
                               Tested("checkframe(send)", "send") + Tested("checkframe()", "none") +
                               Tested("checkframe(cut)", "cut") + Tested("checkframe(cut", "open");
    struct Case {
        ScriptFrameFacts facts;
        const char* output;
    };
    const Case cases[] = {
        {{"receive", false}, "              receive\n"},
        // An unclosed test leaves the outcome of the one before.
        {{"send", true}, "              send\n              cut\n              open\n"},
        {{"", false}, "              none\n"},
        {{"Receive", false}, ""},
    };
    for (const Case& c : cases) {
        // A fresh run for each case keeps one case's facts and fields out of the next. The facts
        // must be set before Decode, which runs the script.
        ScriptCase run;
        run.Script("StartScript.txt", script);
        run.facts = c.facts;
        EXPECT_EQ(run.Decode("01"), Crlf(c.output)) << c.facts.Direction;
    }
}

// Start scripts over one frame, with the decode they write.
class Conditions : public testing::TestWithParam<test::StartScriptCase> {};

TEST_P(Conditions, DecodeAsWritten) {
    test::ExpectDecodesAsWritten(GetParam());
}

// Each decimalvalue result becomes the value the next one scales: 275 gives 2.75, then times 1000
// is 2750, then times 10^-4 is 0.2750, with the last zero kept. In
// CheckShortLooksAheadInTheElement two octets are left in the element though three are left in the
// frame, so checkshort(3) holds and checkshort(2) does not. In the skipped block checkshort(9)
// would hold if it were carried out, and the second block would then be entered.
const test::StartScriptCase kConditionCases[] = {
    {"CheckFieldComparesTheWholeText",
     "summaryfield(frame)  command\n"
     "checkfield(frame)  command\n(\nannotation  command\n)\n"
     "checkfield(frame)   command\n(\nannotation  blanks dropped\n)\n"
     "checkfield(frame)  comm\n(\nannotation  prefix\n)\n"
     "checkfield(other)\n(\nannotation  unset is empty\n)\n"
     "checkfield(frame)\n(\nannotation  not empty\n)\n",
     "01", "              command\n              blanks dropped\n              unset is empty\n"},
    {"CheckShortLooksAheadInTheElement",
     "xxxxxxxx  length value(1,8)\ninitlength\ncheckshort(2)\n(\nannotation  fewer than 2\n)\n"
     "checkshort(3)\n(\nannotation  fewer than 3\n)\ncheckshort()\n(\nannotation  none left\n)\n",
     "02 0a 0b 0c", "02  00000010  length 2\n              fewer than 3\n"},
    {"CheckShortWithoutAnElementLooksAtTheFrame",
     "xxxxxxxx  a\ncheckshort(1)\n(\nannotation  one short\n)\ncheckshort(2)\n(\n"
     "annotation  two short\n)\n",
     "01 02", "01  00000001  a\n              two short\n"},
    {"TestsDoNothingInASkippedBlock",
     "00000000  zero\n(\ncheckshort(9)\n)\n(\nannotation  still the failed test\n)\n", "01", ""},
    {"AnnotationLikeAValueLineNotLikeAnEcho",
     "annotation   a note\n00000000  zero\n(\nannotation  skipped\n#echoed\n)\nannotation\n"
     "annotationx  y\n",
     "01", "              a note\nechoed\n              \n              x  y\n"},
    {"DecimalValueScalesTheValueDecodedLast",
     "unsignedint(2)  amount:\ndecimalvalue(-2)  in EUR:\ndecimalvalue(3)  thousandfold:\n"
     "decimalvalue(-4)  small:\nsignedint(1)  negative:\ndecimalvalue(-3)\n"
     "xxxxxxxx  zero value(1,8)\ndecimalvalue(2)  z:\ndecimalvalue(-1)  z:\n",
     "01 13 fb 00 ff",
     "01..13        amount: 275 (0x0113)\n              in EUR: 2.75\n"
     "              thousandfold: 2750\n              small: 0.2750\n"
     "fb  11111011  negative: -5 (0xfb)\n              -0.005\n"
     "00  00000000  zero 0\n              z: 0\n              z: 0.0\n"},
    {"DecimalValueOfNoNumberIsAQuestionMark",
     "ia5string(1)  t:\ndecimalvalue(-2)  d:\ndecimalvalue(-2  open:\n", "41 00",
     "41  01000001  t: A\n              d: ?\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Conditions, testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Fields built from parts, and a field's text taken up again as the value decoded last.
TEST(SummaryFields, AppendedAndRecalled) {
    ScriptCase run;
    // The script called by script(empty) in the choice; it has to exist, or the call would find
    // nothing to run.
    run.Script("empty.txt", "");
    // recallfield(currency) makes EUR the current value again after 2.75, so the next two lines
    // add EUR to the field and to the summary. It is still current for x= and for fresh. The
    // unclosed summaryfieldadd creates no field. The call in the choice matches the last octet, so
    // the annotation and decimalvalue after it write nothing.
    run.Script("StartScript.txt",
               "summaryfield(charging)  AOC-D\nia5string(3)  currency:\n"
               "summaryfield(currency)\nunsignedint(2)  amount:\ndecimalvalue(-2)  amount:\n"
               "summaryfieldvalue(charging)\nsummaryvalue  AOC-D\nrecallfield(currency)\n"
               "summaryfieldvalue(charging)\nsummaryvalue\nsummaryfieldadd(charging) per\n"
               "summaryfieldvalue(charging)  x=\nsummaryfieldadd(new)   words\n"
               "summaryfieldvalue(fresh)\nrecallfield(nothing)\nsummaryfield(empty)\n"
               "summaryfieldadd(open  x\n"
               "choice\nxxxxxxxx  script(empty)\nannotation  after a taken call\n"
               "decimalvalue(0)  nor this\neoc\n");
    EXPECT_EQ(run.Decode("45 55 52 01 13 00"),
              Crlf("45..52        currency: EUR\n01..13        amount: 275 (0x0113)\n"
                   "              amount: 2.75\n"));
    EXPECT_EQ(run.engine.Summary().Text, "AOC-D 2.75 EUR");
    // Listed in the order the script first sets them, which the comparison checks too. The field
    // named only by recallfield must not appear, while one set to nothing stays as an empty entry.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"charging", "AOC-D 2.75 EUR per  x=EUR"},
        {"currency", "EUR"},
        {"new", "words"},
        {"fresh", "EUR"},
        {"empty", ""},
    };
    EXPECT_EQ(run.engine.Summary().Fields, fields);
}

}  // namespace
}  // namespace linkscribe
