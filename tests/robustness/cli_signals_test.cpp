// linkscribe-convert stopped by signals, as timeout and a logout send them (the same signal
// twice, a moment apart), at every stage of a run, and -o FILE rewritten in place on a disk
// that fills up or while a signal comes: FILE is always whole, the earlier bytes or the new
// ones, and no work file is left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "robustness/child_process.h"
#include "robustness/robustness_support.h"
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

namespace fs = std::filesystem;

constexpr char kWorkPrefix[] = ".linkscribe-convert-";
const std::string kEarlier = "an earlier result\r\n";

std::string Frames(int count) {
    std::string trace;
    for (int i = 0; i < count; ++i) trace += TevitelLine("02 01 00 00");
    return trace + "\r\n";
}

const int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

std::string MadeFolder(const std::string& path) {
    fs::create_directories(path);
    return path;
}

class SignalledCli : public testing::Test {
  protected:
    SignalledCli() {
        dir.Write("program/ScriptFiles/StartScript.txt", "#decoded\r\n");
        fs::create_directories(dir.File("out"));
        fs::create_directories(dir.File("tmp"));
    }
    std::vector<std::string> Cli(const std::string& output, const std::string& trace) const {
        return {LINKSCRIBE_CLI, "--program-folder", dir.File("program"), "-o", output, trace};
    }
    void ExpectNothingLeft(const std::string& folder) const {
        EXPECT_EQ(NamesStartingWith(folder, kWorkPrefix), std::vector<std::string>{});
        EXPECT_EQ(NamesStartingWith(dir.File("tmp"), ""), std::vector<std::string>{});
    }
    TempDir dir;
    std::mt19937 random{std::random_device{}()};
};

// The signal twice, right after each other, at a random moment after the work file (or the
// copy of a piped trace) was made: the handler has removed them before the process ends.
TEST_F(SignalledCli, TheSameSignalTwiceLeavesNothing) {
    // A script that calls itself twice takes seconds a frame: the run is still going.
    dir.Write("program/ScriptFiles/StartScript.txt",
              "#level\r\nxxxxxxxx  script(StartScript)\r\nxxxxxxxx  script(StartScript)\r\n");
    const std::string trace = dir.Write("traces/t.trc", Frames(2));
    const std::string file = dir.Write("out/out.txt", kEarlier);
    const std::string fifo = dir.MakeFifo("traces/fifo");
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int signal = kSignals[run % 3];
        const bool piped = run % 2 == 1;
        // Opened for reading and writing, the FIFO has a writer before the converter opens it;
        // closed once the converter has taken the trace, which it then converts from its copy.
        const int feed = piped ? ::open(fifo.c_str(), O_RDWR | O_CLOEXEC) : -1;
        const std::string frames = Frames(2);
        if (piped) {
            ASSERT_EQ(::write(feed, frames.data(), frames.size()),
                      static_cast<ssize_t>(frames.size()));
        }
        Child child(Spawn(Cli(file, piped ? fifo : trace), dir.File("tmp")));
        if (piped) {
            for (int left = 1; left > 0;) {
                ASSERT_EQ(::ioctl(feed, FIONREAD, &left), 0);
                std::this_thread::yield();
            }
            ::close(feed);
        }
        ASSERT_TRUE(AppearsIn(dir.File("out"), kWorkPrefix));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child.pid, signal);
        ::kill(child.pid, signal);
        EXPECT_EQ(child.Signal(), signal);
        EXPECT_EQ(ReadFileBytes(file), kEarlier);
        ExpectNothingLeft(dir.File("out"));
    }
}

