/*
 * Runs programs as children of the test and sets up small file systems for it. A pid from the
 * spawn step is handed to a Child, which owns it until one of its waits takes it out and leaves
 * -1, so each child is waited for once and the destructor kills only one that nobody has waited
 * for. Failures show up as test expectations or return values, not exceptions.
 */
#include "robustness/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string_view>
#include <thread>
#include <utility>

#include "robustness/robustness_support.h"

extern char** environ;

namespace linkscribe::test {

pid_t Spawn(const std::vector<std::string>& args, const std::string& tmp,
            const std::vector<std::string>& extra, const std::string& errPath) {
    std::vector<std::string> env = {"TMPDIR=" + tmp};
    env.insert(env.end(), extra.begin(), extra.end());
    const size_t given = env.size();
    // The key keeps its "=", so "TMPDIR=" replaces an inherited TMPDIR but not TMPDIR2. An entry
    // without "=" gives an empty key (npos + 1 wraps to 0), which matches anything, so it is
    // dropped.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        const std::string_view key = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (size_t i = 0; i < given; ++i) overridden = overridden || env[i].starts_with(key);
        if (!overridden) env.emplace_back(entry);
    }
    std::vector<char*> argv;
    std::vector<char*> envp;
    // Pointers are taken only now that env is complete: growing it could move its strings.
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals and the signal mask survive an exec, so both are reset; the flags below make
    // the two settings count.
    for (int signal : {SIGHUP, SIGINT, SIGTERM, SIGPIPE}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    // The error number is the return value, not errno, and argv[0] must be a path, as PATH is not
    // searched.
    const int error = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    EXPECT_EQ(error, 0);
    return pid;
}

bool AppearsIn(const std::string& folder, const std::string& prefix) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        if (!NamesStartingWith(folder, prefix).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

Child::~Child() {
    // kill() with 0 or -1 would reach the whole process group or every process it may signal.
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

int Child::Exit() {
    int status = 0;
    // Cleared before the wait, so the destructor cannot signal a reaped pid that the system has
    // reused.
    const pid_t waited = std::exchange(pid, -1);
    if (::waitpid(waited, &status, 0) != waited || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

int Child::Signal() {
    int status = 0;
    const pid_t waited = std::exchange(pid, -1);
    if (::waitpid(waited, &status, 0) != waited) return -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

void Child::StopWith(int signal) {
    ASSERT_EQ(::kill(pid, signal), 0);
    // A child that catches the signal and exits yields 0 here, which fails the check.
    EXPECT_EQ(Signal(), signal);
}

SmallTmpfs::SmallTmpfs(const std::string& folder, const char* size) : folder_(folder) {
    const std::string options = std::string("size=") + size;
    mounted_ = ::mount("linkscribe-test", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) error_ = std::strerror(errno);
}

SmallTmpfs::~SmallTmpfs() {
    // MNT_DETACH unmounts even while something still has a file open there.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallTmpfs::MakeReadOnly() {
    // A remount keeps the files already there; it is refused while one is open for writing.
    if (::mount("linkscribe-test", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0)
        return true;
    error_ = std::strerror(errno);
    return false;
}

}  // namespace linkscribe::test
