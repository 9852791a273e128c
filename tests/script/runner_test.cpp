/*
 * Checks the script engine from the outside: a test writes script files into a folder, decodes
 * frames given as hex or bits, and compares the text written and the messages shown. The engine,
 * folder and notifier of a ScriptCase live for the whole test, so messages add up over its frames
 * and a second Decode shows what the engine remembers. The later tests look at the compiled form
 * of a script, its memory budget, and a worker that decodes ahead of the frame order.
 */
#include "script/script_runner.h"

#include <gtest/gtest.h>

#include <string>

#include "common/io_error.h"
#include "common/paths.h"
#include "script/compiled_script.h"
#include "script/script_constants.h"
#include "script_fixture.h"
#include "support/string_sink.h"

namespace linkscribe {
namespace {

using test::Crlf;
using test::ScriptCase;

// The block in parentheses is entered because the first octet, 08, matches the line before it. The
// script(msg) line takes no bits, so the octet it matches is read again in the called file.
constexpr const char* kExampleStart =
    "rem first octet of layer 3\n"
    "#Layer 3\n"
    "00001000  Q.931 protocol discriminator\n"
    "(\n"
    "0000xxxx  call reference length: value(1,4)\n"
    "hex off\n"
    "xxxxxxxx  call reference value: value(1,8)\n"
    "hex on\n"
    "xxxxxxxx  script(msg)\n"
    ")\n";
// Picks the file by the message type: 05 leads to setup and 45 would lead to disconnect.
constexpr const char* kExampleMsg =
    "choice\n"
    "00000101  script(setup)\n"
    "01000101  script(disconnect)\n"
    "eoc\n";
// The { line reads the length octet and writes it as length=2; the lines up to } then decode those
// two octets. Positions in value(position,width) count from the lowest bit: 90 is 10010000, and
// value(1,7) takes 0010000, which is 16.
constexpr const char* kExampleSetup =
    "xxxxxxxx  message type: SETUP\n"
    "00000100  Bearer capability\n"
    "{\n"
    "1xx00000  coding standard value(6,2), capability value(1,5)\n"
    "1xxxxxxx  transfer mode and rate value(1,7)\n"
    "}\n"
    "01110000  Called party number\n"
    "{\n"
    "1xxxxxxx  type of number value(5,3)\n"
    "}\n";
// The last element starts with 6c, not the 70 that setup looks for, so it matches no line and
// nothing of it is written.
constexpr const char* kExampleFrame = "08 01 05 05 04 02 80 90 6c 01 81";
constexpr const char* kExampleOutput =
    "Layer 3\r\n"
    "08  00001000  Q.931 protocol discriminator\r\n"
    "01  00000001  call reference length: 1\r\n"
    "    00000101  call reference value: 5\r\n"
    "05  00000101  message type: SETUP\r\n"
    "04  00000100  Bearer capability\r\n"
    "02  00000010  length=2\r\n"
    "80  10000000  coding standard 0, capability 0\r\n"
    "90  10010000  transfer mode and rate 16\r\n";

// The file disconnect is not written, yet no message may come: a missing script counts only when
// its line matches and the call is made.
TEST(RunScripts, DecodesTheThreeFileExample) {
    ScriptCase c;
    c.Script("StartScript.txt", kExampleStart);
    c.Script("msg.txt", kExampleMsg);
    c.Script("setup.txt", kExampleSetup);
    EXPECT_EQ(c.Decode(kExampleFrame), kExampleOutput);
    EXPECT_TRUE(c.notifier.messages.empty());
    // Nothing carries over to the next frame.
    EXPECT_EQ(c.Decode(kExampleFrame), kExampleOutput);
}

// The #echo and space lines need no bits and would otherwise write something, so they show that
// the script has no effect at all on an empty frame.
TEST(RunScripts, EmptyBitStringWritesNothing) {
    ScriptCase c;
    c.Script("StartScript.txt", "#echo\nspace\nxxxxxxxx  any\nlist bitmap\n");
    EXPECT_EQ(c.DecodeBits(""), "");
}

// The call line matches aa without taking it, so inner decodes aa and the caller goes on with bb.
TEST(RunScripts, CalledFileRunsBeforeTheCallersNextLine) {
    ScriptCase c;
    c.Script("StartScript.txt",
             "#start\n"
             "xxxxxxxx  script(inner)\n"
             "#back\n"
             "xxxxxxxx  caller octet\n");
    c.Script("inner.txt", "#inner\nxxxxxxxx  inner octet\n");
    EXPECT_EQ(c.Decode("aa bb"), Crlf("start\n"
                                      "inner\n"
                                      "aa  10101010  inner octet\n"
                                      "back\n"
                                      "bb  10111011  caller octet\n"));
}

language MissingScriptTexts() {
    language texts;
    texts[LanguageText::FirstMissingScript] = "The script file";
    texts[LanguageText::MissingScriptSecondLine] = "is missing.";
    texts[LanguageText::FurtherMissingScript] = "Further script files are missing.";
    return texts;
}

// Four calls give two messages: a is named once although it is called twice, b brings the general
// text without a name, and c adds nothing. Failed calls take no bits, so the last line still
// decodes the octet.
TEST(RunScripts, ReportsTheFirstMissingScriptOnceAndAFurtherOneOnce) {
    ScriptCase c(MissingScriptTexts());
    c.Script("StartScript.txt",
             "xxxxxxxx  script(a)\n"
             "xxxxxxxx  script(a)\n"
             "xxxxxxxx  script(b)\n"
             "xxxxxxxx  script(c)\n"
             "xxxxxxxx  caller goes on\n");
    EXPECT_EQ(c.Decode("01"), "01  00000001  caller goes on\r\n");
    EXPECT_EQ(c.notifier.messages,
              (std::vector<std::string>{"The script file 'a.txt'\ris missing.",
                                        "Further script files are missing.\ris missing."}));
    // The same frame again shows nothing new, so the count stays at two: what was reported is
    // remembered beyond the frame.
    c.Decode("01");
    EXPECT_EQ(c.notifier.messages.size(), 2u);
    // A new set-up forgets what was missing.
    c.engine.SetUpScriptEngine(c.dir.Path(), MissingScriptTexts());
    c.Decode("01");
    EXPECT_EQ(c.notifier.messages.size(), 4u);
}

TEST(RunScripts, MissingStartScriptIsReportedForTheFirstFrameOnly) {
    ScriptCase c(MissingScriptTexts());
    EXPECT_EQ(c.Decode("08 01"), "");
    EXPECT_EQ(c.Decode("08 01"), "");
    EXPECT_EQ(c.notifier.messages,
              std::vector<std::string>{"The script file 'StartScript.txt'\ris missing."});
}

// With empty texts only the fixed parts of the messages are left: the blank, quotes and CR around
// the first name, and the bare CR of the further message.
TEST(RunScripts, MissingScriptMessageWithEmptyTexts) {
    ScriptCase c;
    c.Script("StartScript.txt", "xxxxxxxx  script(q931\\gone)\nxxxxxxxx  script(other)\n");
    c.Decode("01");
    // The name is the file-name part behind the last separator.
    EXPECT_EQ(c.notifier.messages, (std::vector<std::string>{" 'gone.txt'\r", "\r"}));
}

TEST(RunScripts, QueuedNamesUseBackslashesAsFolderSeparators) {
    ScriptCase c;
    c.Script("StartScript.txt", "xxxxxxxx  script(q931\\setup)\n");
    c.Script("q931/setup.txt", "xxxxxxxx  setup octet\n");
    EXPECT_EQ(c.Decode("05"), "05  00000101  setup octet\r\n");
    EXPECT_TRUE(c.notifier.messages.empty());
    EXPECT_EQ(ScriptPath("/p", "q931\\a\\b.txt"),
              std::string("/p") + kNativeSeparator + "ScriptFiles" + kNativeSeparator + "q931" +
                  kNativeSeparator + "a" + kNativeSeparator + "b.txt");
}

// The first line calls a)b, as the name ends at the last parenthesis and the text behind it is
// ignored. The second keeps the blank in front of c. The third has no closing parenthesis, so it
// makes no call, reports no missing file and writes nothing.
TEST(RunScripts, QueuedNameIsTheTextUpToTheLastParenthesisUntrimmed) {
    ScriptCase c;
    c.Script("StartScript.txt",
             "xxxxxxxx  script(a)b)  trailing\n"
             "xxxxxxxx  script( c)\n"
             "xxxxxxxx  script(unclosed\n");
    c.Script("a)b.txt", "#a)b ran\n");
    c.Script(" c.txt", "# c ran\n");
    EXPECT_EQ(c.Decode("05"), "a)b ran\r\n c ran\r\n");
    EXPECT_TRUE(c.notifier.messages.empty());
}

// Nineteen runs are open at once and the call for a twentieth is refused with the message; then
// all nineteen go on with their last line. One octet is enough because the calls take no bits.
TEST(RunScripts, SelfCallingScriptNestsNineteenDeepAndWarnsOncePerFrame) {
    ScriptCase c;
    c.Script("StartScript.txt", "#in\nxxxxxxxx  script(StartScript)\n#out\n");
    std::string expected;
    for (int level = 1; level <= 19; ++level) expected += "in\r\n";
    for (int level = 1; level <= 19; ++level) expected += "out\r\n";
    EXPECT_EQ(c.Decode("ff"), expected);
    EXPECT_EQ(c.notifier.messages, std::vector<std::string>{"Can not open more scriptfiles!"});
    EXPECT_EQ(c.Decode("ff"), expected);
    // Unlike a missing file, the depth message is not remembered: the second frame shows it again,
    // which makes two.
    EXPECT_EQ(c.notifier.messages.size(), 2u);
}

TEST(RunScripts, EditedScriptTakesEffectOnceNoticed) {
    ScriptCase c;
    c.Script("StartScript.txt", "#first\n");
    EXPECT_EQ(c.Decode("00"), "first\r\n");
    c.Script("StartScript.txt", "#second\n");
    // The change is noticed on another thread a moment later, so a single Decode here could still
    // run the old script.
    EXPECT_EQ(c.DecodeUntil("00", "second\r\n"), "second\r\n");
    c.RemoveScript("StartScript.txt");
    EXPECT_EQ(c.DecodeUntil("00", ""), "");
    // There is one message even if several frames were decoded after the removal, since a missing
    // file is reported once.
    EXPECT_EQ(c.notifier.messages, std::vector<std::string>{" 'StartScript.txt'\r"});
}

TEST(RunScripts, ReadsLinesByTheTextFileRules) {
    ScriptCase c;
    // CR alone ends a line, a lone LF is part of it, Ctrl-Z ends the file; a long line works.
    const std::string longText(100000, 'y');
    // The LF after #b stays inside the line and comes out as it is, while the line itself ends at
    // the CR LF. The #e behind Ctrl-Z must not appear.
    c.dir.Write("ScriptFiles/StartScript.txt", "#a\r#b\nc\r\n#" + longText + "\r\n#d\x1a#e\r\n");
    EXPECT_EQ(c.Decode("00"), "a\r\nb\nc\r\n" + longText + "\r\nd\r\n");
}

// A script file made on Unix: without any CR, its LFs end the lines.
TEST(RunScripts, ReadsAScriptWithLfLineEndsLineByLine) {
    ScriptCase c;
    // The only CR stands behind Ctrl-Z, past the end of the text, so it must not stop the LFs from
    // ending the lines.
    c.dir.Write("ScriptFiles/StartScript.txt", "#a\n#b\nxxxxxxxx  all\x1a\r");
    EXPECT_EQ(c.Decode("05"), "a\r\nb\r\n05  00000101  all\r\n");
}

// Empty, blank and comment lines do nothing but be read (which counts only for the first
// line read after the end of the bits), so a row of them is kept as one empty line.
TEST(CompiledScript, KeepsARowOfEmptyBlankOrCommentLinesAsOne) {
    ScriptCase c;
    c.Script("StartScript.txt",
             "choice\n"
             "0000xxxx  low\n"
             "\n"
             "   \n"
             "0001xxxx  one\n"
             "rem between\n"
             "00000101  five\n"
             "  remark\n"
             "eoc\n"
             "11111111  never\n"
             "(\n"
             "\n"
             "xxxxxxxx  skipped\n"
             ")\n"
             "xxxxxxxx  next\n");
    EXPECT_EQ(c.Decode("05 07"),
              Crlf("05  00000101  low\n    00000101  five\n07  00000111  next\n"));
    const auto script = LoadCompiledScript(c.dir.File("ScriptFiles/StartScript.txt"));
    // The script has fifteen lines; the empty one and the blank one after "low" become one, which
    // leaves fourteen. The other such lines stand alone and keep their places.
    ASSERT_EQ(script->lines.size(), 14u);
    EXPECT_EQ(script->lines[2].head.keyword, LineKeyword::Empty);
    EXPECT_EQ(script->lines[4].head.keyword, LineKeyword::Empty);  // the comment
    EXPECT_EQ(script->lines[4].text, "");
    // After the end of the bits the row still counts as the first line read.
    c.Script("StartScript.txt", "xxxxxxxx  length=value(1,8)\nrem\n\n  \ninitlength\n");
    // The edit is noticed a moment later, by the folder watch's thread.
    EXPECT_EQ(c.DecodeUntil("05", Crlf("05  00000101  length=5\n")),
              Crlf("05  00000101  length=5\n"));
}

TEST(CompiledScript, RefusesAFileThatTakesMoreThanItsBudget) {
    test::TempDir dir;
    std::string text;
    // Each CR ends a line, so this gives ten thousand lines from only two bytes each, and the
    // compiled form is far larger than the file.
    for (int i = 0; i < 10000; ++i) text += "(\r";
    const std::string path = dir.Write("big.txt", text);
    const std::uint64_t bytes = LoadCompiledScript(path)->bytes;
    EXPECT_GT(bytes, 10000 * sizeof(CompiledLine));
    try {
        // The first load measured what the file needs, so a budget one byte smaller is the closest
        // one that must fail.
        LoadCompiledScript(path, bytes - 1);
        FAIL() << "no error";
    } catch (const IoError& error) {
        // The text speaks of 512 MB although the budget given here is another one: the figure is
        // fixed in the message.
        EXPECT_EQ(std::string(error.what()), "Cannot read file '" + path +
                                                 "': the script files need more than 512 MB "
                                                 "of memory");
    }
}

// Ahead of the frame order a decoding thread's engine hands back, as its answer, the frame
// that would show a message: nothing is shown and nothing remembered, and what it wrote is
// for the caller to drop; the engine in order then shows the message.
TEST(ScriptWorker, HandsBackTheFrameWhereAMessageWouldShow) {
    struct Case {
        const char* name;
        const char* script;
        bool decoded;
    };
    // The flag is the answer expected from the worker: true when it could finish the frame, false
    // when a message would have been due. Both kinds of message are covered, the missing file and
    // the nesting limit.
    const Case cases[] = {
        {"decoded", "xxxxxxxx  first\n", true},
        {"a missing file", "xxxxxxxx  first\nxxxxxxxx  script(gone)\n", false},
        {"calls nested too deep", "x  script(StartScript)\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptCase sc;
        sc.Script("StartScript.txt", c.script);
        sc.engine.BeginConversion();
        // The worker gets the engine's cache here and a snapshot of its state with the run below,
        // both taken after BeginConversion.
        ScriptWorker worker(sc.engine.Cache());
        test::StringSink sink;
        TextFileWriter output(sink);
        const std::string bits = test::BitsOf("05 06 07 08");
        EXPECT_EQ(worker.RunScripts(bits, output, kStartScriptName, sc.engine.Snapshot()),
                  c.decoded);
        EXPECT_TRUE(sc.notifier.messages.empty());
        if (c.decoded) continue;
        // The engine now runs the same frame itself. Had the worker's try been remembered, the
        // missing file would count as reported and no message would come.
        sc.engine.RunScripts(bits, output, kStartScriptName);
        EXPECT_EQ(sc.notifier.messages.size(), 1u);
    }
}

}  // namespace
}  // namespace linkscribe
