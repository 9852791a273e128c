// The conversion benchmark: generated traces of each format converted by linkscribe-convert
// (a child process, so its peak memory is its own), against the time of reading the trace
// once and against tshark -V on the same frames; then on 1, 2, 4, 8 and all cores against
// writing the output once, with the peak memory at 1,000,000 and 10,000,000 frames and the
// time the first 64 KB take to reach a pipe.
//   linkscribe-bench [--frames 10000,100000,1000000] [--formats tevitel,capidog,watchusb]
//                    [--cli PATH] [--program-folder DIR] [--work DIR] [--no-tshark]
//                    [--jobs 1,2,4,8,all] [--jobs-frames 1000000] [--memory-frames 10000000]
//                    [--calls-frames 1000000] (--calls against --summary; 0: not measured)
//                    [--repeat N]   (each figure the best of N runs, 3 by default)
//   linkscribe-bench generate FORMAT FRAMES TRACE [HEXDUMP]
//   linkscribe-bench generate-calls FORMAT FRAMES TRACE   (short calls one after the other)
// Every file of a run is made in a folder of its own inside the work folder, removed however
// the run ends: finished, failed, stopped by a signal or cut off by a closed pipe.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/calls_figures.h"
#include "bench/child_runs.h"
#include "bench/jobs_figures.h"
#include "bench/trace_generator.h"
#include "common/text_file.h"

