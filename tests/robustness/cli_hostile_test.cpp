// linkscribe-convert against hostile surroundings: -o FILE that the user could not write, that
// belongs to someone else, has hard links or lies in a folder the user cannot write; traces
// that are pipes or devices; file-size limits and signals halfway. Each run checks the exit
// status and the exact message, what became of FILE, that nothing else in the test's folder
// changed (the trace included) and that no work file or trace copy is left. When the tests
// run as root, the converter runs as "nobody", so that permissions hold.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "robustness/child_process.h"
#include "robustness/robustness_support.h"
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;
constexpr char kWorkPrefix[] = ".linkscribe-convert-";
constexpr char kCopyPrefix[] = "linkscribe-trace-";

bool AsRoot() {
    return geteuid() == 0;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

std::string Frames(int count) {
    std::string trace;
    for (int i = 0; i < count; ++i)
        trace += TevitelLine(i % 2 == 0 ? "02 01 00 00" : "02 01 02 00");
    return trace + "\r\n";
}

std::string Decode(int count) {
    std::string output;
    for (int i = 0; i < count; ++i) {
        output += TevitelBlock(i + 1, i % 2 == 0 ? "02 01 00 00" : "02 01 02 00") + "decoded\r\n";
    }
    return output;
}

struct FileFacts {
    ino_t inode = 0;
    nlink_t links = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
};
FileFacts Facts(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {info.st_ino, info.st_nlink, info.st_uid, info.st_gid, info.st_mode & 07777};
}

mode_t Umask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

class HostileCli : public testing::Test {
  public:
    HostileCli() {
        dir.Write("program/ScriptFiles/StartScript.txt", "#decoded\r\n");
        trace = dir.Write("traces/t.trc", Frames(2));
        for (const char* folder : {"out", "tmp"}) {
            fs::create_directories(dir.File(folder));
            fs::permissions(dir.File(folder), fs::perms::all);
        }
        file = dir.File("out/out.txt");
    }

    // A file of the converter's user: the test's own, or nobody's when the test is root.
    void GiveToRunner(const std::string& path) const {
        if (AsRoot()) {
            ASSERT_EQ(::lchown(path.c_str(), kNobody, kNobody), 0) << path;
        }
    }
    std::string Runner() const {
        return AsRoot() && !runAsTestUser ? "setpriv --reuid=65534 --regid=65534 --clear-groups -- "
                                          : "";
    }
    // Runs a shell script as the converter's user, in which {cli} is the converter (with the
    // program folder and the test's temporary folder) and {dir} the test's folder; keeps the
    // status, standard output and standard error of the whole script.
    int RunScript(const std::string& script) {
        const std::string cli = "env TMPDIR='" + dir.File("tmp") + "' '" + LINKSCRIBE_CLI +
                                "' --program-folder '" + dir.File("program") + "'";
        const std::string path =
            scratch.Write("script.sh", Replace(Replace(script, "{cli}", cli), "{dir}", dir.Path()));
        const std::string command = Runner() + "bash '" + path + "' >'" + scratch.File("stdout") +
                                    "' 2>'" + scratch.File("stderr") + "'";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status)) << script;
        stdoutBytes = ReadFileBytes(scratch.File("stdout"));
        stderrBytes = ReadFileBytes(scratch.File("stderr"));
        return WEXITSTATUS(status);
    }
    void ExpectNothingLeft() const {
        EXPECT_EQ(NamesStartingWith(dir.File("out"), kWorkPrefix), std::vector<std::string>{});
        EXPECT_EQ(NamesStartingWith(dir.File("traces"), kWorkPrefix), std::vector<std::string>{});
        EXPECT_EQ(NamesStartingWith(dir.File("tmp"), ""), std::vector<std::string>{});
    }

    TempDir dir;
    TempDir scratch;  // the script and what it writes, outside the folder compared
    std::string trace;
    std::string file;
    bool runAsTestUser = false;
    std::string stdoutBytes;
    std::string stderrBytes;
};

