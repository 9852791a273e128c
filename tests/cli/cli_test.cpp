#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/convert_cli.h"
#include "common/program_folder.h"
#ifdef LINKSCRIBE_PCAP
#include "support/capture_files.h"
#endif
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

using test::ReadFileBytes;
using test::TempDir;
namespace fs = std::filesystem;

const std::string kTrace = "l2 #  1  2   R  :  02 01 7f 08\r\nl2 #  1  2   X  :  02 01 01 08\r\n";
const std::string kFrameBlock =
    "\r\n_____[ 1 ]___[ receive ]___card[1]___port[2]_________________________________________\r\n"
    "\r\n02 01 7f 08  \r\n\r\n";

struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

void SetEnvironment(const char* name, const std::string& value, bool set = true) {
#ifdef _WIN32
    _putenv_s(name, set ? value.c_str() : "");  // an empty value unsets it there
#else
    if (set) {
        setenv(name, value.c_str(), 1);
    } else {
        unsetenv(name);
    }
#endif
}

CliRun RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunConvertCli(args, out, err, false);
    return {exitCode, out.str(), err.str()};
}

TEST(CliOptions, Parsing) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: parsed
    };
    const Case cases[] = {
        {{"t.trc"}, ""},
        {{}, "no trace file given"},
        {{"a.trc", "b.trc"}, "one trace file at a time, not also 'b.trc'"},
        {{"--card"}, "option '--card' needs a value"},
        {{"t.trc", "--pcap"}, "option '--pcap' needs a value"},
        {{"--cards", "1", "t.trc"}, "unknown option '--cards'"},
        {{"--colour=red", "t.trc"}, "unknown option '--colour'"},
        {{"-x", "t.trc"}, "unknown option '-x'"},
        {{"--", "-t.trc"}, ""},
        {{"-"}, ""},
        {{"--jobs", "1024", "t.trc"}, ""},
        {{"--jobs", "0", "t.trc"}, "option '--jobs' needs a number from 1 to 1024, not '0'"},
        {{"--jobs=1025", "t.trc"}, "option '--jobs' needs a number from 1 to 1024, not '1025'"},
        {{"--jobs", "-2", "t.trc"}, "option '--jobs' needs a number from 1 to 1024, not '-2'"},
        {{"--jobs=", "t.trc"}, "option '--jobs' needs a number from 1 to 1024, not ''"},
        {{"--jobs", "2x", "t.trc"}, "option '--jobs' needs a number from 1 to 1024, not '2x'"},
    };
    for (const Case& c : cases) {
        CliOptions options;
        auto error = ParseCliOptions(c.args, options);
        EXPECT_EQ(error.value_or(""), c.error) << testing::PrintToString(c.args);
    }
}

TEST(CliOptions, SummaryAndCallsReplaceTheFrameBlocks) {
    const std::pair<std::vector<std::string>, CliOptions::Output> cases[] = {
        {{"t.trc"}, CliOptions::Output::Decode},
        {{"--summary", "t.trc"}, CliOptions::Output::FrameList},
        {{"--calls", "--tei", "64", "t.trc"}, CliOptions::Output::Calls},
        {{"--calls", "--summary", "t.trc"}, CliOptions::Output::FrameList},  // the last one
    };
    for (const auto& [args, output] : cases) {
        CliOptions options;
        EXPECT_FALSE(ParseCliOptions(args, options)) << testing::PrintToString(args);
        EXPECT_EQ(options.output, output) << testing::PrintToString(args);
    }
}