namespace linkscribe::bench {
namespace {

constexpr char kUsage[] =
    "Usage: linkscribe-bench [OPTION]...\n"
    "       linkscribe-bench generate FORMAT FRAMES TRACE [HEXDUMP]\n"
    "Times linkscribe-convert on generated traces: against reading the trace once, against\n"
    "tshark -V, on 1 to all cores, with its peak memory; then the desktop program's view.\n"
    "\n"
    "  --frames N,N,...         trace sizes (10000,100000,1000000)\n"
    "  --formats F,F,...        tevitel, capidog, watchusb (all three)\n"
    "  --cli PATH               the linkscribe-convert to time (this build's)\n"
    "  --program-folder DIR     where ScriptFiles/ is (the source tree)\n"
    "  --work DIR               where the run's folder is made ($TMPDIR/linkscribe-bench)\n"
    "  --no-tshark              no comparison with tshark -V\n"
    "  --jobs N,N,...|all       thread counts for the scaling figures (1,2,4,8,all)\n"
    "  --jobs-frames N          frames of the scaling traces (1000000)\n"
    "  --memory-frames N        frames of the peak-memory trace (10000000)\n"
    "  --repeat N               each figure the best of N runs (3)\n"
    "  --help                   this text\n"
    "\n"
    "generate writes one generated trace of FORMAT with FRAMES frames, and with HEXDUMP the\n"
    "same frames as a text2pcap hex dump.\n";

// One seed serves each trace generated here and is passed on to the jobs and calls figures too, so
// a repeated format and frame count is measured on the same frames from run to run.
constexpr std::uint64_t kSeed = 20261222;

// The run's own process group, to which the supervisor hands on a signal it receives.
volatile sig_atomic_t runGroup = 0;

// A negative pid addresses a whole process group, so the tools the run has started get the signal
// as well. The test matters because runGroup is 0 until the fork has succeeded, and kill with pid
// 0 would signal the supervisor's own group. Only kill is called, which is allowed inside a signal
// handler.
extern "C" void HandOnSignal(int signal) {
    if (runGroup > 0) ::kill(-runGroup, signal);
}

// Runs the rest of the benchmark in a child process, in a fresh folder inside work (work then
// names it, and so does TMPDIR, for the tools it starts). The supervisor waits for the run,
// stops whatever of it is left, removes the folder and ends as the run ended: returns its exit
// status, or ends by its signal. Returns nothing in the child.
std::optional<int> RunInOwnFolder(std::string& work) {
    // mkdtemp overwrites the six X characters in place, so from here on pattern holds the real
    // folder name. It makes just that last folder: work itself has to exist already, which Main
    // sees to before the call.
    std::string pattern = work + "/run-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "bench: cannot make a folder in %s: %s\n", work.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // The run's tools (linkscribe-convert, the view benchmark) become ours once it is gone.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    // Text still buffered at the fork would be copied into the child and printed twice, once by
    // each process.
    std::fflush(stdout);
    const pid_t child = ::fork();
    // Both sides call setpgid with the same result, because either may run first after the fork:
    // the group then exists before the child starts a tool and before the supervisor signals it.
    if (child == 0) {
        ::setpgid(0, 0);
        // The caller's own string is changed, but in the child alone; the supervisor keeps the
        // outer folder in work and the run's folder in pattern.
        work = pattern;
        ::setenv("TMPDIR", pattern.c_str(), 1);
        // No value tells Main that it is the run and should carry on with the measurements.
        return std::nullopt;
    }
    // With no child there is nobody to use the folder or to wait for, so it is removed at once.
    if (child < 0) {
        std::fprintf(stderr, "bench: cannot start the run: %s\n", std::strerror(errno));
        std::filesystem::remove_all(pattern);
        return 1;
    }
    ::setpgid(child, child);
    // Set before the handlers are installed, so that a handler finds a group to pass its signal
    // to.
    runGroup = child;
    // Installed after the fork, so the child keeps the dispositions it inherited. The supervisor
    // outlives these signals: it passes them on, waits for the run to end and can still clear up.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, HandOnSignal);
    std::signal(SIGPIPE, SIG_IGN);  // the run writes the figures; a closed pipe ends it
    // The status must be that of the run itself, so a wait interrupted by a handled signal is
    // taken up again instead of being read as the run's end.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ::kill(-child, SIGTERM);
    // Waits for the child processes still left, including orphans handed to this process as
    // subreaper, so that they are not still writing when the folder is removed. With none left,
    // waitpid fails with ECHILD and the loop ends; an interrupted wait goes round again.
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
    }
    // The overload with an error code does not throw, so trouble with removing the folder cannot
    // take the place of the run's own result.
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    // Ending by the same signal lets the calling shell see what happened: a run stopped by SIGINT
    // shows as an interrupted command, not as an ordinary exit. The default action has to be
    // restored first, since the signals above are caught or, for SIGPIPE, ignored here.
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        ::raise(WTERMSIG(status));
    }
    // The 1 covers a run that ended by a signal which did not end this process when raised.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
// The comparison with tshark has a fixed size, independent of --frames. Both sides' rates divide
// this same number by their seconds.
constexpr std::uint64_t kTsharkFrames = 100000;

// The floor: the trace read once, line by line, by the reader the conversion uses.
double ReadOnceSeconds(const std::string& path) {
    // Opening and closing the file are timed along with the lines.
    const auto start = std::chrono::steady_clock::now();
    TextFileReader reader(path);
    std::string line;
    // The sum gives the loop a result that is used, and shows afterwards whether anything was read
    // at all.
    std::size_t total = 0;
    while (!reader.Eof()) {
        reader.ReadLine(line);
        total += line.size();
    }
    reader.Close();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (total == 0) std::fprintf(stderr, "bench: %s reads as empty\n", path.c_str());
    return seconds;
}

// The number in the last frame header of a decoded file: the frames it holds.
long long FramesWritten(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const auto size = static_cast<long long>(std::filesystem::file_size(path));
    // At most the last 1,048,576 bytes are read, so the check costs the same for a huge file. A
    // file of 3,000 bytes gives a tail of 3,000 and is read from its start; one of 5,000,000 is
    // read from offset 3,951,424.
    const long long tail = size < (1 << 20) ? size : (1 << 20);
    in.seekg(size - tail);
    std::string bytes(static_cast<size_t>(tail), '\0');
    in.read(bytes.data(), tail);
    // The search runs backwards to find the last header. The marker is 9 characters long (CR, LF,
    // five underscores, bracket, space), hence the 9 added below; atoll skips further padding and
    // stops after the digits.
    const size_t at = bytes.rfind("\r\n_____[ ");
    // Without a header the count is 0, which Main's comparison turns into a failure for a trace
    // that has frames.
    if (at == std::string::npos) return 0;
    return std::atoll(bytes.c_str() + at + 9);
}

// Writing as many bytes as the conversion wrote, in lines, through the same writer: with the
// read-once floor, the least any conversion with this output can take.
double WriteOnceSeconds(const std::string& path, double megabytes) {
    // With the two bytes counted for the line end, a line takes 64 bytes: for 6.4 MB that makes
    // 6,400,000 / 64 = 100,000 lines. A remainder of less than one line is dropped.
    const std::string line(62, 'x');
    const auto lines = static_cast<std::uint64_t>(megabytes * 1e6 / (line.size() + 2));
    const auto start = std::chrono::steady_clock::now();
    TextFileWriter writer;
    writer.Create(path);
    for (std::uint64_t i = 0; i < lines; ++i) writer.WriteLine(line);
    // Closing belongs to the measured time, so that bytes still held by the writer are counted;
    // removing the file comes after the clock has been read.
    writer.Close();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::filesystem::remove(path);
    return seconds;
}

// Empty items are dropped, so "10000,,100000," gives two. An empty text gives an empty list, which
// for --jobs means that the figures on several jobs are left out.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty()) items.push_back(item);
    }
    return items;
}

