#pragma once

#include <string>
#include <vector>

namespace linkscribe::bench {

struct ChildRun {
    bool ok = false;
    double seconds = 0;
    double peakMegabytes = 0;
    int exitCode = -1;
    // Through a pipe: when the first 64 KB arrived, and how many bytes came.
    double first64KiBSeconds = 0;
    unsigned long long pipedBytes = 0;
};

// Runs a program with stdout (unless empty: this program's own) and stderr sent to files;
// wall time and the child's own peak resident memory.
ChildRun RunChild(const std::vector<std::string>& args, const std::string& stdoutPath,
                  const std::string& stderrPath = "/dev/null");
// The same with stdout into a pipe that this program reads to its end.
ChildRun RunChildIntoPipe(const std::vector<std::string>& args,
                          const std::string& stderrPath = "/dev/null");
// The fastest of several runs (the others lost time to the machine), with the highest peak.
ChildRun BestOf(int runs, const std::vector<std::string>& args, const std::string& stdoutPath,
                const std::string& stderrPath = "/dev/null");
bool OnPath(const std::string& program);

}  // namespace linkscribe::bench