// -o FILE ---------------------------------------------------------------------------------

struct OutputCase {
    const char* name;
    // Makes FILE's earlier state; paths relative to the test's folder.
    std::function<void(HostileCli&)> setUp{};
    bool needsRoot = false;      // sets up another user's file
    bool runAsTestUser = false;  // also when that is root
    std::string script = "{cli} -o {dir}/out/out.txt {dir}/traces/t.trc";
    int exit = 0;
    std::string error{};  // standard error; {file} is FILE
    // The paths, relative to the test's folder, that may change; the rest must not.
    std::vector<std::string> changes = {"out/out.txt"};
    std::function<void(HostileCli&, const FileFacts& before)> check{};
};

void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kEarlier = "an earlier result\r\n";

void WriteEarlier(HostileCli& t, mode_t mode) {
    t.dir.Write("out/out.txt", kEarlier);
    ::chmod(t.file.c_str(), mode);
    t.GiveToRunner(t.file);
}

// FILE holds the new decode under its old inode: written in place.
void ExpectWrittenInPlace(HostileCli& t, const FileFacts& before) {
    EXPECT_EQ(ReadFileBytes(t.file), Decode(2));
    const FileFacts after = Facts(t.file);
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.owner, before.owner);
    EXPECT_EQ(after.group, before.group);
    EXPECT_EQ(after.mode, before.mode);
}

void ExpectUnchanged(HostileCli& t, const FileFacts& before) {
    EXPECT_EQ(ReadFileBytes(t.file), kEarlier);
    EXPECT_EQ(Facts(t.file).inode, before.inode);
}