TEST(CliOptions, ValuesTakenAsGiven) {
    CliOptions options;
    ASSERT_FALSE(
        ParseCliOptions({"--card", "-3 ", "--port=--help", "--tei", "", "--call-ref", "-1",
                         "--keep-rr", "-o", "-", "--program-folder", "/p", "--jobs", "08", "t.trc"},
                        options));
    const FilterSettings& f = options.filters;
    EXPECT_TRUE(f.cardNumberOn && f.portNumberOn && f.teiOn && f.callReferenceOn);
    EXPECT_FALSE(f.noReceiverReady);
    EXPECT_EQ(f.cardNumberText, "-3 ");
    EXPECT_EQ(f.portNumberText, "--help");
    EXPECT_EQ(f.teiText, "");
    EXPECT_EQ(f.callReferenceText, "-1");
    EXPECT_EQ(options.outputFile.value_or("?"), "-");
    EXPECT_EQ(options.programFolder.value_or("?"), "/p");
    EXPECT_EQ(options.trace, "t.trc");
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
    CliRun version = RunCli({"--program-folder", "/p", "--version"});
    EXPECT_EQ(version.exitCode, kExitSuccess);
    EXPECT_EQ(version.out,
              std::string("linkscribe-convert ") + LINKSCRIBE_VERSION + "\nprogram folder: /p\n");
    CliRun usage = RunCli({"--tei"});
    EXPECT_EQ(usage.exitCode, kExitUsage);
    EXPECT_EQ(usage.out, "");
    EXPECT_EQ(usage.err,
              "linkscribe-convert: option '--tei' needs a value\n"
              "Try 'linkscribe-convert --help' for more information.\n");
}

class ConvertCliTest : public testing::Test {
  protected:
    ConvertCliTest() {
        trace_ = dir_.Write("traces/t.trc", kTrace);
        dir_.Write("program/ScriptFiles/StartScript.txt", "rem no decoding\r\n");
    }
    std::vector<std::string> Args(std::vector<std::string> more) {
        std::vector<std::string> args = {"--program-folder", dir_.File("program")};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    std::vector<std::string> TraceFolderListing() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.File("traces"))) {
            names.push_back(entry.path().filename().string());
        }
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
    CliRun run = RunCli(Args({"--keep-rr", "--port", "2 ", "--card", "$1", trace_}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_NE(run.out.find("_____[ 2 ]___[ send ]"), std::string::npos);
    EXPECT_EQ(RunCli(Args({"--card", "-1", trace_})).out, "");
}

TEST_F(ConvertCliTest, ExistingOutputNameBesideTheTraceIsLeftAlone) {
    const std::string users = dir_.Write("traces/t.##s", "the user's own file");
    CliRun run = RunCli(Args({trace_}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, kFrameBlock);
    EXPECT_EQ(ReadFileBytes(users), "the user's own file");
    // The tool forms no output name beside the trace: a trace with such a name converts.
    run = RunCli(Args({users}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.err, "linkscribe-convert: warning: No frames found in '" + users +
                           "': not a Tevitel, Capidog or W@tchUSB trace\n");
    EXPECT_EQ(ReadFileBytes(users), "the user's own file");
}

TEST_F(ConvertCliTest, AFileWithoutFramesConvertsToNothingWithAWarning) {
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
    const std::string own = dir_.Write("traces/x.##s", kTrace);
    const std::string outFile = dir_.Write("kept.txt", "earlier output");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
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
    EXPECT_EQ(ReadFileBytes(trace_), kTrace);
    EXPECT_EQ(ReadFileBytes(own), kTrace);
    EXPECT_EQ(ReadFileBytes(outFile), "earlier output");  // a failed run writes no output
    EXPECT_EQ(TraceFolderListing(), (std::vector<std::string>{"t.trc", "x.##s"}));
}

#ifdef LINKSCRIBE_PCAP  // a build without libpcap writes and reads no captures
// --pcap FILE: the kept frames as a capture, the decode only with -o; a capture is a trace.
TEST_F(ConvertCliTest, PcapWritesTheKeptFramesAndCapturesConvert) {
    const std::string capture = dir_.File("t.pcap");
    CliRun run = RunCli(Args({"--keep-rr", "--pcap", capture, trace_}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    int linkType = 0;
    std::vector<test::CapturedPacket> packets = test::ReadCapture(capture, linkType);
    EXPECT_EQ(linkType, 177);
    ASSERT_EQ(packets.size(), 2u);
    EXPECT_EQ(packets[0].bytes, test::LinuxLapdPacket(0, false, test::Octets("02 01 7f 08")));
    EXPECT_EQ(packets[1].bytes, test::LinuxLapdPacket(4, false, test::Octets("02 01 01 08")));
    // A trace without time stamps: every frame at the start of the trace's day.
    EXPECT_EQ(packets[0].seconds % 86400, 0);
    EXPECT_EQ(packets[0].microseconds, 0);

    run = RunCli(Args({"--pcap", capture, "-o", "-", trace_}));
    EXPECT_EQ(run.out, kFrameBlock);
    EXPECT_EQ(test::ReadCapture(capture, linkType).size(), 1u);

    run = RunCli(Args({capture}));
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, "\r\n_____[ 1 ]___[ 00:00:00.000 ]___[ receive ]" + std::string(43, '_') +
                           "\r\n\r\n02 01 7f 08  \r\n\r\n");
    EXPECT_EQ(TraceFolderListing(), std::vector<std::string>{"t.trc"});
}

TEST_F(ConvertCliTest, PcapErrors) {
    const std::string earlier = dir_.Write("earlier.pcap", "earlier");
    const std::string whole = dir_.File("whole.pcap");
    test::WriteCapture(whole, 203,
                       {{test::Octets("02 01 7f"), 0, 0}, {test::Octets("02 01 73"), 0, 0}});
    const std::string cut =
        dir_.Write("cut.pcap", test::ReadFileBytes(whole).substr(0, 24 + 19 + 18));
    const std::string noFolder = dir_.File("no/such/folder/out.pcap");
    struct Case {
        std::vector<std::string> args;
        std::string err;
        std::string out;
    };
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
         "\r\n_____[ 1 ]___[ 00:00:00.000 ]___[  ]" + std::string(43, '_') +
             "\r\n\r\n02 01 7f \r\n\r\n"},
    };
    for (const Case& c : cases) {
        CliRun run = RunCli(Args(c.args));
        EXPECT_EQ(run.exitCode, kExitIoError) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, c.out);
    }
    EXPECT_EQ(ReadFileBytes(earlier), "earlier");
    for (const auto& entry : fs::directory_iterator(dir_.Path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".linkscribe-convert-"));
    }
    EXPECT_EQ(ReadFileBytes(trace_), kTrace);
    EXPECT_EQ(TraceFolderListing(), std::vector<std::string>{"t.trc"});
}
#endif

