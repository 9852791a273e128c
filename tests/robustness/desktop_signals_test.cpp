// The desktop program ended by a signal (termination, hang-up, interrupt; twice, as timeout
// sends it) while it converts, while a decode is shown, and with the decode in the cache
// folder: it removes its output, temp.dat and its cache folder as at a normal exit, and
// ends by that signal.
#include <gtest/gtest.h>
#include <unistd.h>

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

const int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

class SignalledDesktop : public testing::Test {
  protected:
    SignalledDesktop() {
        dir.Write("program/ScriptFiles/StartScript.txt", "#decoded\r\n");
        for (const char* folder : {"tmp", "home", "runtime"})
            fs::create_directories(dir.File(folder));
        fs::permissions(dir.File("runtime"), fs::perms::owner_all);
    }
    Child Start(const std::string& trace) const {
        return Child(Spawn({LINKSCRIBE_DESKTOP, "path:" + dir.File("program"), trace},
                           dir.File("tmp"),
                           {"QT_QPA_PLATFORM=offscreen", "HOME=" + dir.File("home"),
                            "XDG_CONFIG_HOME=" + dir.File("home/config"),
                            "XDG_CACHE_HOME=" + dir.File("home/cache"),
                            "XDG_RUNTIME_DIR=" + dir.File("runtime")}));
    }
    // The signal twice, a moment after what the program made appeared in folder.
    void StopOnceMade(Child& child, const std::string& folder, const std::string& prefix,
                      int signal) {
        ASSERT_TRUE(AppearsIn(folder, prefix)) << prefix;
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        ::kill(child.pid, signal);
        ::kill(child.pid, signal);
        EXPECT_EQ(child.Signal(), signal);
    }
    // What is left in the cache: nothing, once the folder of this run has gone.
    std::vector<std::string> CacheLeft() const {
        const std::string cache = dir.File("home/cache/linkscribe");
        return fs::exists(cache) ? NamesStartingWith(cache, "") : std::vector<std::string>{};
    }
    TempDir dir;
    std::mt19937 random{std::random_device{}()};
};

TEST_F(SignalledDesktop, RemovesItsOutputAndTempDatAsAtANormalExit) {
    const std::string trace = dir.Write("traces/call.trc", TevitelLine("02 01 00 00") + "\r\n");
    for (int run = 0; run < 20; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Every other run converts with a script that calls itself twice, so the signal comes
        // while it converts (with the engine's message box up); else once the decode is shown.
        const bool converting = run % 2 == 1;
        dir.Write("program/ScriptFiles/StartScript.txt",
                  converting ? "#level\r\nxxxxxxxx  script(StartScript)\r\n"
                               "xxxxxxxx  script(StartScript)\r\n"
                             : "#decoded\r\n");
        Child child = Start(trace);
        StopOnceMade(child, dir.File("traces"), converting ? "call-" : "temp.dat",
                     kSignals[run % 3]);
        EXPECT_EQ(NamesStartingWith(dir.File("traces"), ""), std::vector<std::string>{"call.trc"});
        EXPECT_EQ(NamesStartingWith(dir.File("tmp"), ""), std::vector<std::string>{});
    }
}

// A trace on a read-only file system (root only): the decode is kept in the cache folder,
// which goes as well.
TEST_F(SignalledDesktop, RemovesItsCacheFolder) {
    const std::string disk = dir.File("disk");
    fs::create_directories(disk);
    SmallTmpfs tmpfs(disk, "1m");
    if (!tmpfs.Mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << tmpfs.Error()
                     << "): the read-only trace folder needs root";
    }
    const std::string trace = dir.Write("disk/call.trc", TevitelLine("02 01 00 00") + "\r\n");
    if (!tmpfs.MakeReadOnly()) {
        GTEST_SKIP() << "cannot make the tmpfs read-only: " << tmpfs.Error();
    }
    for (int run = 0; run < 6; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Child child = Start(trace);
        ASSERT_TRUE(AppearsIn(dir.File("home/cache"), "linkscribe"));
        ASSERT_TRUE(AppearsIn(dir.File("home/cache/linkscribe"), ""));
        const std::string own = dir.File("home/cache/linkscribe/") +
                                NamesStartingWith(dir.File("home/cache/linkscribe"), "").front();
        ASSERT_TRUE(AppearsIn(own, "temp.dat"));
        ::kill(child.pid, kSignals[run % 3]);
        ::kill(child.pid, kSignals[run % 3]);
        EXPECT_EQ(child.Signal(), kSignals[run % 3]);
        EXPECT_EQ(CacheLeft(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace linkscribe::test