const OutputCase kOutputCases[] = {
    {.name = "NewFileGetsTheUmaskPermissions",
     .check =
         [](HostileCli& t, const FileFacts&) {
             EXPECT_EQ(ReadFileBytes(t.file), Decode(2));
             EXPECT_EQ(Facts(t.file).mode, 0666 & ~Umask());
         }},
    {.name = "ReplacedFileKeepsItsPermissions",
     .setUp = [](HostileCli& t) { WriteEarlier(t, 0640); },
     .check =
         [](HostileCli& t, const FileFacts& before) {
             EXPECT_EQ(ReadFileBytes(t.file), Decode(2));
             EXPECT_EQ(Facts(t.file).mode, 0640u);
             EXPECT_EQ(Facts(t.file).owner, before.owner);
         }},
    {.name = "ReadOnlyFileIsRefused",
     .setUp = [](HostileCli& t) { WriteEarlier(t, 0444); },
     .exit = 1,
     .error = "linkscribe-convert: Cannot create file '{file}': Permission denied\n",
     .changes = {},
     .check = ExpectUnchanged},
    {.name = "AnotherUsersFileIsRefused",
     .setUp = [](HostileCli& t) { t.dir.Write("out/out.txt", kEarlier); },
     .needsRoot = true,
     .exit = 1,
     .error = "linkscribe-convert: Cannot create file '{file}': Permission denied\n",
     .changes = {},
     .check = ExpectUnchanged},
    // Another user's file that the user may write: written in place, it stays theirs.
    {.name = "AnotherUsersWritableFileKeepsItsOwner",
     .setUp =
         [](HostileCli& t) {
             t.dir.Write("out/out.txt", kEarlier);
             ::chmod(t.file.c_str(), 0666);
         },
     .needsRoot = true,
     .check = ExpectWrittenInPlace},
    {.name = "AnotherUsersWritableFileInAStickyFolder",
     .setUp =
         [](HostileCli& t) {
             t.dir.Write("out/out.txt", kEarlier);
             ::chmod(t.file.c_str(), 0666);
             ::chmod(t.dir.File("out").c_str(), 01777);
         },
     .needsRoot = true,
     .check = ExpectWrittenInPlace},
    // Root may give the replacement the owner of the file it replaces.
    {.name = "RootReplacingAUsersFileKeepsItsOwner",
     .setUp = [](HostileCli& t) { WriteEarlier(t, 0640); },
     .needsRoot = true,
     .runAsTestUser = true,
     .check =
         [](HostileCli& t, const FileFacts& before) {
             EXPECT_EQ(ReadFileBytes(t.file), Decode(2));
             const FileFacts after = Facts(t.file);
             EXPECT_NE(after.inode, before.inode);  // replaced, not written in place
             EXPECT_EQ(after.owner, kNobody);
             EXPECT_EQ(after.group, kNobody);
             EXPECT_EQ(after.mode, 0640u);
         }},
    {.name = "HardLinksStayLinked",
     .setUp =
         [](HostileCli& t) {
             WriteEarlier(t, 0644);
             fs::create_hard_link(t.file, t.dir.File("out/other-name.txt"));
         },
     .changes = {"out/out.txt", "out/other-name.txt"},
     .check =
         [](HostileCli& t, const FileFacts& before) {
             ExpectWrittenInPlace(t, before);
             EXPECT_EQ(Facts(t.file).links, 2u);
             EXPECT_EQ(ReadFileBytes(t.dir.File("out/other-name.txt")), Decode(2));
         }},
    // The folder takes no new file, FILE may be written: FILE is written once converted.
    {.name = "WritableFileInAFolderThatIsNot",
     .setUp =
         [](HostileCli& t) {
             WriteEarlier(t, 0644);
             ::chmod(t.dir.File("out").c_str(), 0555);
         },
     .check = ExpectWrittenInPlace},
    {.name = "NewFileInAFolderThatTakesNone",
     .setUp = [](HostileCli& t) { ::chmod(t.dir.File("out").c_str(), 0555); },
     .exit = 1,
     .error = "linkscribe-convert: Cannot create file '{file}': Permission denied\n",
     .changes = {},
     .check = [](HostileCli& t, const FileFacts&) { EXPECT_FALSE(fs::exists(t.file)); }},
    // A file size limit (as good as a full disk): FILE stays as it was.
    {.name = "FileSizeLimitKeepsTheEarlierFile",
     .setUp = [](HostileCli& t) { WriteEarlier(t, 0644); },
     .script = "ulimit -f 4; {cli} -o {dir}/out/out.txt {dir}/traces/many.trc",
     .exit = 1,
     .error = "linkscribe-convert: Cannot write file '{file}': File too large\n",
     .changes = {},
     .check = ExpectUnchanged},
    {.name = "DeviceIsWrittenStraight",
     .script = "{cli} -o /dev/null {dir}/traces/t.trc && test -c /dev/null",
     .changes = {}},
};

class HostileOutput : public HostileCli, public testing::WithParamInterface<OutputCase> {};

TEST_P(HostileOutput, BehavesLikeARedirectionThatOnlyHappensOnSuccess) {
    const OutputCase& c = GetParam();
    if (c.needsRoot && !AsRoot()) GTEST_SKIP() << "another user's file needs root to set up";
    dir.Write("traces/many.trc", Frames(100));
    runAsTestUser = c.runAsTestUser;
    if (c.setUp) c.setUp(*this);
    const FileFacts before = fs::exists(file) ? Facts(file) : FileFacts{};
    FolderSnapshot earlier = TakeFolderSnapshot(dir.Path());

    EXPECT_EQ(RunScript(c.script), c.exit);
    EXPECT_EQ(stderrBytes, Replace(c.error, "{file}", file));
    EXPECT_EQ(stdoutBytes, "");
    if (c.check) c.check(*this, before);
    ExpectNothingLeft();
    FolderSnapshot now = TakeFolderSnapshot(dir.Path());
    for (const std::string& changed : c.changes) {
        earlier.erase(changed);
        now.erase(changed);
    }
    EXPECT_EQ(now, earlier) << "something beside FILE changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileOutput, testing::ValuesIn(kOutputCases),
                         [](const testing::TestParamInfo<OutputCase>& info) {
                             return std::string(info.param.name);
                         });

