// The program's own transient files: fresh names created exclusively, removed on every way out
// but a move into place, also when a signal ends the process.
#include "common/transient_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "common/io_error.h"
#include "common/signal_cleanup.h"
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

namespace fs = std::filesystem;

size_t EntriesIn(const std::string& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(TransientFile, FreshNamesRemovedUnlessMoved) {
    TempDir dir;
    const std::string folder = dir.Path() + "/";
    std::set<std::string> names;
    for (int i = 0; i < 20; ++i) {
        TransientFile file(folder, "t-", ".##s", "t.##s", 0600);
        EXPECT_TRUE(file.Path().starts_with(folder + "t-")) << file.Path();
        EXPECT_TRUE(file.Path().ends_with(".##s")) << file.Path();
        EXPECT_EQ(file.Path().size(), folder.size() + 2 + 8 + 4);
        EXPECT_EQ(static_cast<unsigned>(fs::status(file.Path()).permissions()), 0600u);
        names.insert(file.Path());
    }
    EXPECT_EQ(names.size(), 20u);
    EXPECT_EQ(EntriesIn(dir.Path()), 0u);

    // Moved into place over a link, it replaces the link and leaves what it named alone.
    const std::string victim = dir.Write("victim.txt", "kept");
    fs::create_symlink(victim, dir.File("temp.dat"));
    {
        TransientFile file(folder, "t-", ".##s", "t.##s");
        file.Sink().Write("decode");
        file.Close();
        EXPECT_EQ(file.MoveTo(dir.File("temp.dat")), 0);
    }
    EXPECT_EQ(fs::symlink_status(dir.File("temp.dat")).type(), fs::file_type::regular);
    EXPECT_EQ(ReadFileBytes(dir.File("temp.dat")), "decode");
    EXPECT_EQ(ReadFileBytes(victim), "kept");
    EXPECT_EQ(EntriesIn(dir.Path()), 2u);
}

TEST(TransientFile, ErrorsNameTheFileTheUserKnows) {
    TempDir dir;
    try {
        TransientFile file(dir.File("missing") + "/", "t-", ".##s", "/x/t.##s");
        ADD_FAILURE() << "created " << file.Path();
    } catch (const IoError& error) {
        EXPECT_STREQ(error.what(), "Cannot create file '/x/t.##s': No such file or directory");
    }
}

// A terminating signal removes the file and still ends the process by that signal; a signal
// the process was started to ignore stays ignored.
TEST(TransientFile, RemovedWhenASignalEndsTheProcess) {
    TempDir dir;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::signal(signal, SIG_DFL);
            RemoveFilesOnFatalSignals();
            TransientFile file(dir.Path() + "/", "t-", ".##s", "t.##s");
            file.Sink().Write("half a decode");
            std::raise(signal);
            _exit(0);  // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(EntriesIn(dir.Path()), 0u);
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::signal(SIGHUP, SIG_IGN);  // as nohup starts it
        RemoveFilesOnFatalSignals();
        std::raise(SIGHUP);
        _exit(7);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
}

}  // namespace
}  // namespace linkscribe::test