// The name depends on nothing but format and frame count, so generating the same pair again
// replaces the earlier file.
std::string TracePath(const std::string& work, Format format, std::uint64_t frames) {
    return work + "/trace-" + FormatName(format) + "-" + std::to_string(frames) + ".trc";
}

// hexDump may be null, and then no dump is written. The frames depend on format, count and kind,
// as the seed is fixed.
TraceStats Generate(Format format, std::uint64_t frames, const std::string& trace,
                    const std::string* hexDump, TraceKind kind = TraceKind::kMix) {
    std::ofstream out(trace, std::ios::binary | std::ios::trunc);
    std::ofstream dump;
    if (hexDump != nullptr) dump.open(*hexDump, std::ios::trunc);
    const TraceStats stats =
        WriteTrace(format, frames, kSeed, out, hexDump ? &dump : nullptr, kind);
    // Closed before the check because the last buffered bytes are written here; a full disk may
    // show up no earlier.
    out.close();
    if (!out) std::fprintf(stderr, "bench: cannot write %s\n", trace.c_str());
    return stats;
}

// One row of the table, also read later for the scaling and the targets. Times are the best of the
// repeats, and a megabyte is 1,000,000 bytes for the two file sizes.
struct Result {
    Format format;
    std::uint64_t frames;
    double traceMegabytes;
    ChildRun convert;
    double floorSeconds;
    double outputMegabytes;
    double writeSeconds = 0;
};

// The desktop program's figures need its own tool, which converts the same number of frames
// in the main window and sets them beside its own command-line conversion.
void ReportViewFigures(const std::string& cliFolder, const std::string& programFolder,
                       std::uint64_t frames) {
    // The final 0 keeps a value that is already in the environment, so a caller can still choose
    // another platform plugin.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // no display needed
    // The tool is looked for beside the folder of the conversion program, so a --cli from another
    // build brings that build's view benchmark with it.
    const std::string tool = cliFolder + "/../app/linkscribe-view-bench";
    if (!std::filesystem::exists(tool)) {
        std::printf("view: not measured (needs the GUI's linkscribe-view-bench, not built)\n");
        return;
    }
    // Lines buffered so far go out before the child starts, or they could appear after its output.
    std::fflush(stdout);
    const ChildRun run =
        RunChild({tool, "--frames", std::to_string(frames), "--program-folder", programFolder}, "");
    if (!run.ok) std::printf("view: linkscribe-view-bench failed (exit %d)\n", run.exitCode);
}

// A verdict is text only: a missed target leaves the exit status at 0.
const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

