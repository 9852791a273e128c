/*
 * Runs child programs and measures their wall time, exit code and peak memory. RunChild and
 * RunChildIntoPipe set up the child's descriptors as spawn file actions, take the start time just
 * before Spawn and leave the result to Wait; BestOf repeats RunChild. When the pipe, the spawn or
 * the wait fails, ok stays false, so it must be tested before the figures are used.
 */
#include "bench/child_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

extern char** environ;

namespace linkscribe::bench {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Spawns with the file actions given; -1 on failure.
pid_t Spawn(const std::vector<std::string>& args, posix_spawn_file_actions_t& actions) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    // The argument list ends at this null pointer; the others point into args, which must outlive
    // the call.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    return spawned == 0 ? pid : -1;
}

void Wait(pid_t pid, Clock::time_point start, ChildRun& run) {
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return;
    run.seconds = SecondsSince(start);
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
    // A child killed by a signal has no exit code; it gets -1, and ok stays false.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.ok = run.exitCode == 0;
}

}  // namespace

ChildRun RunChild(const std::vector<std::string>& args, const std::string& stdoutPath,
                  const std::string& stderrPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stdoutPath.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    ChildRun run;
    const auto start = Clock::now();
    const pid_t pid = Spawn(args, actions);
    posix_spawn_file_actions_destroy(&actions);
    if (pid > 0) Wait(pid, start, run);
    return run;
}

ChildRun RunChildIntoPipe(const std::vector<std::string>& args, const std::string& stderrPath) {
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const auto start = Clock::now();
    const pid_t pid = Spawn(args, actions);
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end open, read never reports the end of the data.
    close(fds[1]);
    if (pid > 0) {
        static char buffer[1 << 20];
        for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) {
            run.pipedBytes += static_cast<unsigned long long>(got);
            // Taken once, by the read that reaches 65536 bytes; a shorter output leaves 0.
            if (run.first64KiBSeconds == 0 && run.pipedBytes >= 65536) {
                run.first64KiBSeconds = SecondsSince(start);
            }
        }
        // Only after draining: a child whose output overfills the pipe would block in its write
        // and never exit.
        Wait(pid, start, run);
    }
    close(fds[0]);
    return run;
}

ChildRun BestOf(int runs, const std::vector<std::string>& args, const std::string& stdoutPath,
                const std::string& stderrPath) {
    ChildRun best;
    for (int i = 0; i < runs; ++i) {
        const ChildRun run = RunChild(args, stdoutPath, stderrPath);
        if (!run.ok) return run;
        // Kept apart from the fastest run: 2.0 s at 50 MB, then 1.5 s at 40 MB, give 1.5 s with 50
        // MB.
        const double peak = std::max(best.peakMegabytes, run.peakMegabytes);
        if (!best.ok || run.seconds < best.seconds) best = run;
        best.peakMegabytes = peak;
    }
    return best;
}

bool OnPath(const std::string& program) {
    // The exit code of command -v tells whether the shell finds the program.
    return RunChild({"sh", "-c", "command -v " + program}, "/dev/null").ok;
}

}  // namespace linkscribe::bench
