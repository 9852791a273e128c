// The clean-up on fatal signals, in child processes: a signal taken on another thread while a
// section is held waits for its end; the desktop program's first signal is only told, a
// repeat within a second is the same request, a later one the last resort.
#include "common/signal_cleanup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

namespace fs = std::filesystem;

// Runs body in a child process; the signal that ended it (0: it exited, with the status
// shifted left by 8 bits so it never looks like a signal).
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        for (int signal : {SIGTERM, SIGHUP, SIGINT}) std::signal(signal, SIG_DFL);
        _exit(body());
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    return WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status) << 8;
}

TEST(FatalSignalsHeld, ASignalOnAnotherThreadWaitsForTheSectionsEnd) {
    TempDir dir;
    const std::string work = dir.Write("work", "half");
    const std::string done = dir.File("section-done");
    const int ended = InChild([&] {
        RemoveFilesOnFatalSignals();
        RegisterForRemovalOnSignal(work);
        {
            const FatalSignalsHeld held;
            // Taken by the other thread, which does not hold the signals.
            std::thread other([] { ::kill(::getpid(), SIGTERM); });
            other.join();
            dir.Write("section-done", "");
        }
        return 3;  // not reached: the end of the section takes the signal
    });
    EXPECT_EQ(ended, SIGTERM);
    EXPECT_TRUE(fs::exists(done)) << "the section was cut short";
    EXPECT_FALSE(fs::exists(work));
}

TEST(TellFatalSignals, TheFirstIsToldARepeatIgnoredALaterOneEnds) {
    TempDir dir;
    const std::string work = dir.Write("work", "half");
    const std::string told = dir.File("told");
    const int ended = InChild([&] {
        const int descriptor = TellFatalSignals();
        if (descriptor < 0) return 1;
        RegisterForRemovalOnSignal(work);
        std::raise(SIGHUP);
        std::raise(SIGHUP);  // as timeout sends it: the same request
        if (ReadToldSignal(descriptor) != SIGHUP) return 2;
        dir.Write("told", "");
        // Not answered within a second: the last resort.
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1100)) {
        }
        std::raise(SIGTERM);
        return 3;
    });
    EXPECT_EQ(ended, SIGTERM);
    EXPECT_TRUE(fs::exists(told));
    EXPECT_FALSE(fs::exists(work));
}

// After the orderly end, what is still registered goes and the process ends by the signal.
TEST(EndAfterSignal, RemovesWhatIsLeftAndEndsByTheSignal) {
    TempDir dir;
    const std::string work = dir.Write("work", "half");
    const std::string replaced = dir.Write("replaced", "");
    const std::string folder = dir.File("folder");
    fs::create_directories(folder);
    const int ended = InChild([&]() -> int {
        RegisterForRemovalOnSignal(work);
        // Registered as one file, replaced by another since: it stays.
        RegisterForRemovalOnSignal(replaced, IdAt(dir.Write("other", "")));
        RegisterFolderForRemovalOnSignal(folder);
        EndAfterSignal(SIGINT);
    });
    EXPECT_EQ(ended, SIGINT);
    EXPECT_FALSE(fs::exists(work));
    EXPECT_TRUE(fs::exists(replaced));
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
}  // namespace linkscribe::test