// -o FILE replaces FILE in one step: a failure leaves the earlier FILE as it was, and nothing
// of the conversion's own is left beside it either way.
TEST_F(ConvertCliTest, OutputFileReplacedWhole) {
    const auto listing = [&](const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.File(folder))) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::string earlier = dir_.Write("out/earlier.txt", "earlier output");
    fs::permissions(earlier, fs::perms::owner_read | fs::perms::owner_write);
    CliRun run = RunCli(Args({"-o", earlier, trace_}));
    EXPECT_EQ(run.exitCode, kExitSuccess) << run.err;
    EXPECT_EQ(ReadFileBytes(earlier), kFrameBlock);
#ifndef _WIN32  // permission bits, the rename's error text and links are POSIX ones
    EXPECT_EQ(fs::status(earlier).permissions(), fs::perms::owner_read | fs::perms::owner_write);

    // FILE is a folder: the conversion runs, the move fails, the folder keeps its content.
    const std::string folder = dir_.File("out/folder");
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
    EXPECT_EQ(run.exitCode, kExitSuccess) << run.err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(linked), kFrameBlock);

    EXPECT_EQ(listing("out"), (std::vector<std::string>{"earlier.txt", "folder", "link.txt"}));
    EXPECT_EQ(listing("linked"), std::vector<std::string>{"target.txt"});
    EXPECT_EQ(TraceFolderListing(), std::vector<std::string>{"t.trc"});
#endif
}

TEST_F(ConvertCliTest, LanguageFileAndEngineMessages) {
    std::string languageFile;
    for (int line = 1; line <= 48; ++line) languageFile += "L" + std::to_string(line) + "\r\n";
    dir_.Write("bare/ISDNlanguage.txt", languageFile);
    CliRun run = RunCli({"--program-folder", dir_.File("bare") + "/", trace_});
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, kFrameBlock);
    // Missing-script message: language texts 36 and 37, its CR written as a line break.
    EXPECT_EQ(run.err, "L44 'StartScript.txt'\nL45\n");
}

TEST_F(ConvertCliTest, ProgramFolderDefaultsToTheCurrentDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_.File("program"));
    CliRun run = RunCli({trace_});
    fs::current_path(before);
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.err, "");  // StartScript.txt was found there
}

// Without --program-folder, from a folder without scripts: the user's own program folder.
TEST_F(ConvertCliTest, ProgramFolderFallsBackToTheUsersFolder) {
    const char* const before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before ? before : "";
    SetEnvironment("XDG_DATA_HOME", dir_.File("data"));
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_.File("traces"));

