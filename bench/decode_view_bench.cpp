// The decode view's figures on a long decode, beside the command-line conversion of the same
// trace: load and index, first paint, Ctrl+End, Page Down, Find of a text in the last frame,
// typing at the end, and the peak resident memory of this process (offscreen).
//   linkscribe-decode-view-bench [DECODE] [--frames N] [--cli-seconds S] [--program-folder DIR]
// Without DECODE a Tevitel trace of --frames frames (1,000,000 by default, about 20 million
// decoded lines) is generated and converted by linkscribe-convert, timed; with DECODE (a file
// linkscribe-convert wrote) only the view is measured, against --cli-seconds when given.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/decode_view.h"
#include "bench/trace_generator.h"

extern char** environ;

namespace linkscribe::bench {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The VmHWM or VmRSS line of /proc/self/status, in MB.
double StatusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A line such as "VmRSS:   204800 kB" gives 200: stod skips the blanks and stops before
        // the unit, and the division turns KiB into MiB.
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(line.find(':') + 1)) / 1024.0;
    }
    return 0;
}

// One timed run of the converter. The time and peak are filled in even when it exits with an
// error; only ok tells whether its output can be used.
struct Conversion {
    bool ok = false;
    double seconds = 0;
    double peakMegabytes = 0;
};

// Blocks until the converter ends. It runs as a child with its own usage record, so its memory
// does not count in this process's peak, which is read later.
Conversion Convert(const std::string& cli, const std::string& programFolder,
                   const std::string& trace, const std::string& output) {
    std::vector<std::string> args = {cli, "--program-folder", programFolder, "-o", output, trace};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    Conversion run;
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, cli.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = MsSince(start) / 1000;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Notes the viewport's paints.
class PaintWatch : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        // False passes the event on, so the viewport still paints. The filter runs before that
        // paint, but Time looks at the flag only after processEvents has returned, when the paint
        // is done.
        return false;
    }
    bool painted = false;
};

