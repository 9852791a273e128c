/*
 * Tests the command-line converter from its options to the bytes it writes. Option parsing is
 * checked alone, with tables of arguments and expected errors. Most runs then go through
 * RunConvertCli inside the test process, with string streams in place of the terminal and a
 * temporary folder holding a small trace and a program folder. The last tests start the built
 * executable through a shell, for what needs a real process: pipes, standard input, terminals and
 * exit codes. Some tests change the current folder, the environment or the time zone, which belong
 * to the whole process, and set them back.
 */
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "calls/frame_list.h"
#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/convert_cli.h"
#include "cli/terminal_output.h"
#include "common/paths.h"
#include "common/program_folder.h"
#include "common/text_file.h"
#ifdef LINKSCRIBE_PCAP
#include "support/capture_files.h"
#endif
#include "support/environment.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

using test::ReadFileBytes;
using test::TempDir;
namespace fs = std::filesystem;

// One received and one sent frame. The second is a receiver-ready frame, which the default filter
// drops, so a run shows it only with --keep-rr.
const std::string kTrace = "l2 #  1  2   R  :  02 01 7f 08\r\nl2 #  1  2   X  :  02 01 01 08\r\n";
// What a default run writes for kTrace: the first frame alone, undecoded, with CR LF line ends on
// every platform.
const std::string kFrameBlock =
    "\r\n_____[ 1 ]___[ receive ]___card[1]___port[2]_________________________________________\r\n"
    "\r\n02 01 7f 08  \r\n\r\n";

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs in the test's own process, so the current folder, environment and time zone set by a test
// apply to the run. Output and messages are caught separately, so a test can demand that one of
// them is empty.
CliRun RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunConvertCli(args, out, err, false);
    return {exitCode, out.str(), err.str()};
}

// An abbreviated option is taken if just one option begins that way. "--ca" could be --card,
// --calls or --call-ref and is refused, while "--summ" and "--keep" are clear.
TEST(CliOptions, Parsing) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: parsed
    };
    // The --jobs cases stand on both sides of the range: 1024 is taken, 0 and 1025 are not, and
    // neither is a number with something behind it. Several traces are accepted with --summary or
    // --calls, but --pcap holds them to one even then. After "--" a name may begin with a dash,
    // and a lone "-" is a name too.
    const Case cases[] = {
        {{"t.trc"}, ""},
        {{}, "no trace file given"},
        {{"a.trc", "b.trc"},
         "one trace file at a time, not also 'b.trc' (several need --summary or --calls)"},
        {{"--card"}, "option '--card' needs a value"},
        {{"t.trc", "--pcap"}, "option '--pcap' needs a value"},
        {{"t.trc", "-o"}, "option '-o' needs a value"},
        {{"--cards", "1", "t.trc"}, "unknown option '--cards'"},
        {{"--colour=red", "t.trc"}, "unknown option '--colour'"},
        {{"-x", "t.trc"}, "unknown option '-x'"},
        {{"--keep-rr=yes", "t.trc"}, "option '--keep-rr' takes no value"},
        {{"--ca", "t.trc"}, "option '--ca' is ambiguous"},
        {{"--summ", "--keep", "t.trc"}, ""},  // unambiguous abbreviations
        {{"--", "-t.trc"}, ""},
        {{"-"}, ""},
        {{"--format", "csv", "--calls", "t.trc"}, ""},
        {{"--format=json", "t.trc"}, "option '--format' needs --summary or --calls"},
        {{"--summary", "--format", "xml", "t.trc"},
         "option '--format' needs text, json or csv, not 'xml'"},
        {{"--jobs", "1024", "t.trc"}, ""},
        {{"--jobs", "0", "t.trc"}, "option '--jobs' needs a number from 1 to 1024, not '0'"},
        {{"--jobs=1025", "t.trc"}, "option '--jobs' needs a number from 1 to 1024, not '1025'"},
        {{"--jobs", "-2", "t.trc"}, "option '--jobs' needs a number from 1 to 1024, not '-2'"},
        {{"--jobs=", "t.trc"}, "option '--jobs' needs a number from 1 to 1024, not ''"},
        {{"--jobs", "2x", "t.trc"}, "option '--jobs' needs a number from 1 to 1024, not '2x'"},
        {{"--calls", "a.trc", "b.trc"}, ""},
        {{"--summary", "--format=csv", "a.trc", "b.trc"}, ""},
        {{"--format", "json", "t.trc"}, "option '--format' needs --summary or --calls"},
        {{"--calls", "--format", "xml", "t.trc"},
         "option '--format' needs text, json or csv, not 'xml'"},
        {{"--calls", "--format"}, "option '--format' needs a value"},
        {{"--calls", "--pcap", "p.pcap", "a.trc", "b.trc"},
         "option '--pcap' takes one trace file, not also 'b.trc'"},
    };
    for (const Case& c : cases) {
        // New options for each case, so nothing an earlier case set can hide an error.
        CliOptions options;
        auto error = ParseCliOptions(c.args, options);
        EXPECT_EQ(error.value_or(""), c.error) << testing::PrintToString(c.args);
    }
}

TEST(CliOptions, SummaryAndCallsReplaceTheFrameBlocks) {
    // The two options exclude each other without an error: whichever comes last decides.
    const std::pair<std::vector<std::string>, CliOptions::Output> cases[] = {
        {{"t.trc"}, CliOptions::Output::Decode},
        {{"--summary", "t.trc"}, CliOptions::Output::FrameList},
        {{"--calls", "--tei", "64", "t.trc"}, CliOptions::Output::Calls},
        {{"--calls", "--summary", "t.trc"}, CliOptions::Output::FrameList},  // the last one
    };
    for (const auto& [args, output] : cases) {
        CliOptions options;
        // ParseCliOptions returns an error or nothing, so false means that the arguments were
        // accepted.
        EXPECT_FALSE(ParseCliOptions(args, options)) << testing::PrintToString(args);
        EXPECT_EQ(options.output, output) << testing::PrintToString(args);
    }
}