#ifdef _WIN32
    // There the user's folder is the executable's own.
    EXPECT_EQ(RunCli({"--version"}).out, std::string("linkscribe-convert ") + LINKSCRIBE_VERSION +
                                             "\nprogram folder: " + ExecutableFolder() + "\n");
#else
    const std::string user = dir_.File("data/linkscribe");
    const std::string installed = InstalledDataFolder(ExecutableFolder());
    const std::string message = "Cannot create program folder '" + user +
                                "': no installed data folder '" + installed + "' to copy";
    CliRun missing = RunCli({trace_});
    EXPECT_EQ(missing.exitCode, kExitIoError);
    EXPECT_EQ(missing.err, "linkscribe-convert: " + message + "\n");
    EXPECT_EQ(RunCli({"--version"}).out, std::string("linkscribe-convert ") + LINKSCRIBE_VERSION +
                                             "\nprogram folder: none (" + message + ")\n");

    dir_.Write("data/linkscribe/ScriptFiles/StartScript.txt", "rem no decoding\r\n");
    CliRun run = RunCli({trace_});
    EXPECT_EQ(run.exitCode, kExitSuccess);
    EXPECT_EQ(run.out, kFrameBlock);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(RunCli({"--version"}).out, std::string("linkscribe-convert ") + LINKSCRIBE_VERSION +
                                             "\nprogram folder: " + user + "\n");
#endif

    fs::current_path(cwd);
    SetEnvironment("XDG_DATA_HOME", saved, before != nullptr);
}

TEST(CliNotifier, EachMessageOnItsOwnLineWithCrAsLineBreak) {
    struct Case {
        const char* message;
        const char* written;
    };
    const Case cases[] = {
        {"one", "one\n"}, {"a\rb", "a\nb\n"}, {"a\r\nb", "a\nb\n"}, {"a\r", "a\n\n"}, {"", "\n"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        TerminalProgress progress(err, false);
        CliNotifier notifier(err, progress);
        notifier.ShowInformation(c.message);
        progress.Show(12);  // no terminal: no progress line
        EXPECT_EQ(err.str(), c.written) << c.message;
    }
}

#ifndef _WIN32  // the executable through a POSIX shell

// The executable itself: exit status and bytes on standard output.
TEST_F(ConvertCliTest, Executable) {
    const std::string binary = LINKSCRIBE_BINARY_DIR "/cli/linkscribe-convert";
    const std::string out = dir_.File("stdout.bin");
    const std::string command = "\"" + binary + "\" --program-folder \"" + dir_.File("program") +
                                "\" \"" + trace_ + "\" > \"" + out + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(out), kFrameBlock);
    // -o into a pipe (as with -o /dev/stdout or a shell's >(...)) writes into it; the pipe is
    // not replaced by a file.
    const std::string fifo = dir_.File("fifo");
    const std::string fromFifo = dir_.File("from-fifo.bin");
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
    EXPECT_NE(std::system(failing.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(dir_.File("stderr.txt")), "linkscribe-convert: Cannot open file '" +
                                                          dir_.File("missing.trc") +
                                                          "': No such file or directory\n");
}

// Standard output is streamed as it is written; a reader that goes away early ends the run
// with exit 1 and no message, and nothing is left behind, on one thread or several.
TEST_F(ConvertCliTest, ClosedPipeEndsTheRunQuietly) {
    std::string frames;
    for (int i = 0; i < 20000; ++i) frames += kTrace;
    const std::string big = dir_.Write("traces/big.trc", frames);
    const std::string binary = LINKSCRIBE_BINARY_DIR "/cli/linkscribe-convert";
    for (const char* jobs : {"1", "4"}) {
        const std::string command = "bash -c 'set -o pipefail; \"" + binary + "\" --jobs " + jobs +
                                    " --program-folder \"" + dir_.File("program") + "\" \"" + big +
                                    "\" 2> \"" + dir_.File("stderr.txt") +
                                    "\" | head -c 100 > /dev/null; exit ${PIPESTATUS[0]}'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kExitIoError) << "--jobs " << jobs;
        EXPECT_EQ(ReadFileBytes(dir_.File("stderr.txt")), "");
        EXPECT_EQ(TraceFolderListing(), (std::vector<std::string>{"big.trc", "t.trc"}));
    }
}

#endif

}  // namespace
}  // namespace linkscribe