// FILE with a second hard link is rewritten in place. A signal while that happens waits for
// its end: both names show the whole new decode, or the earlier bytes when the signal came
// before the rewrite; never part of either.
TEST_F(SignalledCli, ASignalWhileFileIsRewrittenInPlaceWaitsForItsEnd) {
    const std::string trace = dir.Write("traces/t.trc", Frames(150000));
    Child first(Spawn(Cli(dir.File("expected.txt"), trace), dir.File("tmp")));
    ASSERT_EQ(first.Exit(), 0);
    const std::string decode = ReadFileBytes(dir.File("expected.txt"));
    const std::string file = dir.File("out/out.txt");
    const std::string link = dir.File("out/link.txt");
    int rewrites = 0;
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const int signal = kSignals[run % 2];  // termination and hang-up
        fs::remove(file);
        fs::remove(link);
        dir.Write("out/out.txt", kEarlier);
        fs::create_hard_link(file, link);
        Child child(Spawn(Cli(file, trace), dir.File("tmp")));
        // The first bytes of the new decode in FILE: the rewrite has begun.
        const int watched = ::open(link.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(watched, 0);
        std::string head(kEarlier.size(), '\0');
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end &&
               ::pread(watched, head.data(), head.size(), 0) > 0 && head == kEarlier) {
        }
        ::close(watched);
        ::kill(child.pid, signal);
        // A run that was done before the signal came has written its whole decode.
        const int ended = child.Signal();
        EXPECT_TRUE(ended == signal || ended == 0) << ended;
        const std::string now = ReadFileBytes(link);
        if (now != kEarlier) {
            if (ended == signal) ++rewrites;
            ExpectSameBytes(now, decode);
        }
        EXPECT_EQ(fs::hard_link_count(file), 2u);
        ExpectNothingLeft(dir.File("out"));
    }
    EXPECT_GT(rewrites, 0) << "no signal came while FILE was rewritten";
}

// The disk fails after FILE was partly rewritten: its earlier bytes are put back.
TEST_F(SignalledCli, AFailedRewriteInPlacePutsTheEarlierBytesBack) {
    const std::string trace = dir.Write("traces/t.trc", Frames(2000));
    const std::string file = dir.Write("out/out.txt", kEarlier);
    const std::string link = dir.File("out/link.txt");
    fs::create_hard_link(file, link);
    Child child(Spawn(Cli(file, trace), dir.File("tmp"),
                      {std::string("LD_PRELOAD=") + LINKSCRIBE_FAILING_DISK,
                       "ASAN_OPTIONS=verify_asan_link_order=0"},
                      dir.File("stderr")));
    EXPECT_EQ(child.Exit(), 1);
    EXPECT_EQ(ReadFileBytes(dir.File("stderr")),
              "linkscribe-convert: Cannot write file '" + file + "': Input/output error\n");
    EXPECT_EQ(ReadFileBytes(link), kEarlier);
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    ExpectNothingLeft(dir.File("out"));
}

// A small file system of its own (root only): FILE's earlier bytes survive a rewrite in place
// that would not fit, through both its names.
class SmallDisk : public SignalledCli {
  protected:
    void SetUp() override {
        if (!tmpfs.Mounted()) {
            GTEST_SKIP() << "cannot mount a tmpfs here (" << tmpfs.Error()
                         << "): the full-disk cases need root";
        }
    }
    const std::string disk = MadeFolder(dir.File("disk"));
    SmallTmpfs tmpfs{disk, "8m"};
};

TEST_F(SmallDisk, RewriteInPlaceThatWouldNotFitLeavesTheEarlierFile) {
    struct Case {
        const char* name;
        int frames;
        bool fits;
    };
    // One frame's decode is about 100 bytes; the earlier file takes 1 MB.
    const Case cases[] = {
        {"FitsBesideItsCopy", 15000, true},
        {"WorkFileFitsTheRewriteNot", 45000, false},
    };
    const std::string earlier(1 << 20, 'e');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string trace = dir.Write("traces/t.trc", Frames(c.frames));
        Child first(Spawn(Cli(dir.File("expected.txt"), trace), dir.File("tmp")));
        ASSERT_EQ(first.Exit(), 0);
        const std::string file = disk + "/out.txt";
        const std::string link = disk + "/link.txt";
        fs::remove(file);
        fs::remove(link);
        dir.Write("disk/out.txt", earlier);
        fs::create_hard_link(file, link);
        Child child(Spawn(Cli(file, trace), dir.File("tmp"), {}, dir.File("stderr")));
        if (c.fits) {
            EXPECT_EQ(child.Exit(), 0);
            ExpectSameBytes(ReadFileBytes(link), ReadFileBytes(dir.File("expected.txt")));
        } else {
            EXPECT_EQ(child.Exit(), 1);
            EXPECT_EQ(ReadFileBytes(dir.File("stderr")), "linkscribe-convert: Cannot write file '" +
                                                             file + "': No space left on device\n");
            EXPECT_EQ(ReadFileBytes(link), earlier);
        }
        EXPECT_EQ(fs::hard_link_count(file), 2u);
        ExpectNothingLeft(disk);
    }
}

}  // namespace
}  // namespace linkscribe::test