// The targets of the conversion, from this run's figures (0: not measured).
void PrintTargets(const std::vector<Result>& results, double worstScaling,
                  double worstTsharkRatio) {
    // The ratios are taken per row and the highest kept. A conversion of 2.0 s with 0.5 s to read
    // and 0.3 s to write counts as 4.0x the read floor and 2.5x reading and writing together.
    double worstFloor = 0, worstInOut = 0, peakSmallest = 0, peakLargest = 0;
    std::uint64_t smallest = 0, largest = 0;
    for (const Result& r : results) {
        worstFloor = std::max(worstFloor, r.convert.seconds / r.floorSeconds);
        worstInOut = std::max(worstInOut, r.convert.seconds / (r.floorSeconds + r.writeSeconds));
        // 0 stands for no row seen yet; without that test the minimum would stay at 0.
        if (smallest == 0 || r.frames < smallest) smallest = r.frames;
        largest = std::max(largest, r.frames);
    }
    // A second pass is needed because the smallest and largest sizes are known only after the
    // first. Several formats can share a size, and the highest peak among them counts.
    for (const Result& r : results) {
        if (r.frames == smallest) peakSmallest = std::max(peakSmallest, r.convert.peakMegabytes);
        if (r.frames == largest) peakLargest = std::max(peakLargest, r.convert.peakMegabytes);
    }
    std::printf("targets:\n");
    if (worstTsharkRatio > 0) {
        std::printf("  at least 3x tshark -V frames/s: worst %.2fx, %s\n", worstTsharkRatio,
                    Verdict(worstTsharkRatio >= 3));
    }
    std::printf("  within 5x of the read-once floor: worst %.1fx, %s\n", worstFloor,
                Verdict(worstFloor <= 5));
    std::printf("    (against reading the trace and writing the output once: worst %.1fx)\n",
                worstInOut);
    if (worstScaling > 0) {
        std::printf("  10x the frames in at most 11x the time: worst %.2fx, %s\n", worstScaling,
                    Verdict(worstScaling <= 11));
    }
    // Flat means that the largest traces stay under twice the peak of the smallest plus 5 MB: with
    // 12 MB at the small size, the large one must be below 29 MB. The fixed 5 MB leaves room when
    // the small peak is very low.
    std::printf("  peak memory below 50 MB and flat: %.1f MB at %llu frames, %.1f MB at %llu, %s\n",
                peakLargest, static_cast<unsigned long long>(largest), peakSmallest,
                static_cast<unsigned long long>(smallest),
                Verdict(peakLargest < 50 && peakLargest < 2 * peakSmallest + 5));
}

// A figure of 0 was not measured and its line is left out, so nothing is printed here when the
// runs on several jobs were skipped.
void PrintJobsTargets(const JobsSettings& settings, const JobsFigures& figures) {
    const auto frames = static_cast<unsigned long long>(settings.frames);
    if (figures.worstWriteRatio > 0) {
        std::printf(
            "  %llu frames within 2x of writing the output once (all cores): worst %.2fx, "
            "%s\n",
            frames, figures.worstWriteRatio, Verdict(figures.worstWriteRatio <= 2));
    }
    if (figures.worstTsharkRatio > 0) {
        std::printf("  20x tshark -V frames/s or more (all cores, %llu frames): worst %.1fx, %s\n",
                    frames, figures.worstTsharkRatio, Verdict(figures.worstTsharkRatio >= 20));
    }
    if (figures.peakMegabytes > 0) {
        // An unmeasured large peak is 0 and so leaves the verdict to the other one.
        const double largest = std::max(figures.peakMegabytes, figures.peakLargeMegabytes);
        std::printf(
            "  peak memory under 64 MB (all cores): %.1f MB at %llu frames, %.1f MB at "
            "%llu, %s\n",
            figures.peakMegabytes, frames, figures.peakLargeMegabytes,
            static_cast<unsigned long long>(settings.memoryFrames), Verdict(largest < 64));
    }
    // The share is a fraction of the run's time and is turned into a percentage for printing
    // alone: 0.012 shows as 1.20% and is judged against 0.3.
    if (figures.first64KiBShare > 0) {
        std::printf(
            "  the first 64 KB reach a pipe within the first 30%% of the run: at %.2f%%, "
            "%s\n",
            100 * figures.first64KiBShare, Verdict(figures.first64KiBShare <= 0.3));
    }
}

// Writes straight to the path given, without the supervisor or a folder that is removed
// afterwards, so the trace stays.
int GenerateCommand(int argc, char** argv) {
    Format format;
    if (argc < 5 || !ParseFormat(argv[2], format)) {
        std::fprintf(stderr,
                     "usage: linkscribe-bench generate|generate-calls FORMAT FRAMES TRACE "
                     "[HEXDUMP]\n");
        return 2;
    }
    const std::string dump = argc > 5 ? argv[5] : "";
    const TraceKind kind =
        std::string(argv[1]) == "generate-calls" ? TraceKind::kCalls : TraceKind::kMix;
    // The null pointer, not the empty name, is what says that no hex dump was asked for.
    const TraceStats stats =
        Generate(format, std::stoull(argv[3]), argv[4], argc > 5 ? &dump : nullptr, kind);
    std::printf("%llu frames, %llu octets\n", static_cast<unsigned long long>(stats.frames),
                static_cast<unsigned long long>(stats.octets));
    return 0;
}