TEST(CliOptions, OutputInEveryUsualForm) {
    // Covers the value joined to the option, after a space, after "=", behind an abbreviated name,
    // and placed before or after the trace.
    const std::vector<std::string> cases[] = {
        {"-oout.txt", "t.trc"},           {"-o", "out.txt", "t.trc"},
        {"--output", "out.txt", "t.trc"}, {"--output=out.txt", "t.trc"},
        {"t.trc", "--out=out.txt"},       {"--keep-rr", "t.trc", "-o", "out.txt"},
    };
    for (const std::vector<std::string>& args : cases) {
        CliOptions options;
        EXPECT_FALSE(ParseCliOptions(args, options)) << testing::PrintToString(args);
        // With value_or a missing value shows up as "?" in a failed comparison instead of
        // throwing.
        EXPECT_EQ(options.outputFile.value_or("?"), "out.txt") << testing::PrintToString(args);
        EXPECT_EQ(options.traces, std::vector<std::string>{"t.trc"});
    }
    CliOptions help;
    // Help ends the parsing at once, so the unknown option behind it is not reported.
    EXPECT_FALSE(ParseCliOptions({"-h", "--unknown"}, help));
    EXPECT_TRUE(help.help);
    // Parsed afresh every time: getopt_long's state does not carry over.
    CliOptions again;
    // The lone "-" stays among the traces in its place, and "--c.trc" is a trace because it
    // follows "--".
    EXPECT_FALSE(ParseCliOptions({"--summary", "b.trc", "-", "--", "--c.trc"}, again));
    EXPECT_EQ(again.traces, (std::vector<std::string>{"b.trc", "-", "--c.trc"}));
    EXPECT_EQ(again.format, OutputFormat::Text);
    CliOptions csv;
    EXPECT_FALSE(ParseCliOptions({"--calls", "--format", "csv", "--utc", "t.trc"}, csv));
    EXPECT_EQ(csv.format, OutputFormat::Csv);
    EXPECT_TRUE(csv.utc);
}

TEST(CliOptions, FormatOfTheFrameListAndTheCalls) {
    // Text is the format when none is given, and --format may stand before the option it belongs
    // to.
    const std::pair<std::vector<std::string>, OutputFormat> cases[] = {
        {{"--calls", "t.trc"}, OutputFormat::Text},
        {{"--calls", "--format", "text", "t.trc"}, OutputFormat::Text},
        {{"--summary", "--format=json", "t.trc"}, OutputFormat::Json},
        {{"--format", "csv", "--calls", "a.trc", "b.trc"}, OutputFormat::Csv},
    };
    for (const auto& [args, format] : cases) {
        CliOptions options;
        EXPECT_FALSE(ParseCliOptions(args, options)) << testing::PrintToString(args);
        EXPECT_EQ(options.format, format) << testing::PrintToString(args);
    }
    CliOptions several;
    ASSERT_FALSE(ParseCliOptions({"--calls", "b.trc", "--", "-a.trc"}, several));
    EXPECT_EQ(several.traces, (std::vector<std::string>{"b.trc", "-a.trc"}));
}

TEST(CliOptions, ValuesTakenAsGiven) {
    CliOptions options;
    // An option that needs a value takes the next argument whatever it looks like: "-1", "-x",
    // even "--help" behind "=". Blanks are kept for the filter to deal with, and an empty --tei
    // still turns its filter on. "08" is read as decimal 8.
    ASSERT_FALSE(ParseCliOptions(
        {"--card", "-3 ", "--port=--help", "--tei", "", "--call-ref", "-1", "--keep-rr", "-o", "-",
         "--program-folder", "/p", "--jobs", "08", "--pcap", "-x", "t.trc"},
        options));
    const FilterSettings& f = options.filters;
    EXPECT_TRUE(f.cardNumberOn && f.portNumberOn && f.teiOn && f.callReferenceOn);
    // The option is stated the other way round from the setting: --keep-rr turns off the dropping
    // of receiver-ready frames, which is on by default.
    EXPECT_FALSE(f.noReceiverReady);
    EXPECT_EQ(f.cardNumberText, "-3 ");
    EXPECT_EQ(f.portNumberText, "--help");
    EXPECT_EQ(f.teiText, "");
    EXPECT_EQ(f.callReferenceText, "-1");
    EXPECT_EQ(options.outputFile.value_or("?"), "-");
    EXPECT_EQ(options.programFolder.value_or("?"), "/p");
    EXPECT_EQ(options.traces, std::vector<std::string>{"t.trc"});
    EXPECT_EQ(options.captureFile.value_or("?"), "-x");
    EXPECT_EQ(options.jobs, 8);

    CliOptions defaults;
    ASSERT_FALSE(ParseCliOptions({"t.trc"}, defaults));
    EXPECT_TRUE(defaults.filters.noReceiverReady);
    EXPECT_FALSE(defaults.filters.cardNumberOn || defaults.filters.portNumberOn ||
                 defaults.filters.teiOn || defaults.filters.callReferenceOn);
    EXPECT_EQ(defaults.jobs, 0);  // one for each core
}

TEST(ConvertCli, HelpVersionAndUsageErrors) {
    CliRun help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, kExitSuccess);
    EXPECT_EQ(help.out, kCliUsage);
    // The folder is printed as it was given; --version needs no scripts and no trace.
    CliRun version = RunCli({"--program-folder", "/p", "--version"});
    EXPECT_EQ(version.exitCode, kExitSuccess);
    EXPECT_EQ(version.out,
              std::string("linkscribe-convert ") + LINKSCRIBE_VERSION + "\nprogram folder: /p\n");
    // A usage error has its own exit code, writes two lines to standard error and leaves standard
    // output empty, so that a redirected output gets no message in it.
    CliRun usage = RunCli({"--tei"});
    EXPECT_EQ(usage.exitCode, kExitUsage);
    EXPECT_EQ(usage.out, "");
    EXPECT_EQ(usage.err,
              "linkscribe-convert: option '--tei' needs a value\n"
              "Try 'linkscribe-convert --help' for more information.\n");
}

// Gives each test a new folder with kTrace in traces and a program folder beside it. Because the
// trace lies in a folder of its own, a test can list that folder and see whether the run left
// something next to it.
class ConvertCliTest : public testing::Test {
  protected:
    ConvertCliTest() {
        trace_ = dir_.Write("traces/t.trc", kTrace);
        // A start script with nothing but a remark: frames are written undecoded, which gives
        // exactly kFrameBlock, and the warning about missing scripts does not appear.
        dir_.Write("program/ScriptFiles/StartScript.txt", "rem no decoding\r\n");
    }
    std::vector<std::string> Args(std::vector<std::string> more) {
        // Naming the program folder keeps the run from looking in the current folder or the user's
        // own, where the result would depend on the machine.
        std::vector<std::string> args = {"--program-folder", dir_.File("program")};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    std::vector<std::string> TraceFolderListing() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.File("traces"))) {
            names.push_back(entry.path().filename().string());
        }
        // A directory is read in no fixed order, so the names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        return names;
    }
    TempDir dir_;
    std::string trace_;
};

