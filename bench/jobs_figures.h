#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace linkscribe::bench {

struct JobsSettings {
    std::string cli;
    std::string programFolder;
    std::string work;
    std::vector<std::string> formats;
    std::uint64_t frames = 1000000;
    std::uint64_t memoryFrames = 10000000;    // 0: not measured
    std::vector<int> jobs = {1, 2, 4, 8, 0};  // 0: one for each core
    int repeat = 3;
    std::uint64_t seed = 0;
    double tsharkFramesPerSecond = 0;  // 0: not measured
};

// The figures the targets are judged by; 0 where not measured.
struct JobsFigures {
    double worstWriteRatio = 0;     // all cores against writing the output once
    double worstTsharkRatio = 0;    // all cores' frames/s against tshark -V's
    double peakMegabytes = 0;       // all cores, at settings.frames
    double peakLargeMegabytes = 0;  // all cores, at settings.memoryFrames
    double first64KiBShare = 0;     // of the run's time, through a pipe
};

// The conversion of each format's trace on every job count against writing its output
// once (cat of the output to another file), side by side; peak memory at two sizes, and
// when the first 64 KB reach a pipe. False when a conversion failed.
bool RunJobsFigures(const JobsSettings& settings, JobsFigures& figures);

// The share of the machine others use now: the load average of the last minute.
double LoadAverage();

}  // namespace linkscribe::bench