// Returns the exit status: 2 for wrong arguments, 1 for a failed step, 0 otherwise. The order of
// the parts matters: the rate of tshark has to be known before the figures on several jobs, and
// the targets draw on all that was measured before them.
int Main(int argc, char** argv) {
    if (argc > 1 &&
        (std::string(argv[1]) == "generate" || std::string(argv[1]) == "generate-calls"))
        return GenerateCommand(argc, argv);
    std::vector<std::string> frameCounts = {"10000", "100000", "1000000"};
    std::vector<std::string> formatNames = {"tevitel", "capidog", "watchusb"};
    std::string cli = LINKSCRIBE_BENCH_CLI;
    // Not an error yet, as --cli may still supply a path in the loop below.
    if (cli.empty()) {
        std::fprintf(stderr, "bench: this build has no linkscribe-convert; pass --cli PATH\n");
    }
    std::string programFolder = LINKSCRIBE_SOURCE_DIR;
    std::string work = (std::filesystem::temp_directory_path() / "linkscribe-bench").string();
    bool tshark = true;
    int repeat = 3;
    JobsSettings jobs;
    CallsSettings callsSettings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read the value as an
        // option. Leaving through exit is possible here because the run's folder does not exist
        // yet.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "bench: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--frames") {
            frameCounts = SplitList(value());
        } else if (arg == "--formats") {
            formatNames = SplitList(value());
        } else if (arg == "--cli") {
            cli = value();
        } else if (arg == "--program-folder") {
            programFolder = value();
        } else if (arg == "--work") {
            work = value();
        } else if (arg == "--repeat") {
            // atoi gives 0 for text that is no number, so both that and a typed 0 become one run.
            repeat = std::max(1, std::atoi(value().c_str()));
        } else if (arg == "--no-tshark") {
            tshark = false;
        } else if (arg == "--jobs") {
            // The list given replaces the default counts instead of adding to them.
            jobs.jobs.clear();
            for (const std::string& item : SplitList(value())) {
                // 0 is the internal mark for all cores and is reached by the word alone: "all,4,0"
                // becomes 0, 4, 1.
                jobs.jobs.push_back(item == "all" ? 0 : std::max(1, std::atoi(item.c_str())));
            }
        } else if (arg == "--jobs-frames") {
            jobs.frames = std::stoull(value());
        } else if (arg == "--memory-frames") {
            jobs.memoryFrames = std::stoull(value());
        } else if (arg == "--calls-frames") {
            callsSettings.frames = std::stoull(value());
        } else {
            std::fprintf(stderr,
                         "bench: unknown argument %s\nTry 'linkscribe-bench --help' for more "
                         "information.\n",
                         arg.c_str());
            return 2;
        }
    }
    // Checked before any trace is generated, since the conversions are pointed at this folder for
    // their scripts.
    if (!std::filesystem::exists(programFolder + "/ScriptFiles/StartScript.txt")) {
        std::fprintf(stderr, "bench: %s/ScriptFiles/StartScript.txt is missing\n",
                     programFolder.c_str());
        return 1;
    }
    std::filesystem::create_directories(work);
    // Two processes come back from this call. The test asks whether there is a value, not what it
    // is, so the supervisor leaves here even with status 0, while the child goes on with work
    // naming its own folder.
    if (const std::optional<int> supervised = RunInOwnFolder(work)) return *supervised;
    std::printf(
        "linkscribe-convert %s --keep-rr (every frame decoded, on all cores), scripts from "
        "%s/ScriptFiles, output into %s; load average %.1f\n",
        cli.c_str(), programFolder.c_str(), work.c_str(), LoadAverage());
    // The column widths match those of the row printed for each trace below; change them together.
    std::printf("%-9s %8s %9s %8s %10s %8s %8s %7s %8s %9s %8s\n", "format", "frames", "trace MB",
                "time s", "frames/s", "MB/s", "floor s", "x floor", "peak MB", "output MB",
                "write s");

    std::vector<Result> results;
    std::uint64_t largestFrames = 0;
    for (const std::string& name : formatNames) {
        Format format;
        if (!ParseFormat(name, format)) {
            std::fprintf(stderr, "bench: unknown format %s\n", name.c_str());
            return 2;
        }
        for (const std::string& count : frameCounts) {
            const std::uint64_t frames = std::stoull(count);
            const std::string trace = TracePath(work, format, frames);
            Generate(format, frames, trace, nullptr);
            Result r{format, frames, std::filesystem::file_size(trace) / 1e6, {}, 0, 0};
            r.floorSeconds = ReadOnceSeconds(trace);
            // Starts at 1 because the first reading has been done above; with a repeat of 1 the
            // loop does nothing.
            for (int i = 1; i < repeat; ++i) {
                r.floorSeconds = std::min(r.floorSeconds, ReadOnceSeconds(trace));
            }
            const std::string output = work + "/decoded-" + name + "-" + count + ".txt";
            const std::string errors = work + "/convert.stderr";
            r.convert = BestOf(
                repeat, {cli, "--program-folder", programFolder, "--keep-rr", "-o", output, trace},
                "/dev/null", errors);
            if (!r.convert.ok) {
                // Said here: the run's folder goes with everything in it.
                std::ifstream said(errors);
                std::fprintf(stderr, "bench: linkscribe-convert failed (exit %d) on %s:\n%s",
                             r.convert.exitCode, trace.c_str(),
                             std::string(std::istreambuf_iterator<char>(said), {}).c_str());
                return 1;
            }
            // The size of the real output decides how much the write floor writes, so this must
            // follow the conversion.
            r.outputMegabytes = std::filesystem::file_size(output) / 1e6;
            r.writeSeconds = WriteOnceSeconds(work + "/write-floor.txt", r.outputMegabytes);
            for (int i = 1; i < repeat; ++i) {
                r.writeSeconds = std::min(
                    r.writeSeconds, WriteOnceSeconds(work + "/write-floor.txt", r.outputMegabytes));
            }
            // Guards the timing: a conversion that stopped early or dropped frames would look
            // fast. The number in the last header has to equal the frames generated, which is why
            // the conversion ran with --keep-rr.
            if (FramesWritten(output) != static_cast<long long>(frames)) {
                std::fprintf(stderr, "bench: %s holds %lld frames, not %llu\n", output.c_str(),
                             FramesWritten(output), static_cast<unsigned long long>(frames));
                return 1;
            }
            std::printf("%-9s %8llu %9.1f %8.2f %10.0f %8.1f %8.3f %7.1f %8.1f %9.1f %8.3f\n",
                        name.c_str(), static_cast<unsigned long long>(frames), r.traceMegabytes,
                        r.convert.seconds, frames / r.convert.seconds,
                        r.traceMegabytes / r.convert.seconds, r.floorSeconds,
                        r.convert.seconds / r.floorSeconds, r.convert.peakMegabytes,
                        r.outputMegabytes, r.writeSeconds);
            // Shows the row at once even when the output goes to a file or a pipe.
            std::fflush(stdout);
            results.push_back(r);
            largestFrames = std::max(largestFrames, frames);
            // Removed row by row, so that the traces and outputs of all sizes do not fill the disk
            // together.
            std::filesystem::remove(output);
            std::filesystem::remove(trace);
        }
    }

    // Cost linear in frames: the largest run against the one ten times smaller.
    double worstScaling = 0;
    for (const Result& big : results) {
        for (const Result& small : results) {
            // Pairs whose smaller run has fewer than 100,000 frames are passed over, as a fixed
            // start-up time weighs more in a short run and would flatter the ratio. With the
            // default sizes this leaves 1,000,000 against 100,000: 2.1 s after 0.2 s is 10.5x.
            if (big.format == small.format && big.frames == small.frames * 10 &&
                small.frames >= 100000) {
                std::printf("scaling %-9s %llu vs %llu frames: %.2fx the time (linear: 10x)\n",
                            FormatName(big.format), static_cast<unsigned long long>(big.frames),
                            static_cast<unsigned long long>(small.frames),
                            big.convert.seconds / small.convert.seconds);
                worstScaling = std::max(worstScaling, big.convert.seconds / small.convert.seconds);
            }
        }
    }

    // Both stay 0 when tshark is not run, which the later parts read as not measured.
    double worstTsharkRatio = 0;
    double tsharkRate = 0;
    if (tshark) {
        // text2pcap is needed as well, because it turns the hex dump into the capture that tshark
        // reads.
        if (!OnPath("tshark") || !OnPath("text2pcap")) {
            std::printf("tshark: not installed (scripts/bench installs it), no comparison\n");
        } else {
            // The same frames (same seed), raw LAPD (link type 203) for tshark.
            const std::string dump = work + "/frames.hex", pcap = work + "/frames.pcap";
            const std::string trace = TracePath(work, Format::kTevitel, kTsharkFrames);
            Generate(Format::kTevitel, kTsharkFrames, trace, &dump);
            RunChild({"text2pcap", "-q", "-l", "203", dump, pcap}, "/dev/null");
            // The option -n turns off name resolution, so lookups do not count in the time, and
            // the decoded text goes to a file that is searched next.
            const ChildRun decoded =
                BestOf(repeat, {"tshark", "-n", "-r", pcap, "-V"}, work + "/tshark.txt");
            // A tshark that does not go on to Q.931 does less work and its rate would not compare,
            // so the line printed below says which case it was.
            const bool q931 =
                RunChild({"grep", "-q", "Q.931", work + "/tshark.txt"}, "/dev/null").ok;
            tsharkRate = kTsharkFrames / decoded.seconds;
            std::printf("tshark -V: %llu frames in %.2f s = %.0f frames/s (%s), peak %.1f MB\n",
                        static_cast<unsigned long long>(kTsharkFrames), decoded.seconds, tsharkRate,
                        q931 ? "decodes LAPD and Q.931" : "NO Q.931 DECODE", decoded.peakMegabytes);
            // The names have all passed ParseFormat in the table above, so its result is not
            // tested again.
            for (const std::string& name : formatNames) {
                Format format;
                ParseFormat(name, format);
                const std::string same = TracePath(work, format, kTsharkFrames);
                Generate(format, kTsharkFrames, same, nullptr);
                const ChildRun run = BestOf(repeat,
                                            {cli, "--program-folder", programFolder, "--keep-rr",
                                             "-o", work + "/decoded-same.txt", same},
                                            "/dev/null");
                const double rate = kTsharkFrames / run.seconds;
                std::printf("  linkscribe %-9s %.0f frames/s = %.2fx tshark -V\n", name.c_str(),
                            rate, rate / tsharkRate);
                // The lowest ratio is the worst, and 0 marks that there is none yet: 4.2 followed
                // by 3.1 leaves 3.1.
                if (worstTsharkRatio == 0 || rate / tsharkRate < worstTsharkRatio) {
                    worstTsharkRatio = rate / tsharkRate;
                }
                std::filesystem::remove(same);
            }
            // The trace may be gone already, since the loop above uses the same name for that
            // format and size; removing a missing file is no error.
            for (const std::string& file :
                 {dump, pcap, trace, work + "/tshark.txt", work + "/decoded-same.txt"}) {
                std::filesystem::remove(file);
            }
        }
    }
    // Filled in this late because the rate of tshark is known only now.
    jobs.cli = cli;
    jobs.programFolder = programFolder;
    jobs.work = work;
    jobs.formats = formatNames;
    jobs.repeat = repeat;
    jobs.seed = kSeed;
    jobs.tsharkFramesPerSecond = tsharkRate;
    JobsFigures figures;
    // With no job counts or no frames the call is skipped, which is not a failure: figures keeps
    // its zeros and the targets leave those lines out.
    if (!jobs.jobs.empty() && jobs.frames > 0 && !RunJobsFigures(jobs, figures)) {
        std::fprintf(stderr, "bench: a conversion on several jobs failed\n");
        return 1;
    }
    callsSettings.cli = cli;
    callsSettings.programFolder = programFolder;
    callsSettings.work = work;
    callsSettings.repeat = repeat;
    callsSettings.seed = kSeed;
    if (!RunCallsFigures(callsSettings)) {
        std::fprintf(stderr, "bench: a conversion with --summary or --calls failed\n");
        return 1;
    }
    PrintTargets(results, worstScaling, worstTsharkRatio);
    PrintJobsTargets(jobs, figures);
    // Comes last, with the largest size of the table; with no row measured there is no size to
    // pass on.
    if (largestFrames > 0) {
        ReportViewFigures(std::filesystem::path(cli).parent_path().string(), programFolder,
                          largestFrames);
    }
    return 0;
}

}  // namespace
}  // namespace linkscribe::bench

int main(int argc, char** argv) {
    return linkscribe::bench::Main(argc, argv);
}
