/*
 * Measures what listing calls costs compared with a summary of the same trace. For two generated
 * traces it runs the command-line program both ways as child processes, so that time and peak
 * memory belong to the child alone, and prints one table row each. For the short calls it also
 * converts the trace inside this process, filling a call store whose size gives the bytes per
 * call.
 */
#include "bench/calls_figures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/child_runs.h"
#include "bench/trace_generator.h"
#include "calls/call_overview.h"
#include "calls/call_store.h"
#include "common/byte_sink.h"
#include "conversion/convert_trace.h"

namespace linkscribe::bench {

namespace {

namespace fs = std::filesystem;

class QuietHost : public ConversionHost {
  public:
    void ReportProgress(const ConversionProgress&) override {}
};

class QuietNotifier : public ScriptNotifier {
  public:
    void ShowInformation(const std::string&) override {}
};

// The calls of a trace as the window keeps them, built in this process.
CallStore WindowCalls(const CallsSettings& settings, const std::string& trace) {
    // The notifier and host do nothing, and the decoded text is discarded: only the frames passed
    // to overview matter here. The store is declared before the overview that fills it, so it also
    // outlives it.
    QuietNotifier notifier;
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(settings.programFolder, language{});
    QuietHost host;
    DiscardSink output;
    CallStore store;
    CallOverview overview(store);
    ConversionOptions options;
    options.jobs = DefaultConversionJobs();
    options.decodedFrames = &overview;
    ConvertTrace(host, engine, trace, output, options);
    // Must come before the store is handed back, so that the overview has completed its work on
    // it.
    overview.Finish();
    return store;
}

// The number of calls a --calls output of text holds.
long long CallsIn(const std::string& path) {
    // Counts the lines that start with "call " including the blank, so a line starting with
    // "calls" does not count. A file that cannot be opened gives 0.
    std::ifstream in(path, std::ios::binary);
    long long calls = 0;
    for (std::string line; std::getline(in, line);) calls += line.starts_with("call ") ? 1 : 0;
    return calls;
}

}  // namespace

bool RunCallsFigures(const CallsSettings& settings) {
    if (settings.frames == 0) return true;
    std::printf(
        "\n--calls against --summary, %llu frames (Tevitel, receiver-ready frames dropped), "
        "all cores\n",
        static_cast<unsigned long long>(settings.frames));
    std::printf("%-12s %8s %10s %9s %10s %9s %8s\n", "trace", "calls", "summary s", "peak MB",
                "calls s", "peak MB", "x time");
    const std::string output = settings.work + "/calls-output.txt";
    for (const TraceKind kind : {TraceKind::kMix, TraceKind::kCalls}) {
        const char* name = kind == TraceKind::kMix ? "frame mix" : "short calls";
        const std::string trace =
            settings.work + "/calls-" + (kind == TraceKind::kMix ? "mix" : "short") + ".trc";
        {
            // The inner block closes the stream, which writes out its buffer before the child
            // programs read the trace.
            std::ofstream out(trace, std::ios::binary | std::ios::trunc);
            WriteTrace(Format::kTevitel, settings.frames, settings.seed, out, nullptr, kind);
        }
        auto args = [&](const char* what) {
            return std::vector<std::string>{settings.cli, "--program-folder",
                                            settings.programFolder, what, trace};
        };
        // The summary's text is not needed, but the calls go to a file because CallsIn counts them
        // there afterwards.
        const ChildRun summary = BestOf(settings.repeat, args("--summary"), "/dev/null");
        const ChildRun calls = BestOf(settings.repeat, args("--calls"), output);
        if (!summary.ok || !calls.ok) return false;
        // The last column is the ratio of the two times: 3 s for the calls against 2 s for the
        // summary prints 1.50.
        std::printf("%-12s %8lld %10.2f %9.1f %10.2f %9.1f %8.2f\n", name, CallsIn(output),
                    summary.seconds, summary.peakMegabytes, calls.seconds, calls.peakMegabytes,
                    calls.seconds / summary.seconds);
        if (kind == TraceKind::kCalls) {
            const CallStore store = WindowCalls(settings, trace);
            // A megabyte is 1e6 bytes here: 10000 calls in 2000000 bytes print as 2.0 MB and 200
            // bytes a call.
            std::printf("  the window's calls: %zu calls in %.1f MB, %.0f bytes a call\n",
                        store.Size(), static_cast<double>(store.BytesHeld()) / 1e6,
                        static_cast<double>(store.BytesHeld()) / static_cast<double>(store.Size()));
        }
        // Shows the finished row at once, also when stdout is a file or pipe, since the next trace
        // can take long.
        std::fflush(stdout);
        fs::remove(trace);
        fs::remove(output);
    }
    return true;
}

}  // namespace linkscribe::bench