// A FIFO the test writes into. Opened for reading and writing at once (Linux never waits
// for that), it has a writer before the converter opens it, and keeps what was written until
// the converter has taken it.
class FedFifo {
  public:
    explicit FedFifo(const std::string& path) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0666), 0);
        fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);  // the converter holds no writer
        EXPECT_GE(fd_, 0);
    }
    ~FedFifo() { Close(); }
    void Write(const std::string& bytes) {
        EXPECT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Waits (at most 30 s) until the converter has taken all that was written.
    bool Taken() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            int left = 0;
            if (::ioctl(fd_, FIONREAD, &left) == 0 && left == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The converter then reads the end of the trace.
    void Close() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

  private:
    int fd_ = -1;
};

// Traces that are no regular files -------------------------------------------------------

TEST_F(HostileCli, PipedTraceIsCopiedOnceAndConverted) {
    const TraceSnapshot before = TakeSnapshot(trace);
    EXPECT_EQ(RunScript("cat {dir}/traces/t.trc | {cli} -o {dir}/out/out.txt /dev/stdin"), 0);
    EXPECT_EQ(stderrBytes, "");
    EXPECT_EQ(ReadFileBytes(file), Decode(2));
    // To standard output as well.
    EXPECT_EQ(RunScript("cat {dir}/traces/t.trc | {cli} /dev/stdin"), 0);
    ExpectSameBytes(stdoutBytes, Decode(2));
    // A FIFO that nothing writes into never ends: it is refused at once, as is a pipe whose
    // writer went without writing anything.
    ASSERT_EQ(::mkfifo(dir.File("traces/fifo").c_str(), 0666), 0);
    EXPECT_EQ(RunScript("timeout 20 {cli} -o {dir}/out/out.txt {dir}/traces/fifo"), 1);
    EXPECT_EQ(stderrBytes, "linkscribe-convert: Cannot read file '" + dir.File("traces/fifo") +
                               "': nothing writes into this pipe\n");
    EXPECT_EQ(RunScript("true | (sleep 0.2; {cli} /dev/stdin)"), 1);
    EXPECT_EQ(stderrBytes,
              "linkscribe-convert: Cannot read file '/dev/stdin': nothing writes into this pipe\n");
    EXPECT_EQ(stdoutBytes, "");
    EXPECT_EQ(TakeSnapshot(trace), before);
    ExpectNothingLeft();
}

// A FIFO whose writer writes the trace and goes: read once, so nothing waits for more.
TEST_F(HostileCli, FifoTraceIsReadOnce) {
    FedFifo fifo(dir.File("traces/fifo"));
    fifo.Write(Frames(2));
    Child child(Spawn({LINKSCRIBE_CLI, "--program-folder", dir.File("program"), "-o", file,
                       dir.File("traces/fifo")},
                      dir.File("tmp")));
    ASSERT_TRUE(fifo.Taken());
    fifo.Close();
    EXPECT_EQ(child.Exit(), 0);
    EXPECT_EQ(ReadFileBytes(file), Decode(2));
    ExpectNothingLeft();
}

TEST_F(HostileCli, PipedTraceCutOffOrTooLargeLeavesNothing) {
    dir.Write("traces/big.trc", Frames(20000));
    // The reader goes away: exit 1, quietly.
    EXPECT_EQ(RunScript("set -o pipefail; cat {dir}/traces/big.trc | {cli} /dev/stdin | "
                        "head -c 100 > /dev/null"),
              1);
    EXPECT_EQ(stderrBytes, "");
    ExpectNothingLeft();
    // The copy meets the file size limit: named as what it is, not by the copy's own name.
    EXPECT_EQ(RunScript("ulimit -f 64; cat {dir}/traces/big.trc | {cli} /dev/stdin"), 1);
    EXPECT_EQ(stderrBytes, "linkscribe-convert: Cannot copy '/dev/stdin' into TMPDIR '" +
                               dir.File("tmp") + "': File too large\n");
    EXPECT_EQ(stdoutBytes, "");
    ExpectNothingLeft();
}

#ifdef LINKSCRIBE_HAVE_PCAP
// A piped capture cut short: the error names the trace as given, not the private copy.
TEST_F(HostileCli, PipedTraceErrorsNameTheTraceAsGiven) {
    // A LAPD capture header, then a packet header that promises 24 octets and 20 of them.
    std::string capture("\xd4\xc3\xb2\xa1\x02\x00\x04\x00", 8);
    capture += std::string(8, '\0') + std::string("\xff\xff\x00\x00\xcb\x00\x00\x00", 8);
    capture += std::string(8, '\0') + std::string("\x18\0\0\0\x18\0\0\0", 8);
    capture += std::string(20, '\x02');
    dir.Write("traces/cut.pcap", capture);
    EXPECT_EQ(RunScript("cat {dir}/traces/cut.pcap | {cli} /dev/stdin"), 1);
    EXPECT_EQ(stderrBytes,
              "linkscribe-convert: Cannot read file '/dev/stdin': truncated dump file; tried to "
              "read 24 captured bytes, only got 20\n");
    ExpectNothingLeft();
}
#endif

// TMPDIR that takes no file is named, for the copy of a piped trace and for the work file of a
// FILE written in place.
TEST_F(HostileCli, AnUnusableTmpdirIsNamed) {
    const std::string tmp = dir.File("tmp");
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::string reason;
    };
    const Case cases[] = {
        {"Missing", [&] { fs::remove_all(tmp); }, "No such file or directory"},
        {"AFile",
         [&] {
             fs::remove_all(tmp);
             dir.Write("tmp", "");
         },
         "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        const std::string error =
            "linkscribe-convert: Cannot create file in TMPDIR '" + tmp + "': " + c.reason + "\n";
        EXPECT_EQ(RunScript("cat {dir}/traces/t.trc | {cli} /dev/stdin"), 1);
        EXPECT_EQ(stderrBytes, error);
        // FILE in a folder that takes no new file is written in place, from a work file there.
        dir.Write("out/out.txt", "earlier");
        GiveToRunner(file);
        ::chmod(dir.File("out").c_str(), 0555);
        EXPECT_EQ(RunScript("{cli} -o {dir}/out/out.txt {dir}/traces/t.trc"), 1);
        EXPECT_EQ(stderrBytes, error);
        EXPECT_EQ(ReadFileBytes(file), "earlier");
        ::chmod(dir.File("out").c_str(), 0777);
        fs::remove_all(tmp);
        fs::create_directories(tmp);
        fs::permissions(tmp, fs::perms::all);
    }
    ExpectNothingLeft();
}

TEST_F(HostileCli, DevicesAreRefused) {
    for (const char* device : {"/dev/zero", "/dev/null"}) {
        EXPECT_EQ(RunScript(std::string("{cli} -o {dir}/out/out.txt ") + device), 1);
        EXPECT_EQ(stderrBytes, std::string("linkscribe-convert: Cannot open file '") + device +
                                   "': not a regular file\n");
        EXPECT_FALSE(fs::exists(file));
    }
    ExpectNothingLeft();
}

// Memory running out ends the run with one line, and FILE stays as it was: two million script
// lines are kept compiled. A trace or a language file of one line of 2 GB keeps only what can
// matter of its line, and converts within the same limit.
TEST_F(HostileCli, OutOfMemoryIsOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a memory limit leaves the sanitizer no room for its shadow memory";
#endif
    std::string lines;
    for (int line = 0; line < 2000000; ++line) lines += "#abcdefghijklmnopqrstuvwxyz\r\n";
    dir.Write("program/ScriptFiles/StartScript.txt", lines);
    WriteEarlier(*this, 0644);
    EXPECT_EQ(RunScript("ulimit -v 600000; {cli} -o {dir}/out/out.txt {dir}/traces/t.trc"), 1);
    EXPECT_EQ(stderrBytes, "linkscribe-convert: out of memory\n");
    EXPECT_EQ(ReadFileBytes(file), kEarlier);
    dir.Write("program/ScriptFiles/StartScript.txt", "rem\r\n");

    // Sparse files: they take no room on the disk.
    const std::string language = dir.Write("program/ISDNlanguage.txt", "");
    fs::resize_file(language, std::uintmax_t{2} << 30);
    const std::string huge = dir.Write("traces/huge.trc", "");
    fs::resize_file(huge, std::uintmax_t{2} << 30);
    EXPECT_EQ(RunScript("ulimit -v 600000; {cli} -o {dir}/out/out.txt {dir}/traces/huge.trc"), 0);
    EXPECT_EQ(stderrBytes, "linkscribe-convert: warning: No frames found in '" + huge +
                               "': not a Tevitel, Capidog or W@tchUSB trace\n");
    EXPECT_EQ(ReadFileBytes(file), "");
    ExpectNothingLeft();
}

// Threads that a resource limit refuses: the frames are decoded on those that could be started,
// or on the calling thread alone, to the same bytes.
TEST_F(HostileCli, ThreadsRefusedDecodeOnFewer) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a memory limit leaves the sanitizer no room for its shadow memory";
#endif
    trace = dir.Write("traces/t.trc", Frames(3000));
    ASSERT_EQ(RunScript("{cli} --jobs 1 {dir}/traces/t.trc"), 0);
    const std::string oneThread = stdoutBytes;
    for (const char* limit : {"150000", "60000"}) {
        SCOPED_TRACE(limit);
        EXPECT_EQ(
            RunScript(std::string("ulimit -v ") + limit + "; {cli} --jobs 200 {dir}/traces/t.trc"),
            0);
        EXPECT_EQ(stderrBytes, "");
        EXPECT_TRUE(stdoutBytes == oneThread) << stdoutBytes.size() << " bytes";
    }
}