// Measures a step as a user would feel it, up to the paint that follows. The watch must already be
// installed on the viewport of a view that is shown; otherwise no paint is noted and Time does not
// return.
class Stopwatch {
  public:
    Stopwatch(DecodeView& view, PaintWatch& watch) : view_(view), watch_(watch) {}
    // Runs step and waits for the view's next paint; milliseconds for both.
    template <typename Step>
    double Time(Step step) {
        // Cleared before the step, since a paint noted earlier would end the wait at once.
        watch_.painted = false;
        const auto start = Clock::now();
        step();
        // Asks for a paint even when the step changes nothing on screen, as with the empty step in
        // Main; without it the loop below could wait forever.
        view_.viewport()->update();
        while (!watch_.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return MsSince(start);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        // sendEvent calls the handler directly, so the key has been dealt with when this returns
        // and press may live on the stack.
        QApplication::sendEvent(&view_, &press);
    }

  private:
    DecodeView& view_;
    PaintWatch& watch_;
};

// The header line of the decode's last frame: a text found only there.
std::string LastFrameHeader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::int64_t>(in.tellg());
    // At most the last 1 MiB is read, however long the decode: a file of 1,500,000 bytes is read
    // from offset 451,424, a smaller one from 0.
    const std::int64_t from = std::max<std::int64_t>(0, size - (1 << 20));
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    const std::size_t header = tail.rfind("_____[");
    if (header == std::string::npos) return {};
    // Without a CR LF behind the header, find gives npos; the count is then larger than what is
    // left, and substr stops at the end of the tail.
    return tail.substr(header, tail.find("\r\n", header) - header);
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

// Generates and converts a trace unless a decode is given, then drives one view through all the
// measurements in a fixed order, since each starts from the caret and text the last one left. The
// report is printed at the end. Wrong usage returns 2, a failed conversion 1.
int Main(int argc, char** argv) {
    std::string decode;
    std::uint64_t frames = 1000000;
    double cliSeconds = 0;
    std::string programFolder = LINKSCRIBE_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last without its value matches no branch below but the usage
        // message.
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            frames = std::stoull(argv[++i]);
        } else if (arg == "--cli-seconds" && hasValue) {
            cliSeconds = std::stod(argv[++i]);
        } else if (arg == "--program-folder" && hasValue) {
            programFolder = argv[++i];
        } else if (!arg.starts_with("--") && decode.empty()) {
            decode = arg;
        } else {
            std::fprintf(stderr,
                         "usage: linkscribe-decode-view-bench [DECODE] [--frames N] "
                         "[--cli-seconds S] [--program-folder DIR]\n");
            return 2;
        }
    }
    // The process id in the name keeps two benches running at the same time out of each other's
    // files.
    const std::filesystem::path work = std::filesystem::temp_directory_path() /
                                       ("linkscribe-decode-view-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    if (decode.empty()) {
        const std::string trace = (work / "bench.trc").string();
        {
            // The inner scope closes the stream, and so writes out its buffer, before the
            // converter opens the trace.
            std::ofstream out(trace, std::ios::binary);
            WriteTrace(Format::kTevitel, frames, 20261222, out);
        }
        decode = (work / "temp.dat").string();
        const Conversion run = Convert(LINKSCRIBE_BENCH_CLI, programFolder, trace, decode);
        std::filesystem::remove(trace);
        if (!run.ok) {
            std::fprintf(stderr, "decode view bench: linkscribe-convert failed\n");
            return 1;
        }
        // The time just measured replaces a --cli-seconds from the command line.
        cliSeconds = run.seconds;
        std::printf(
            "decode view: %llu frames converted by linkscribe-convert in %.2f s, peak %.0f MB\n",
            static_cast<unsigned long long>(frames), run.seconds, run.peakMegabytes);
    }

    // Must come before QApplication is constructed, which picks the platform plugin; a platform
    // the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees just the program name, not the bench's options. QApplication keeps a reference to
    // this variable, so it must live as long as the application.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    DecodeView view;
    view.setObjectName(QStringLiteral("Memo1"));
    view.resize(560, 330);  // about the view's room in the main window at its first size
    PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    view.show();
    Stopwatch stopwatch(view, watch);
    // Waits out the first paint of the still empty view, so that its cost does not fall on the
    // load measured next.
    stopwatch.Time([] {});

    double loaded = 0;
    const double shown = stopwatch.Time([&] {
        const auto start = Clock::now();
        view.Load(decode);
        // Load alone; shown also holds the paint after it.
        loaded = MsSince(start);
    });
    const double rssShown = StatusMegabytes("VmRSS");
    // The checks below read the size through this reference after edits, so it has to follow the
    // view's live text.
    const PieceTable& text = view.Text();
    std::printf("decode view: %llu lines, %.1f MB\n",
                static_cast<unsigned long long>(text.LineCount()), text.Size() / 1e6);

    const double ctrlEnd = stopwatch.Time([&] { stopwatch.Key(Qt::Key_End, Qt::ControlModifier); });
    // The key counts as working only if the caret is behind the last byte and the last line is in
    // sight.
    const bool atEnd = view.CaretPosition() == text.Size() &&
                       view.FirstVisibleLine() + view.VisibleLineCount() >= text.LineCount();
    stopwatch.Time([&] { stopwatch.Key(Qt::Key_Home, Qt::ControlModifier); });
    double pageDown = 0;
    for (int i = 0; i < 10; ++i) {
        pageDown = std::max(pageDown, stopwatch.Time([&] { stopwatch.Key(Qt::Key_PageDown); }));
    }
    // From the middle of the document too, where no block is cached yet.
    view.SetSelection(text.Size() / 2, text.Size() / 2);
    pageDown = std::max(pageDown, stopwatch.Time([&] { stopwatch.Key(Qt::Key_PageDown); }));

    const std::string header = LastFrameHeader(decode);
    // Back to the top, so that the search has to cross nearly the whole document to reach the last
    // header.
    view.SetSelection(0, 0);
    bool found = false;
    const double find =
        stopwatch.Time([&] { found = view.FindNext({}, QString::fromLatin1(header.c_str())); });
    const bool foundLast =
        found && view.Text().LineOf(view.SelectionStart()) + 200 > text.LineCount();

    stopwatch.Time([&] { stopwatch.Key(Qt::Key_End, Qt::ControlModifier); });
    const std::uint64_t sizeBefore = text.Size();
    double typingTotal = 0;
    double typingWorst = 0;
    constexpr int kKeys = 200;
    for (int i = 0; i < kKeys; ++i) {
        const double ms = stopwatch.Time([&] {
            // Every 40th key is Return, at i = 39, 79, 119, 159 and 199, so that line breaks are
            // timed among the letters.
            if (i % 40 == 39) {
                stopwatch.Key(Qt::Key_Return);
            } else {
                stopwatch.Key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            }
        });
        typingTotal += ms;
        typingWorst = std::max(typingWorst, ms);
    }
    // An x adds one byte and Return two (CR LF): 195 + 5 * 2 = 205, the same as 200 + 200 / 40.
    const bool typed = text.Size() == sizeBefore + kKeys + kKeys / 40 && view.IsModified();

    // Many edits spread over the document: their memory and the time to undo them all.
    constexpr int kEdits = 5000;
    const double rssBeforeEdits = StatusMegabytes("VmRSS");
    const auto editStart = Clock::now();
    for (int i = 0; i < kEdits; ++i) {
        // Dividing first gives the step between edits: in 1,000,000 bytes the first three go to 0,
        // 200 and 400. The size is read anew each time, so the position stays inside the growing
        // text.
        const std::uint64_t at = text.Size() / kEdits * static_cast<std::uint64_t>(i);
        view.SetSelection(at, at);
        view.InsertText(QStringLiteral("edit"));
    }
    // No events are processed in the loop, so this is the cost of the edits without any paint.
    const double edits = MsSince(editStart);
    const double rssEdits = StatusMegabytes("VmRSS") - rssBeforeEdits;
    double undoAll = stopwatch.Time([&] {
        for (int i = 0; i < kEdits; ++i) view.Undo();
    });
    // VmHWM is the highest resident size so far, so it is read once every measured step is over.
    // Generating the trace ran in this process and counts too.
    const double peak = StatusMegabytes("VmHWM");

    std::printf(
        "decode view: load and index %.0f ms, shown (first paint) %.0f ms; resident %.0f MB "
        "when shown\n",
        loaded, shown, rssShown);
    if (cliSeconds > 0) {
        // Conversion is in seconds, shown in milliseconds. A conversion of 10 s sets a limit of 16
        // s, which leaves 6 s for the view.
        const double total = cliSeconds + shown / 1000;
        const double limit = 1.5 * cliSeconds + 1;
        std::printf(
            "  converted and shown: %.2f s (conversion %.2f s + view %.2f s), target "
            "%.2f s (1.5 x conversion + 1 s): %s\n",
            total, cliSeconds, shown / 1000, limit, Verdict(total <= limit));
    }
    std::printf("  peak resident memory %.0f MB, target 600 MB (at 1,000,000 frames): %s\n", peak,
                Verdict(peak < 600));
    std::printf("  Ctrl+End %.1f ms%s, target 1000 ms: %s\n", ctrlEnd,
                atEnd ? "" : " (LAST LINE NOT SHOWN)", Verdict(ctrlEnd < 1000 && atEnd));
    std::printf("  Page Down %.1f ms (slowest of 11), target 1000 ms: %s\n", pageDown,
                Verdict(pageDown < 1000));
    std::printf(
        "  Find of the last frame's header from the top %.0f ms%s, target 1000 ms (at 1,000,000 "
        "frames): %s\n",
        find, foundLast ? "" : " (NOT FOUND IN THE LAST FRAME)", Verdict(find < 1000 && foundLast));
    std::printf(
        "  typing at the end %.2f ms a key on average, %.2f ms the slowest of %d, target "
        "50 ms: %s\n",
        typingTotal / kKeys, typingWorst, kKeys, Verdict(typingWorst < 50 && typed));
    std::printf(
        "  %d edits spread over the document %.0f ms (%.2f ms each), %.1f MB more "
        "resident; undoing them all %.0f ms\n",
        kEdits, edits, edits / kEdits, rssEdits, undoAll);
    std::filesystem::remove_all(work);
    // Only the checks of behaviour decide the exit code; a missed time or memory target is printed
    // as MISSED and still returns 0.
    return atEnd && foundLast && typed ? 0 : 1;
}

}  // namespace
}  // namespace linkscribe::bench

int main(int argc, char** argv) {
    return linkscribe::bench::Main(argc, argv);
}
