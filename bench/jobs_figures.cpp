/*
 * Times the converter on different job counts and sets each time against cat copying the same
 * output. For each format a trace is generated and converted once to get that output, the copy is
 * timed, then every job count, and the files are deleted before the next format; a single run on a
 * larger trace can follow for its peak memory. Rows are printed as they come, while the figures
 * handed back gather the worst values of the runs on all cores. The work folder must exist, and
 * the list of formats must not be empty when the larger trace is asked for.
 */
#include "bench/jobs_figures.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "bench/child_runs.h"
#include "bench/trace_generator.h"

namespace linkscribe::bench {

namespace {

namespace fs = std::filesystem;

int AllCores() {
    // The library may return 0 when it cannot tell the number of cores; one job is then used.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

bool WriteTraceFile(Format format, std::uint64_t frames, std::uint64_t seed,
                    const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    WriteTrace(format, frames, seed, out);
    // Closing writes out what is still buffered, so a disk that fills up at the very end also
    // makes the result false.
    out.close();
    return static_cast<bool>(out);
}

// Best of several runs, each into a file that does not exist yet (replacing a large one
// would make the run pay for freeing it).
ChildRun BestInto(int repeat, std::vector<std::string> args, const std::string& output) {
    ChildRun best;
    for (int i = 0; i < repeat; ++i) {
        // Removing a file that does not exist is no error, so the first run needs no special case.
        fs::remove(output);
        const ChildRun run = RunChild(args, "/dev/null");
        // The failed run itself is returned, so that the caller can report its exit code.
        if (!run.ok) return run;
        const double peak = std::max(best.peakMegabytes, run.peakMegabytes);
        if (!best.ok || run.seconds < best.seconds) best = run;
        best.peakMegabytes = peak;
    }
    return best;
}

// The conversion on some jobs; to standard output unless output is given.
std::vector<std::string> ConvertArgs(const JobsSettings& settings, int jobs,
                                     const std::string& trace, const std::string& output = "") {
    std::vector<std::string> args = {settings.cli, "--program-folder", settings.programFolder,
                                     "--keep-rr",  "--jobs",           std::to_string(jobs)};
    if (!output.empty()) args.insert(args.end(), {"-o", output});
    args.push_back(trace);
    return args;
}

}  // namespace

double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    // Stays -1 when the file cannot be opened, which sets it apart from an idle machine's 0.
    double load = -1;
    in >> load;
    return load;
}

bool RunJobsFigures(const JobsSettings& settings, JobsFigures& figures) {
    const int cores = AllCores();
    std::printf("\n%llu frames, every one decoded (--keep-rr); %d cores, load average %.1f\n",
                static_cast<unsigned long long>(settings.frames), cores, LoadAverage());
    std::printf("%-9s %6s %8s %10s %8s %8s\n", "format", "jobs", "time s", "frames/s", "peak MB",
                "x write");
    const std::string output = settings.work + "/jobs-decoded.txt";
    const std::string copy = settings.work + "/jobs-copy.txt";
    const double frames = static_cast<double>(settings.frames);
    for (const std::string& name : settings.formats) {
        Format format;
        // An unknown format name ends the whole measurement, not just its own rows.
        if (!ParseFormat(name, format)) return false;
        const std::string trace = settings.work + "/jobs-" + name + ".trc";
        if (!WriteTraceFile(format, settings.frames, settings.seed, trace)) return false;
        // The floor: the same output written once, by cat from the page cache.
        ChildRun conversion = BestInto(1, ConvertArgs(settings, cores, trace, output), output);
        if (!conversion.ok) return false;
        // Taken now, because the output is removed and written again by the runs below.
        const double outputMegabytes = static_cast<double>(fs::file_size(output)) / 1e6;
        ChildRun write;
        for (int i = 0; i < settings.repeat; ++i) {
            fs::remove(copy);
            const ChildRun run = RunChild({"cat", output}, copy);
            // The fastest copy is kept as the floor, just as the fastest conversion is.
            if (run.ok && (!write.ok || run.seconds < write.seconds)) write = run;
        }
        fs::remove(copy);
        std::vector<int> jobList = settings.jobs;
        for (int& jobs : jobList) {
            // Replaced before sorting, so that a core count also listed by number is not measured
            // twice: on 8 cores {1, 2, 4, 8, 0} becomes {1, 2, 4, 8, 8} and then {1, 2, 4, 8}.
            if (jobs == 0) jobs = cores;
        }
        std::sort(jobList.begin(), jobList.end());
        // unique drops only equal neighbours, so it depends on the sort before it.
        jobList.erase(std::unique(jobList.begin(), jobList.end()), jobList.end());
        for (const int jobs : jobList) {
            const ChildRun run =
                BestInto(settings.repeat, ConvertArgs(settings, jobs, trace, output), output);
            if (!run.ok) {
                std::fprintf(stderr, "bench: linkscribe-convert --jobs %d failed (exit %d)\n", jobs,
                             run.exitCode);
                return false;
            }
            std::printf("%-9s %6d %8.3f %10.0f %8.1f %8.2f\n", name.c_str(), jobs, run.seconds,
                        frames / run.seconds, run.peakMegabytes, run.seconds / write.seconds);
            // Fewer or more jobs are printed but not judged. If the list holds neither 0 nor the
            // number of cores, these figures stay 0.
            if (jobs == cores) {
                // The highest ratio is the worst: 3 s against a copy of 2 s gives 1.5.
                figures.worstWriteRatio =
                    std::max(figures.worstWriteRatio, run.seconds / write.seconds);
                figures.peakMegabytes = std::max(figures.peakMegabytes, run.peakMegabytes);
                if (settings.tsharkFramesPerSecond > 0) {
                    const double ratio = frames / run.seconds / settings.tsharkFramesPerSecond;
                    // Here the lowest is the worst, and 0 means that no ratio has been stored yet.
                    // 1,000,000 frames in 2 s against 50,000 frames/s give 10.
                    if (figures.worstTsharkRatio == 0 || ratio < figures.worstTsharkRatio)
                        figures.worstTsharkRatio = ratio;
                }
            }
            // Shows the row at once, even when standard output goes to a file, since the next runs
            // can take long.
            std::fflush(stdout);
        }
        std::printf("%-9s %6s %8.3f %10.0f %8s %8s  (cat of the %.1f MB output to another file)\n",
                    name.c_str(), "write", write.seconds, frames / write.seconds, "", "",
                    outputMegabytes);
        // Measured for the first format only. A failure here does not end the measurement; the
        // share just stays 0.
        if (name == settings.formats.front()) {
            // Standard output into a pipe that is read as it comes.
            fs::remove(output);
            const ChildRun piped = RunChildIntoPipe(ConvertArgs(settings, cores, trace));
            if (piped.ok && piped.seconds > 0) {
                // 0.05 s in a run of 2 s gives 0.025; a converter that held its output back to the
                // end would come near 1.
                figures.first64KiBShare = piped.first64KiBSeconds / piped.seconds;
                std::printf(
                    "%-9s %6d %8.3f %10.0f %8.1f %8s  into a pipe; the first 64 KB "
                    "after %.4f s\n",
                    name.c_str(), cores, piped.seconds, frames / piped.seconds, piped.peakMegabytes,
                    "", piped.first64KiBSeconds);
            }
        }
        fs::remove(output);
        fs::remove(trace);
    }
    if (settings.memoryFrames > 0) {
        const std::string& name = settings.formats.front();
        Format format;
        // The result needs no test: the loop above has already parsed this name and would have
        // returned.
        ParseFormat(name, format);
        const std::string trace = settings.work + "/jobs-large.trc";
        if (!WriteTraceFile(format, settings.memoryFrames, settings.seed, trace)) return false;
        // Into /dev/null: the memory does not depend on where the output goes.
        const ChildRun run = RunChild(ConvertArgs(settings, cores, trace), "/dev/null");
        fs::remove(trace);
        if (!run.ok) return false;
        // From a single run, not the highest of several as for the smaller traces.
        figures.peakLargeMegabytes = run.peakMegabytes;
        std::printf("%-9s %6d %8.3f %10.0f %8.1f %8s  %llu frames, output to /dev/null\n",
                    name.c_str(), cores, run.seconds,
                    static_cast<double>(settings.memoryFrames) / run.seconds, run.peakMegabytes, "",
                    static_cast<unsigned long long>(settings.memoryFrames));
    }
    std::printf("load average %.1f at the end\n", LoadAverage());
    return true;
}

}  // namespace linkscribe::bench
