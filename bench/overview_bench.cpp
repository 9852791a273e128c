// The window's call overview on its own: a trace's frames decoded once and kept as the conversion
// hands them to the window's list feed, then taken in again and again, each step of the feed's,
// the overview's and the packing thread timed apart in the thread's processor time, the best of
// the runs; and the overview as linkscribe-convert --calls feeds it.
//   linkscribe-overview-bench TRACE [--repeat N] [--program-folder DIR]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calls/call_overview.h"
#include "calls/call_store.h"
#include "calls/copied_facts.h"
#include "calls/copied_frames.h"
#include "calls/frame_facts.h"
#include "common/byte_sink.h"
#include "conversion/convert_trace.h"
#include "script/script_engine.h"

namespace linkscribe::bench {
namespace {

class QuietHost : public ConversionHost {
  public:
    void ReportProgress(const ConversionProgress&) override {}
};

class QuietNotifier : public ScriptNotifier {
  public:
    void ShowInformation(const std::string& message) override {
        std::fprintf(stderr, "script: %s\n", message.c_str());
    }
};

// The frames the overview takes in, copied in batches as the window's writing thread does.
class Recorder : public FrameObserver {
  public:
    void FrameDecoded(const FrameRecord& frame) override {
        ++told;
        if (!CallOverview::TakesIn(frame)) return;
        if (batches.empty() || batches.back()->Size() >= kBatchFrames)
            batches.push_back(std::make_unique<CopiedFrames>());
        batches.back()->Add(frame);
        ++kept;
    }
    static constexpr std::size_t kBatchFrames = 1024;
    std::vector<std::unique_ptr<CopiedFrames>> batches;
    std::uint64_t told = 0;
    std::uint64_t kept = 0;
};

class NoSink : public CallSink {
  public:
    void CallWritten(const Call&) override { ++calls; }
    void InterfaceWritten(const InterfaceReport&) override {}
    std::uint64_t calls = 0;
};

// Keeps each call as the window's overview thread hands it on.
class CopyingSink : public CallSink {
  public:
    void CallWritten(const Call& call) override { CallHandedOver(Call(call)); }
    void CallHandedOver(Call&& call) override { calls.push_back(std::move(call)); }
    void InterfaceWritten(const InterfaceReport&) override {}
    std::vector<Call> calls;
};

// The thread's own processor time: on a shared machine, what the pass costs however often the
// thread waited for a core.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <typename Pass>
double BestSeconds(int repeat, Pass pass, const std::function<void()>& before = {}) {
    double best = 1e30;
    for (int run = 0; run < repeat; ++run) {
        if (before) before();  // not timed
        const double start = ThreadSeconds();
        pass();
        best = std::min(best, ThreadSeconds() - start);
    }
    return best;
}

int Run(int argc, char** argv) {
    std::string trace;
    std::string programFolder = LINKSCRIBE_SOURCE_DIR;
    int repeat = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--repeat" && i + 1 < argc) {
            repeat = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--program-folder" && i + 1 < argc) {
            programFolder = argv[++i];
        } else if (trace.empty() && !arg.starts_with("-")) {
            trace = arg;
        } else {
            std::fprintf(stderr,
                         "usage: linkscribe-overview-bench TRACE [--repeat N] "
                         "[--program-folder DIR]\n");
            return 2;
        }
    }
    if (trace.empty()) {
        std::fprintf(stderr, "usage: linkscribe-overview-bench TRACE [--repeat N]\n");
        return 2;
    }

    QuietNotifier notifier;
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(programFolder, language{});
    QuietHost host;
    Recorder recorder;
    ConversionOptions options;
    options.jobs = DefaultConversionJobs();
    options.decodedFrames = &recorder;
    options.observeOnWritingThread = true;
    options.writeDecode = false;
    DiscardSink discard;
    ConvertTrace(host, engine, trace, discard, options);
    const double frames = static_cast<double>(recorder.kept);
    std::printf("%llu frames decoded, %llu taken in by the overview, in %zu batches\n",
                static_cast<unsigned long long>(recorder.told),
                static_cast<unsigned long long>(recorder.kept), recorder.batches.size());

    auto perFrame = [&](const char* what, double seconds) {
        std::printf("%-52s %7.3f s %7.1f ns a frame\n", what, seconds, seconds * 1e9 / frames);
    };
    std::uint64_t seen = 0;
    std::printf("the window's list feed (a thread):\n");
    perFrame("  copied frames read back", BestSeconds(repeat, [&] {
                 for (const auto& batch : recorder.batches)
                     batch->ForEach([&](const FrameRecord& frame) { seen += frame.number; });
             }));
    std::vector<std::unique_ptr<CopiedFacts>> facts;
    perFrame("  ... and their facts read and copied", BestSeconds(repeat, [&] {
                 // As the window's batches go round: their room serves again.
                 facts.resize(recorder.batches.size());
                 for (std::size_t i = 0; i < facts.size(); ++i) {
                     if (!facts[i]) facts[i] = std::make_unique<CopiedFacts>();
                     CopiedFacts& copy = *facts[i];
                     copy.Clear();
                     recorder.batches[i]->ForEach(
                         [&](const FrameRecord& frame) { copy.Add(ReadFrameFacts(frame)); });
                 }
             }));
    std::printf("the window's call overview (a thread):\n");
    perFrame("  facts taken in, no calls kept", BestSeconds(repeat, [&] {
                 NoSink sink;
                 CallOverview overview(sink);
                 for (const auto& batch : facts)
                     batch->ForEach([&](const FrameFacts& frame) { overview.Take(frame); });
                 overview.Finish();
                 seen += sink.calls;
             }));
    CopyingSink copies;
    std::size_t openAtEnd = 0;
    perFrame("  ... and each call handed on to the packing thread",
             BestSeconds(
                 repeat,
                 [&] {
                     CallOverview overview(copies);
                     for (const auto& batch : facts)
                         batch->ForEach([&](const FrameFacts& frame) { overview.Take(frame); });
                     openAtEnd = overview.OpenCalls();
                     overview.Finish();
                 },
                 [&] {
                     // The packing thread lets them go, room kept as its batches keep theirs.
                     copies.calls.clear();
                 }));
    std::printf("the window's call packing (a thread):\n");
    perFrame("  calls packed", BestSeconds(repeat, [&] {
                 CallStore store;
                 for (const Call& call : copies.calls) store.CallWritten(call);
                 seen += store.Size();
             }));
    std::printf("linkscribe-convert --calls (on its writing thread):\n");
    perFrame(
        "  frames read back and taken in, no calls kept", BestSeconds(repeat, [&] {
            NoSink sink;
            CallOverview overview(sink);
            for (const auto& batch : recorder.batches)
                batch->ForEach([&](const FrameRecord& frame) { overview.FrameDecoded(frame); });
            overview.Finish();
            seen += sink.calls;
        }));
    std::printf("%zu calls, %zu of them open at the end (check %llu)\n", copies.calls.size(),
                openAtEnd, static_cast<unsigned long long>(seen % 10));
    return 0;
}

}  // namespace
}  // namespace linkscribe::bench

int main(int argc, char** argv) {
    return linkscribe::bench::Run(argc, argv);
}