// Signals ---------------------------------------------------------------------------------

class StoppedConversion : public HostileCli, public testing::WithParamInterface<int> {};

// A script that calls itself twice takes seconds a frame: plenty of time to be stopped.
TEST_P(StoppedConversion, LeavesNoWorkFileAndTheEarlierOutput) {
    dir.Write("program/ScriptFiles/StartScript.txt",
              "#level\r\nxxxxxxxx  script(StartScript)\r\nxxxxxxxx  script(StartScript)\r\n");
    dir.Write("out/out.txt", kEarlier);
    const TraceSnapshot before = TakeSnapshot(trace);
    Child child(Spawn({LINKSCRIBE_CLI, "--program-folder", dir.File("program"), "-o", file, trace},
                      dir.File("tmp")));
    ASSERT_TRUE(AppearsIn(dir.File("out"), kWorkPrefix));
    child.StopWith(GetParam());
    EXPECT_EQ(ReadFileBytes(file), kEarlier);
    EXPECT_EQ(TakeSnapshot(trace), before);
    ExpectNothingLeft();
}

// A FIFO fed halfway: the copy of the trace goes too.
TEST_P(StoppedConversion, LeavesNoCopyOfAPipedTrace) {
    const std::string fifo = dir.File("traces/fifo");
    const std::vector<std::string> args = {
        LINKSCRIBE_CLI, "--program-folder", dir.File("program"), "-o", file, fifo};
    FedFifo feed(fifo);
    feed.Write(Frames(2).substr(0, 30));
    Child child(Spawn(args, dir.File("tmp")));
    ASSERT_TRUE(feed.Taken());
    EXPECT_EQ(NamesStartingWith(dir.File("tmp"), kCopyPrefix).size(), 1u);
    child.StopWith(GetParam());
    EXPECT_FALSE(fs::exists(file));
    ExpectNothingLeft();
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedConversion, testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT    ? "Interrupt"
                                                : info.param == SIGTERM ? "Terminate"
                                                                        : "HangUp");
                         });

}  // namespace
}  // namespace linkscribe::test