TEST_F(ConvertCliTest, OutputToStandardOutputOrFile) {
    CliRun toStdout = RunCli(Args({trace_}));
    EXPECT_EQ(toStdout.exitCode, kExitSuccess);
    EXPECT_EQ(toStdout.out, kFrameBlock);
    EXPECT_EQ(toStdout.err, "");
    // "-" as output file means standard output, the same as no -o at all.
    EXPECT_EQ(RunCli(Args({"-o", "-", trace_})).out, kFrameBlock);

    const std::string file = dir_.File("out.txt");
    CliRun toFile = RunCli(Args({"-o", file, trace_}));
    EXPECT_EQ(toFile.exitCode, kExitSuccess);
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(ReadFileBytes(file), kFrameBlock);
    // Nothing is left beside the trace, and the trace is as it was.
    EXPECT_EQ(TraceFolderListing(), std::vector<std::string>{"t.trc"});
    EXPECT_EQ(ReadFileBytes(trace_), kTrace);
}

TEST_F(ConvertCliTest, FiltersReachTheConversion) {
    // The filter texts are read as numbers, not compared as text: "2 " with its blank matches port
    // 2, and "$1" matches card 1.
    CliRun run = RunCli(Args({"--keep-rr", "--port", "2 ", "--card", "$1", trace_}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    // The frame keeps the number it has in the trace; it is there because of --keep-rr.
    EXPECT_NE(run.out.find("_____[ 2 ]___[ send ]"), std::string::npos);
    // No frame has card -1, so everything is dropped; that is an empty output, not an error.
    EXPECT_EQ(RunCli(Args({"--card", "-1", trace_})).out, "");
}

TEST_F(ConvertCliTest, ExistingOutputNameBesideTheTraceIsLeftAlone) {
    // A file the user already has next to the trace, which a run must neither overwrite nor
    // delete.
    const std::string users = dir_.Write("traces/t.##s", "the user's own file");
    CliRun run = RunCli(Args({trace_}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, kFrameBlock);
    EXPECT_EQ(ReadFileBytes(users), "the user's own file");
    // The tool forms no output name beside the trace: a trace with such a name converts.
    run = RunCli(Args({users}));
    // The text has no frames, so this run ends with a warning, but with success and the file
    // unchanged.
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.err, "linkscribe-convert: warning: No frames found in '" + users +
                           "': not a Tevitel, Capidog or W@tchUSB trace\n");
    EXPECT_EQ(ReadFileBytes(users), "the user's own file");
}

TEST_F(ConvertCliTest, AFileWithoutFramesConvertsToNothingWithAWarning) {
    // Readable text that is no trace. Finding no frames is a warning with exit code 0, both on
    // standard output and with -o, where the output file ends up empty.
    const std::string mail = dir_.Write("traces/mail.txt", "Dear all,\r\nthe trace follows.\r\n");
    const std::string warning = "linkscribe-convert: warning: No frames found in '" + mail +
                                "': not a Tevitel, Capidog or W@tchUSB trace\n";
    CliRun run = RunCli(Args({mail}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, warning);
    const std::string output = dir_.File("out.txt");
    run = RunCli(Args({"-o", output, mail}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.err, warning);
    EXPECT_EQ(ReadFileBytes(output), "");
    // Frames that the filters drop were found: no warning.
    run = RunCli(Args({"--card", "-1", trace_}));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST_F(ConvertCliTest, IoErrorsExitOneWithTheMessage) {
    const std::string missing = dir_.File("traces/missing.trc");
    // A valid trace whose name ends in ".##s". It takes part in no run here and must come out of
    // the failures unchanged.
    const std::string own = dir_.Write("traces/x.##s", kTrace);
    const std::string outFile = dir_.Write("kept.txt", "earlier output");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // A folder can be named as the trace but not read, hence "Cannot read" where a missing file
    // gives "Cannot open". Naming the trace as its own output is refused before it could be
    // overwritten.
    const Case cases[] = {
        {{missing},
         "linkscribe-convert: Cannot open file '" + missing + "': No such file or directory\n"},
        {{"-o", outFile, missing},
         "linkscribe-convert: Cannot open file '" + missing + "': No such file or directory\n"},
        {{dir_.File("traces")},
         "linkscribe-convert: Cannot read file '" + dir_.File("traces") + "': Is a directory\n"},
        {{"-o", trace_, trace_},
         "linkscribe-convert: Cannot create file '" + trace_ + "': it is the trace file\n"},
        {{"-o", dir_.File("no/such/folder/out.txt"), trace_},
         "linkscribe-convert: Cannot create file '" + dir_.File("no/such/folder/out.txt") +
             "': No such file or directory\n"},
    };
    for (const Case& c : cases) {
        CliRun run = RunCli(Args(c.args));
        EXPECT_EQ(run.exitCode, kExitIoError) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
    // After all the failures the inputs are as they were written, and the trace folder holds just
    // the two files put there.
    EXPECT_EQ(ReadFileBytes(trace_), kTrace);
    EXPECT_EQ(ReadFileBytes(own), kTrace);
    EXPECT_EQ(ReadFileBytes(outFile), "earlier output");  // a failed run writes no output
    EXPECT_EQ(TraceFolderListing(), (std::vector<std::string>{"t.trc", "x.##s"}));
}

// Several traces into one output, each record naming its trace; the run ends at the first
// trace that cannot be read, and -o then keeps the file it would replace.
TEST_F(ConvertCliTest, SeveralTracesIntoOneOutput) {
    // Replaces the fixture's script by one that gives each frame a value and a TEI. The value is
    // the frame's first octet, 2 in the first trace and 5 in the second, so each record shows
    // which trace it came from; the TEI is always 9.
    dir_.Write("program/ScriptFiles/StartScript.txt",
               "xxxxxxxx  first value(1,8)\r\nsummaryvalue  octet\r\nsummaryfield(tei)  9\r\n");
    const std::string other = dir_.Write("traces/u.trc", "l2 #  2  3   X  :  05\r\n");
    // Frame numbers start again at 1 under the heading of each trace.
    CliRun text = RunCli(Args({"--summary", "--keep-rr", trace_, other}));
    EXPECT_EQ(text.exitCode, kExitSuccess) << text.err;
    // The records end their lines as the platform does.
    EXPECT_EQ(LfLineBreaks(text.out), "trace " + trace_ +
                                          "\n\n"
                                          "1  receive  card 1 port 2  TEI 9  octet 2\n"
                                          "2  send  card 1 port 2  TEI 9  octet 2\n\n"
                                          "trace " +
                                          other +
                                          "\n\n"
                                          "1  send  card 2 port 3  TEI 9  octet 5\n\n");
    // The CSV has one header line for all the traces. It has no headings in between, so the first
    // column repeats the trace's path in each record.
    CliRun csv = RunCli(Args({"--summary", "--format", "csv", trace_, other}));
    EXPECT_EQ(LfLineBreaks(csv.out), std::string(kFrameCsvHeader) + "\n" + trace_ +
                                         ",1,,,receive,,1,2,9,,octet 2,,,,,,,,,,,\n" + other +
                                         ",1,,,send,,2,3,9,,octet 5,,,,,,,,,,,\n");
    // One trace alone has no heading line.
    EXPECT_EQ(LfLineBreaks(RunCli(Args({"--summary", other})).out),
              "1  send  card 2 port 3  TEI 9  octet 5\n");

    const std::string outFile = dir_.Write("kept.txt", "earlier output");
    const std::string missing = dir_.File("traces/missing.trc");
    // The first trace can be read and the second cannot. The run stops there, and what the first
    // one gave must not have reached the output file.
    CliRun failed = RunCli(Args({"--calls", "-o", outFile, trace_, missing, other}));
    EXPECT_EQ(failed.exitCode, kExitIoError);
    EXPECT_EQ(failed.err, "linkscribe-convert: Cannot open file '" + missing +
                              "': No such file or directory\n");
    EXPECT_EQ(ReadFileBytes(outFile), "earlier output");
    // The output is compared with each of the traces, not with the first alone.
    CliRun sameFile = RunCli(Args({"--calls", "-o", other, trace_, other}));
    EXPECT_EQ(sameFile.err,
              "linkscribe-convert: Cannot create file '" + other + "': it is the trace file\n");
}

#ifdef LINKSCRIBE_PCAP  // the test support reads captures through libpcap
// --pcap FILE: the kept frames as a capture, the decode only with -o; a capture is a trace.
TEST_F(ConvertCliTest, PcapWritesTheKeptFramesAndCapturesConvert) {
    // Frames without a time are put at the start of a local day. With the zone set to UTC that is
    // a whole number of days since 1970, which the % 86400 below checks.
    const test::ScopedTimeZone utc("UTC0");
    const std::string capture = dir_.File("t.pcapng");
    // Without -o the capture is the only output, so nothing goes to standard output.
    CliRun run = RunCli(Args({"--keep-rr", "--pcap", capture, trace_}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    int linkType = 0;
    std::vector<test::CapturedPacket> packets = test::ReadCapture(capture, linkType);
    // 203 is the link type of LAPD, the one the converter also accepts when it reads a capture.
    EXPECT_EQ(linkType, 203);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].bytes, test::Octets("02 01 7f 08"));
    EXPECT_EQ(packets[1].bytes, test::Octets("02 01 01 08"));
    const std::vector<test::PcapngPacket> flags = test::ReadPackets(capture);
    EXPECT_EQ(flags[0].direction, 1);  // receive: inbound
    EXPECT_EQ(flags[1].direction, 2);
    // A trace without time stamps: every frame at the start of the trace's day.
    EXPECT_EQ(packets[0].seconds % 86400, 0);
    EXPECT_EQ(packets[0].microseconds, 0);

    // Run without --keep-rr, so both the text and the new capture hold one frame. The capture
    // replaces the one with two frames.
    run = RunCli(Args({"--pcap", capture, "-o", "-", trace_}));
    EXPECT_EQ(run.out, kFrameBlock);
    EXPECT_EQ(test::ReadCapture(capture, linkType).size(), 1u);

    // The capture has taken the place of a trace here. Its frames have a time but no card and
    // port, so the heading has a time stamp and is filled up with underscores instead.
    run = RunCli(Args({capture}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    // The date depends on the day of the trace file, so it is worked out from the time stored in
    // the capture.
    const std::time_t day = static_cast<std::time_t>(packets[0].seconds);
    char date[16];
    std::strftime(date, sizeof date, "%d.%m.%Y", std::gmtime(&day));
    EXPECT_EQ(run.out, "\r\n_____[ 1 ]___[ " + std::string(date) +
                           " 00:00:00.000000 ]___[ receive ]" + std::string(43, '_') +
                           "\r\n\r\n02 01 7f 08  \r\n\r\n");
    EXPECT_EQ(TraceFolderListing(), std::vector<std::string>{"t.trc"});
}

// The trace's times are local times, unless --utc says they are UTC, on the date of the
// trace in the year before its modification; a capture's times are shown in the same zone,
// so that a round trip keeps them.
TEST_F(ConvertCliTest, PcapTimesInTheLocalZoneOrUtc) {
    const std::string timed =
        dir_.Write("traces/timed.trc", "22.12 14:02:41 l2 #  1  2   R  :  02 01 7f 08\r\n\r\n");
    // The trace gives day and month but no year. With the file last changed on 4 January 2027,
    // 22.12 in the year before that is 22 December 2026; the year of the change itself would put
    // it in the future.
    fs::last_write_time(timed, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(
                                   std::chrono::seconds(1799053200))));  // 2027-01-04 09:00 UTC
    const std::string capture = dir_.File("t.pcapng");
    struct Case {
        std::vector<std::string> options;
        std::int64_t seconds;
    };
    // The two values are 3600 seconds apart, as Berlin is one hour ahead of UTC in December.
    const Case cases[] = {
#ifndef _WIN32             // zone names as the tz database has them
        {{}, 1797944561},  // 14:02:41 in Berlin is 13:02:41 UTC
#endif
        {{"--utc"}, 1797948161},  // 14:02:41 UTC
    };
    for (const Case& c : cases) {
        const test::ScopedTimeZone berlin(test::kBerlinZone);  // --utc changes the process's
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--pcap", capture, timed});
        CliRun run = RunCli(Args(args));
        EXPECT_EQ(run.exitCode, kExitSuccess) << run.err;
        int linkType = 0;
        const std::vector<test::CapturedPacket> packets = test::ReadCapture(capture, linkType);
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(packets[0].seconds, c.seconds);
        // Read back with the same options, the capture must show the time of the trace again; both
        // cases therefore expect 14:02:41.
        std::vector<std::string> back = c.options;
        back.push_back(capture);
        const std::string out = RunCli(Args(back)).out;
        EXPECT_NE(out.find("[ 22.12.2026 14:02:41.000000 ]"), std::string::npos) << out;
    }
}

TEST_F(ConvertCliTest, PcapToStandardOutputAndSkippedLinkTypes) {
    const test::ScopedTimeZone utc("UTC0");
    CliRun run = RunCli(Args({"--keep-rr", "--pcap", "-", trace_}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.err, "");
    // Standard output held the capture alone; it is written to a file because ReadCapture takes a
    // path.
    const std::string capture = dir_.Write("out.pcapng", run.out);
    int linkType = 0;
    EXPECT_EQ(test::ReadCapture(capture, linkType).size(), 2u);
    // With the decode into a file.
    const std::string decode = dir_.File("decode.txt");
    // With -o FILE the two outputs go to different places, so the capture can use standard output.
    run = RunCli(Args({"--pcap", "-", "-o", decode, trace_}));
    EXPECT_EQ(test::ReadFileBytes(decode), kFrameBlock);
    EXPECT_EQ(test::ReadCapture(dir_.Write("one.pcapng", run.out), linkType).size(), 1u);

    test::PcapngBuilder ng;
    // A capture with two interfaces of different link types. The first packet belongs to interface
    // 0, of type 1, and the second to interface 1, of type 203.
    ng.Section().Interface(1).Interface(203).Packet(0, 0, std::string(14, '\0'));
    ng.Packet(1, 0, test::Octets("02 01 7f"));
    const std::string mixed = dir_.Write("mixed.pcapng", ng.Bytes());
    run = RunCli(Args({mixed}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    // The packet that is not LAPD is left out with a warning that counts it, and the one after it
    // is still converted with exit code 0.
    EXPECT_NE(run.out.find("02 01 7f"), std::string::npos);
    EXPECT_EQ(run.err, "linkscribe-convert: warning: '" + mixed +
                           "': 1 packet of link type 1 (EN10MB) skipped: not LAPD\n");
}

TEST_F(ConvertCliTest, PcapErrors) {
    const std::string earlier = dir_.Write("earlier.pcap", "earlier");
    const std::string whole = dir_.File("whole.pcap");
    test::WriteCapture(whole, 203,
                       {{test::Octets("02 01 7f"), 0, 0}, {test::Octets("02 01 73"), 0, 0}});
    // Keeps the 24 bytes of the file header, the first record of 16 + 3 = 19 bytes, and 18 bytes
    // of the second: its 16-byte header and two of its three data bytes. That gives "tried to read
    // 3 captured bytes, only got 2".
    const std::string cut =
        dir_.Write("cut.pcap", test::ReadFileBytes(whole).substr(0, 24 + 19 + 18));
    const std::string noFolder = dir_.File("no/such/folder/out.pcap");
    struct Case {
        std::vector<std::string> args;
        std::string err;
        std::string out;
    };
    // The packets have time 0, which is midnight on 1 January 1970 only if it is shown in UTC.
    const test::ScopedTimeZone utc("UTC0");
    const Case cases[] = {
        {{"--pcap", trace_, trace_},
         "linkscribe-convert: Cannot create file '" + trace_ + "': it is the trace file\n",
         ""},
        {{"--pcap", noFolder, trace_},
         "linkscribe-convert: Cannot create file '" + noFolder + "': No such file or directory\n",
         ""},
        // The frames before the damage are written; a failed run leaves the earlier capture.
        {{"--pcap", earlier, "-o", "-", cut},
         "linkscribe-convert: Cannot read file '" + cut +
             "': truncated dump file; tried to read 3 captured bytes, only got 2\n",
         "\r\n_____[ 1 ]___[ 01.01.1970 00:00:00.000000 ]___[  ]" + std::string(43, '_') +
             "\r\n\r\n02 01 7f \r\n\r\n"},
    };
    for (const Case& c : cases) {
        CliRun run = RunCli(Args(c.args));
        EXPECT_EQ(run.exitCode, kExitIoError) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, c.out);
    }
    EXPECT_EQ(ReadFileBytes(earlier), "earlier");
    // The failed runs must not leave a file with the converter's own prefix in the folder of the
    // capture.
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".linkscribe-convert-"));
    }
    EXPECT_EQ(ReadFileBytes(trace_), kTrace);
    EXPECT_EQ(TraceFolderListing(), std::vector<std::string>{"t.trc"});
}
#endif

// What cannot be done is a usage error before anything is read or written.
TEST_F(ConvertCliTest, UsageErrorsOfCombinedOptions) {
    const std::string out = dir_.File("out.txt");
    const std::string link = dir_.File("link.txt");
    const std::string program = dir_.File("program");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Two names for one file are found even if they are spelt differently: through "/../", or
    // through a link to a file that does not exist yet. The text, whether the decode or the
    // summary, goes to standard output unless -o names a file, so "--pcap -" conflicts with both.
    const std::vector<Case> cases = {
        {{trace_, trace_},
         "one trace file at a time, not also '" + trace_ + "' (several need --summary or --calls)"},
        {{"--calls", "--pcap", out, trace_, trace_},
         "option '--pcap' takes one trace file, not also '" + trace_ + "'"},
        {{"-o", out, "--pcap", out, trace_}, "-o and --pcap name the same file '" + out + "'"},
        {{"-o", out, "--pcap", program + "/../out.txt", trace_},
         "-o and --pcap name the same file '" + program + "/../out.txt'"},
        {{"-o", link, "--pcap", out, trace_}, "-o and --pcap name the same file '" + out + "'"},
        {{"-o", "-", "--pcap", "-", trace_},
         "the capture and the text cannot both go to standard output: give -o FILE"},
        {{"--summary", "--pcap", "-", trace_},
         "the capture and the text cannot both go to standard output: give -o FILE"},
        {{"--format", "json", trace_}, "option '--format' needs --summary or --calls"},
    };
#ifndef _WIN32
    // Made before the runs start; the table above needs only its name.
    fs::create_symlink(out, link);  // to a file not made yet
#endif
    for (const Case& c : cases) {
#ifdef _WIN32
        // The case with the link has nothing to test where no link was made. Each case has at
        // least two arguments, so args[1] exists.
        if (c.args[1] == link) continue;
#endif
        CliRun run = RunCli(Args(c.args));
        EXPECT_EQ(run.exitCode, kExitUsage) << c.error;
        EXPECT_EQ(run.err, "linkscribe-convert: " + c.error +
                               "\nTry 'linkscribe-convert --help' for more information.\n");
        EXPECT_EQ(run.out, "");
    }
    // None of the refused runs created the output, since the checks come before any file is opened
    // for writing.
    EXPECT_FALSE(fs::exists(out));
    const std::string missing = dir_.File("nowhere");
    // A folder named by the user is not replaced by another when it cannot be used. A missing one
    // and a file in its place are told apart, and both are usage errors.
    const std::pair<std::string, std::string> folders[] = {
        {missing, "program folder '" + missing + "' does not exist"},
        {trace_, "program folder '" + trace_ + "' is not a folder"},
    };
    for (const auto& [folder, error] : folders) {
        CliRun run = RunCli({"--program-folder", folder, trace_});
        EXPECT_EQ(run.exitCode, kExitUsage);
        EXPECT_EQ(run.err, "linkscribe-convert: " + error +
                               "\nTry 'linkscribe-convert --help' for more information.\n");
    }
    std::ostringstream terminalOut;
    std::ostringstream terminalErr;
    // Calls RunConvertCli directly because RunCli does not say what the streams are. The last
    // argument marks standard output as a terminal, where the bytes of a capture would be of no
    // use.
    EXPECT_EQ(RunConvertCli(Args({"--pcap", "-", trace_}), terminalOut, terminalErr, false,
                            {.out = true, .err = false, .utf8 = true}),
              kExitUsage);
    EXPECT_EQ(terminalErr.str(),
              "linkscribe-convert: a capture is not written to a terminal: redirect standard "
              "output\nTry 'linkscribe-convert --help' for more information.\n");
    EXPECT_EQ(terminalOut.str(), "");
}

// The tool's own lines end as the platform ends them; the decode keeps CR LF everywhere.
TEST_F(ConvertCliTest, SummaryAndCallsEndLinesAsThePlatformDoes) {
    // Uses the shipped scripts and a sample trace, so that both kinds of record have real lines to
    // check.
    for (const char* option : {"--summary", "--calls"}) {
        const std::string out = RunCli({"--program-folder", LINKSCRIBE_SOURCE_DIR, option,
                                        LINKSCRIBE_SOURCE_DIR "/examples/incoming-call.trc"})
                                    .out;
        ASSERT_FALSE(out.empty()) << option;
#ifdef _WIN32
        EXPECT_NE(out.find("\r\n"), std::string::npos) << option;
#else
        EXPECT_EQ(out.find('\r'), std::string::npos) << option;
        // The output also ends with a line end, so the last record is a whole line.
        EXPECT_EQ(out.back(), '\n') << option;
#endif
    }
    EXPECT_EQ(RunCli(Args({trace_})).out, kFrameBlock);
}

// -o FILE replaces FILE in one step: a failure leaves the earlier FILE as it was, and nothing
// of the conversion's own is left beside it either way.
TEST_F(ConvertCliTest, OutputFileReplacedWhole) {
    // Like TraceFolderListing, but for any folder below the temporary one, since this test looks
    // for leftovers in several.
    const auto listing = [&](const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.File(folder))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::string earlier = dir_.Write("out/earlier.txt", "earlier output");
    // Set to the owner alone, so that it can be seen below whether the new content took over the
    // permissions of the old file.
    fs::permissions(earlier, fs::perms::owner_read | fs::perms::owner_write);
    CliRun run = RunCli(Args({"-o", earlier, trace_}));
    EXPECT_EQ(run.exitCode, kExitSuccess) << run.err;
    EXPECT_EQ(ReadFileBytes(earlier), kFrameBlock);
#ifndef _WIN32  // permission bits, the rename's error text and links are POSIX ones
    // A file that replaces another starts with permissions of its own, so they have to be carried
    // over, or a private output would become readable by others.
    EXPECT_EQ(fs::status(earlier).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // FILE is a folder: the conversion runs, the move fails, the folder keeps its content.
    const std::string folder = dir_.File("out/folder");
    // The file inside makes sure that the folder is neither emptied nor replaced.
    dir_.Write("out/folder/inside.txt", "kept");
    run = RunCli(Args({"-o", folder, trace_}));
    EXPECT_EQ(run.exitCode, kExitIoError);
    EXPECT_EQ(run.err, "linkscribe-convert: Cannot create file '" + folder + "': Is a directory\n");
    EXPECT_EQ(ReadFileBytes(dir_.File("out/folder/inside.txt")), "kept");
    EXPECT_EQ(listing("out/folder"), std::vector<std::string>{"inside.txt"});

    // A link stays a link; the file it names gets the output.
    const std::string link = dir_.File("out/link.txt");
    const std::string linked = dir_.Write("linked/target.txt", "earlier output");
    fs::create_symlink(linked, link);
    run = RunCli(Args({"-o", link, trace_}));
    // The replacement has to be made where the link leads. Moving a new file onto the link's own
    // name would turn the link into a file and leave the target with its old content.
    EXPECT_EQ(run.exitCode, kExitSuccess) << run.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(linked), kFrameBlock);

    // Neither the folder of the link nor that of its target holds anything besides the files made
    // here.
    EXPECT_EQ(listing("out"), (std::vector<std::string>{"earlier.txt", "folder", "link.txt"}));
    EXPECT_EQ(listing("linked"), std::vector<std::string>{"target.txt"});
    EXPECT_EQ(TraceFolderListing(), std::vector<std::string>{"t.trc"});
#endif
}

TEST_F(ConvertCliTest, LanguageFileAndEngineMessages) {
    std::string languageFile;
    // Each line is its own number, so a message shows which line of the language file it was taken
    // from.
    for (int line = 1; line <= 48; ++line) languageFile += "L" + std::to_string(line) + "\r\n";
    dir_.Write("bare/ISDNlanguage.txt", languageFile);
    // This folder has a language file but no scripts. The run warns and still writes the frames
    // undecoded with exit code 0. The "/" at the end of the folder's name does not appear in the
    // path of the warning.
    CliRun run = RunCli({"--program-folder", dir_.File("bare") + "/", trace_});
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, kFrameBlock);
    // Said once at the start; then the missing-script message of the engine: language texts
    // 36 and 37, its CR written as a line break.
    EXPECT_EQ(run.err, "linkscribe-convert: warning: no decoding scripts: '" +
                           SupportFilePath(dir_.File("bare"),
                                           ToNativeSeparators("ScriptFiles\\StartScript.txt")) +
                           "' does not exist\nL44 'StartScript.txt'\nL45\n");
}

TEST_F(ConvertCliTest, ProgramFolderDefaultsToTheCurrentDirectory) {
    const fs::path before = fs::current_path();
    // The current folder belongs to the whole process, so it is set back right after the run,
    // before the results are checked.
    fs::current_path(dir_.File("program"));
    CliRun run = RunCli({trace_});
    fs::current_path(before);
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.err, "");  // StartScript.txt was found there
}

// Without --program-folder, from a folder without scripts: the user's own program folder.
TEST_F(ConvertCliTest, ProgramFolderFallsBackToTheUsersFolder) {
    // Points the user's data folder into the temporary one, so the test neither finds nor changes
    // the real one.
    const test::ScopedEnvironment dataHome("XDG_DATA_HOME", dir_.File("data").c_str());
    const fs::path cwd = fs::current_path();
    // The traces folder has no ScriptFiles, so the current folder does not count as a program
    // folder.
    fs::current_path(dir_.File("traces"));

#ifdef _WIN32
    // There the user's folder is the executable's own.
    EXPECT_EQ(RunCli({"--version"}).out, std::string("linkscribe-convert ") + LINKSCRIBE_VERSION +
                                             "\nprogram folder: " + ExecutableFolder() + "\n");
#else
    const std::string user = dir_.File("data/linkscribe");
    const std::string installed = InstalledDataFolder(ExecutableFolder());
    const std::string message = "Cannot find a program folder '" + user +
                                "': it does not exist, and there is no installed data folder '" +
                                installed + "'";
    // Neither the user's folder nor an installed one exists yet. Converting fails and names both
    // places, while --version still answers and gives the same message as the reason for "none".
    CliRun missing = RunCli({trace_});
    EXPECT_EQ(missing.exitCode, kExitIoError);
    EXPECT_EQ(missing.err, "linkscribe-convert: " + message + "\n");
    EXPECT_EQ(RunCli({"--version"}).out, std::string("linkscribe-convert ") + LINKSCRIBE_VERSION +
                                             "\nprogram folder: none (" + message + ")\n");

    // The start script is all that makes the folder count: the same command now finds it and gives
    // no message.
    dir_.Write("data/linkscribe/ScriptFiles/StartScript.txt", "rem no decoding\r\n");
    CliRun run = RunCli({trace_});
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, kFrameBlock);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(RunCli({"--version"}).out, std::string("linkscribe-convert ") + LINKSCRIBE_VERSION +
                                             "\nprogram folder: " + user + "\n");
#endif

    fs::current_path(cwd);
}

TEST(CliNotifier, EachMessageOnItsOwnLineWithCrAsLineBreak) {
    struct Case {
        const char* message;
        const char* written;
    };
    // A CR alone and a CR LF each become one line break, and each message then gets its own line
    // end. That is why "a\r" gives an empty second line and an empty message still gives a line.
    const Case cases[] = {
        {"one", "one\n"}, {"a\rb", "a\nb\n"}, {"a\r\nb", "a\nb\n"}, {"a\r", "a\n\n"}, {"", "\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        TerminalProgress progress(err, false);
        // The notifier is given the progress line as well as the stream, as both write to the same
        // terminal.
        CliNotifier notifier(err, progress);
        notifier.ShowInformation(c.message);
        progress.Show(12);  // no terminal: no progress line
        EXPECT_EQ(err.str(), c.written) << c.message;
    }
}

TEST(TerminalText, ControlBytesShownAndWindows1252AsUtf8) {
    struct Case {
        std::vector<std::string> pieces;
        bool utf8;
        bool windows1252;
        std::string shown;
    };
    // In UTF-8, control bytes become the pictures Unicode has for them, such as U+241B for escape;
    // elsewhere they take the caret form, "^[". As Windows-1252, 0x80 is the euro sign, while 0x9d
    // has no character and is shown as "\x9d". Text that is not Windows-1252 keeps its high bytes.
    const Case cases[] = {
        {{"a\tb\r\nc\n"}, true, true, "a\tb\r\nc\n"},    // line ends and tabs stay
        {{"a\r", "\nb\r"}, true, true, "a\r\nb\u240d"},  // CR LF across pieces; a lone CR
        {{std::string("\x1b[2J\x7f\x00", 6)}, true, true, "\u241b[2J\u2421\u2400"},
        {{"\x1b[2J\x7f", std::string(1, '\0')}, false, true, "^[[2J^?^@"},
        {{"\xe4\x80\x9d\xff"}, true, true, "\u00e4\u20ac\\x9d\u00ff"},
        {{"\xe4\xc3\xa4"}, true, false, "\xe4\xc3\xa4"},  // the system's own text: as it is
        {{"\xc3\xa4\x1b"}, false, false, "\xc3\xa4^["},
    };
    for (const Case& c : cases) {
        TerminalText text(c.utf8, c.windows1252);
        // One TerminalText takes the pieces in turn. A CR at the end of a piece has to wait, as
        // the next may begin with its LF; Finish writes one that is still waiting, as for the last
        // CR of "\nb\r".
        std::string shown;
        for (const std::string& piece : c.pieces) text.Append(piece, shown);
        text.Finish(shown);
        EXPECT_EQ(shown, c.shown) << testing::PrintToString(c.pieces);
    }
#ifndef _WIN32  // where an ISO 8859 terminal would take them as controls
    // 0x9b is a control in ISO 8859 and is written out, while 0xe4 is a letter there and stays.
    EXPECT_EQ(ForTerminal("\x9b\xe4", false, true), "\\x9b\xe4");
#endif
}

#ifndef _WIN32  // the executable through a POSIX shell

// The executable itself: exit status and bytes on standard output.
TEST_F(ConvertCliTest, Executable) {
    const std::string binary = LINKSCRIBE_BINARY_DIR "/cli/linkscribe-convert";
    const std::string out = dir_.File("stdout.bin");
    // The paths stand in double quotes so that blanks in the temporary folder's name do not split
    // them.
    const std::string command = "\"" + binary + "\" --program-folder \"" + dir_.File("program") +
                                "\" \"" + trace_ + "\" > \"" + out + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(out), kFrameBlock);
    // -o into a pipe (as with -o /dev/stdout or a shell's >(...)) writes into it; the pipe is
    // not replaced by a file.
    const std::string fifo = dir_.File("fifo");
    const std::string fromFifo = dir_.File("from-fifo.bin");
    // The reader starts in the background because opening a pipe for writing waits for one. Its
    // timeout of 10 seconds keeps the test from hanging if the converter does not open the pipe.
    // The converter's status is saved before wait, which lets cat finish the file, and is then
    // returned as that of the whole command.
    const std::string piped = "mkfifo \"" + fifo + "\" && { timeout 10 cat \"" + fifo + "\" > \"" +
                              fromFifo + "\" & \"" + binary + "\" --program-folder \"" +
                              dir_.File("program") + "\" -o \"" + fifo + "\" \"" + trace_ +
                              "\"; status=$?; wait; exit $status; }";
    EXPECT_EQ(std::system(piped.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(fromFifo), kFrameBlock);
    EXPECT_TRUE(fs::is_fifo(fifo));
    const std::string failing = "\"" + binary + "\" --program-folder \"" + dir_.File("program") +
                                "\" \"" + dir_.File("missing.trc") + "\" 2> \"" +
                                dir_.File("stderr.txt") + "\"";
    // std::system returns a coded status, not the exit code itself, so this checks just for
    // failure.
    EXPECT_NE(std::system(failing.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(dir_.File("stderr.txt")), "linkscribe-convert: Cannot open file '" +
                                                          dir_.File("missing.trc") +
                                                          "': No such file or directory\n");
}

// "-" is standard input, whatever feeds it; --pcap - writes the capture into a pipe that
// tshark reads; a file size limit on standard output is named as its reason.
TEST_F(ConvertCliTest, StandardInputAndOutputThroughTheShell) {
    const std::string binary = LINKSCRIBE_BINARY_DIR "/cli/linkscribe-convert";
    const std::string run = "\"" + binary + "\" --program-folder \"" + dir_.File("program") + "\" ";
    const std::string out = dir_.File("out.txt");
    const std::string err = dir_.File("err.txt");
    // Standard input is a file in the first command and a pipe in the second. A pipe cannot be
    // rewound, so the two show that the trace can be read once from front to back.
    for (const std::string& feed :
         {run + "- < \"" + trace_ + "\"", "cat \"" + trace_ + "\" | " + run + "-"}) {
        EXPECT_EQ(std::system((feed + " > \"" + out + "\"").c_str()), 0) << feed;
        EXPECT_EQ(ReadFileBytes(out), kFrameBlock) << feed;
    }
    EXPECT_EQ(TraceFolderListing(), std::vector<std::string>{"t.trc"});
    // tshark is not needed to build or test the program, so this part is left out where it is not
    // installed.
    if (std::system("command -v tshark > /dev/null 2>&1") == 0) {
        const std::string tshark = run + "--keep-rr --pcap - \"" + trace_ +
                                   "\" | tshark -r - -T fields -e lapd.direction > \"" + out +
                                   "\" 2> /dev/null";
        EXPECT_EQ(std::system(tshark.c_str()), 0);
        EXPECT_EQ(ReadFileBytes(out), "1\n0\n");  // network to user, user to network
    }
    std::string frames;
    // 2000 copies decode to far more than the single block that ulimit -f 1 lets a process write
    // to a file.
    for (int i = 0; i < 2000; ++i) frames += kTrace;
    const std::string big = dir_.Write("traces/big.trc", frames);
    const std::string limited =
        "bash -c 'ulimit -f 1; " + run + "\"" + big + "\" > \"" + out + "\" 2> \"" + err + "\"'";
    const int status = std::system(limited.c_str());
    // Going over the limit raises a signal that by default ends a process. The exit code and the
    // message together show that the run got the write error instead and reported it.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kExitIoError);
    EXPECT_EQ(ReadFileBytes(err),
              "linkscribe-convert: Cannot write to 'standard output': File too large\n");
}

// On a terminal the bytes are safe to read: control bytes shown, Windows-1252 in UTF-8 where
// the locale is UTF-8; into a pipe or file the same run writes its exact bytes.
TEST_F(ConvertCliTest, TerminalsGetTextSafeToRead) {
    // The helper script that provides a terminal needs python3.
    if (std::system("command -v python3 > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 is not installed: no terminal to run in";
    }
    // The engine writes the text after "#" behind the frame. It holds Windows-1252 letters, an
    // escape sequence, other control bytes, 0x80, which is the euro sign there, and 0x81, which
    // has no character.
    dir_.Write("program/ScriptFiles/StartScript.txt",
               "#Gr\xfc\xdf \x1b[31mred\x07\x7f\x80\x81\r\n");
    std::string languageFile;
    for (int line = 1; line <= 48; ++line) languageFile += "L" + std::to_string(line) + "\r\n";
    languageFile.replace(languageFile.find("L44"), 3, "Datei f\xe4hlt:");
    dir_.Write("bare/ISDNlanguage.txt", languageFile);
    const std::string binary = LINKSCRIBE_BINARY_DIR "/cli/linkscribe-convert";
    const std::string out = dir_.File("out.txt");
    const std::string err = dir_.File("err.txt");
    // Runs the converter through pty_run.py with the given locale and program folder; what it
    // wrote to the terminal is then read from out and err.
    const auto inTerminal = [&](const std::string& locale, const std::string& folder) {
        const std::string command =
            "env LC_ALL=" + locale +
            " python3 \"" LINKSCRIBE_SOURCE_DIR "/tests/cli/pty_run.py\" \"" + out + "\" \"" + err +
            "\" \"" + binary + "\" --program-folder \"" + dir_.File(folder) + "\" \"" + trace_ +
            "\"";
        return std::system(command.c_str());
    };
    // The line as it must leave the program when standard output is no terminal.
    const std::string decoded = "Gr\xfc\xdf \x1b[31mred\x07\x7f\x80\x81\r\n";
    ASSERT_EQ(inTerminal("C.UTF-8", "program"), 0);
    EXPECT_EQ(ReadFileBytes(out),
              kFrameBlock + "Gr\u00fc\u00df \u241b[31mred\u2407\u2421\u20ac\\x81\r\n");
    EXPECT_EQ(ReadFileBytes(err), "");
    ASSERT_EQ(inTerminal("C", "program"), 0);
    // In the C locale the control bytes take the caret form, 0x80 and 0x81 are written out, and
    // the letters stay single Windows-1252 bytes.
    EXPECT_EQ(ReadFileBytes(out), kFrameBlock + "Gr\xfc\xdf ^[[31mred^G^?\\x80\\x81\r\n");
    ASSERT_EQ(inTerminal("C.UTF-8", "bare"), 0);
    // The program's own line and the language text come out together, with the umlaut of the
    // language file turned into UTF-8.
    EXPECT_EQ(ReadFileBytes(err),
              "linkscribe-convert: warning: no decoding scripts: '" +
                  dir_.File("bare/ScriptFiles/StartScript.txt") +
                  "' does not exist\nDatei f\u00e4hlt: 'StartScript.txt'\nL45\n");
    // Not a terminal: the exact bytes.
    const std::string piped = "\"" + binary + "\" --program-folder \"" + dir_.File("program") +
                              "\" \"" + trace_ + "\" | cat > \"" + out + "\"";
    // Standard output is a pipe to cat here, so neither the locale nor the control bytes change
    // anything.
    ASSERT_EQ(std::system(piped.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(out), kFrameBlock + decoded);
}

// Standard output is streamed as it is written; a reader that goes away early ends the run
// with exit 1 and no message, and nothing is left behind, on one thread or several.
TEST_F(ConvertCliTest, ClosedPipeEndsTheRunQuietly) {
    std::string frames;
    // The decode of 20000 copies is far larger than a pipe holds, so the converter is still
    // writing when head has its 100 bytes and closes.
    for (int i = 0; i < 20000; ++i) frames += kTrace;
    const std::string big = dir_.Write("traces/big.trc", frames);
    const std::string binary = LINKSCRIBE_BINARY_DIR "/cli/linkscribe-convert";
    for (const char* jobs : {"1", "4"}) {
        // PIPESTATUS[0] is the status of the converter; the pipeline's last command is head, which
        // succeeds. It must be read right after the pipeline, as the next command overwrites it.
        const std::string command = "bash -c 'set -o pipefail; \"" + binary + "\" --jobs " + jobs +
                                    " --program-folder \"" + dir_.File("program") + "\" \"" + big +
                                    "\" 2> \"" + dir_.File("stderr.txt") +
                                    "\" | head -c 100 > /dev/null; exit ${PIPESTATUS[0]}'";
        const int status = std::system(command.c_str());
        // Writing to a closed pipe raises a signal that by default ends a process without an exit
        // code of its own. The code checked below shows that the run ended by itself.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kExitIoError) << "--jobs " << jobs;
        EXPECT_EQ(ReadFileBytes(dir_.File("stderr.txt")), "");
        // With one job or four, no unfinished file stays next to the trace.
        EXPECT_EQ(TraceFolderListing(), (std::vector<std::string>{"big.trc", "t.trc"}));
    }
}

#endif

}  // namespace
}  // namespace linkscribe
