// linkscribe-bench leaves nothing in its work folder, however a run ends: cut off by a closed
// pipe, or stopped by a signal while the converter it started is at work.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "robustness/child_process.h"
#include "robustness/robustness_support.h"
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> BenchArgs(const std::string& work) {
    return {LINKSCRIBE_BENCH,  "--work",      work,       "--frames", "300000",        "--formats",
            "tevitel",         "--no-tshark", "--jobs",   "1",        "--jobs-frames", "1000",
            "--memory-frames", "1000",        "--repeat", "1"};
}

TEST(BenchCleanup, HelpSaysHowToRunIt) {
    std::FILE* out = ::popen((std::string("exec '") + LINKSCRIBE_BENCH + "' --help").c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[200] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
    EXPECT_STREQ(line, "Usage: linkscribe-bench [OPTION]...\n");
    while (std::fgets(line, sizeof line, out) != nullptr) {
    }
    EXPECT_EQ(::pclose(out), 0);
}

TEST(BenchCleanup, AClosedPipeLeavesNothing) {
    TempDir dir;
    std::string command = "exec";
    for (const std::string& arg : BenchArgs(dir.Path())) command += " '" + arg + "'";
    std::FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char line[400] = {};
    ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);  // its first line, then no reader
    const int status = ::pclose(out);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    EXPECT_EQ(NamesStartingWith(dir.Path(), ""), std::vector<std::string>{});
}

TEST(BenchCleanup, ASignalLeavesNothing) {
    TempDir dir;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        Child bench(Spawn(BenchArgs(dir.Path()), dir.Path()));
        ASSERT_TRUE(AppearsIn(dir.Path(), "run-"));
        const std::string run = dir.Path() + "/" + NamesStartingWith(dir.Path(), "run-").front();
        // linkscribe-convert at work, in the run's folder: it goes too.
        ASSERT_TRUE(AppearsIn(run, ".linkscribe-convert-"));
        bench.StopWith(signal);
        EXPECT_EQ(NamesStartingWith(dir.Path(), ""), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace linkscribe::test
