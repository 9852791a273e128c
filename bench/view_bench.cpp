// The desktop program on a long trace, beside the command-line conversion of the same trace:
// the trace named on the command line of the real main window (offscreen), timed until it is
// converted, shown and idle; the GUI thread's longest pause meanwhile; peak resident memory;
// then Ctrl+End, Page Down, Find of the last frame's header, typing at the end and Save (on the
// worker, beside writing the RTF once, and the GUI thread's longest pause meanwhile). The frame
// list is shown beside the text: how far it had filled while converting, how long after the
// conversion it was complete, how long choosing its last row takes to show that frame, and
// how long sorting it by a column and filtering it block the GUI thread.
//   linkscribe-view-bench [TRACE] [--frames N] [--program-folder DIR] [--no-cli]
// Without TRACE a Tevitel trace of --frames frames (1,000,000 by default, about 20 million
// decoded lines) is generated. Both conversions use the default filter settings. Offscreen
// unless QT_QPA_PLATFORM names another platform: bench/view_bench_x11.sh runs it on X11 (Xvfb).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/decode_view.h"
#include "app/document.h"
#include "app/frame_list_panel.h"
#include "app/main_window.h"
#include "bench/trace_generator.h"
#include "dialogs/find_dialog.h"
#include "qt/prompts.h"

// POSIX leaves the declaration of this variable to the program. ConvertWithCli hands it to the
// child, which thus runs with the bench's environment as it stands before Main sets
// QT_QPA_PLATFORM.
extern char** environ;

namespace linkscribe::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is changed, so a long run keeps its figures.
// Fractions of a millisecond are kept.
double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The VmHWM or VmRSS line of /proc/self/status, in MB.
double StatusMegabytes(const char* field) {
    // A line holds the name, a colon, blanks and a number in kB. The number is parsed from behind
    // the colon and stod stops at the unit, so 614400 kB gives 600. The name must stand at the
    // line's start. If no line matches, the result is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(line.find(':') + 1)) / 1024.0;
    }
    return 0;
}

// ok stays false until the child is known to have exited with status 0, so a failed start or wait
// needs no further marking.
struct CliRun {
    bool ok = false;
    double seconds = 0;
    double peakMegabytes = 0;
};

CliRun ConvertWithCli(const std::string& programFolder, const std::string& trace,
                      const std::string& output) {
    // args owns the strings and argv only points into them: args must be complete before the
    // pointers are taken and must outlive the spawn. The null pointer ends the array, as
    // posix_spawn requires.
    std::vector<std::string> args = {
        LINKSCRIBE_BENCH_CLI, "--program-folder", programFolder, "-o", output, trace};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    CliRun run;
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return run;
    int status = 0;
    rusage usage{};
    // wait4 also reports the resource use of this one child. ru_maxrss is in kilobytes on Linux,
    // so 204800 becomes 200 MB. The time covers the start and exit of the process as well as its
    // conversion.
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.seconds = MsSince(start) / 1000;
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // An exit status exists only for a child that exited by itself, so WIFEXITED is asked first; a
    // child ended by a signal counts as failed.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Answers every dialog like a cancel and says what the window would show.
class NoPrompts : public Prompts {
  public:
    QString OpenFileName(QWidget*, const FileDialog&) override { return {}; }
    QString SaveFileName(QWidget*, const FileDialog&) override { return {}; }
    void Information(QWidget*, const QString& text) override {
        std::fprintf(stderr, "view bench: message: %s\n", text.toLocal8Bit().constData());
    }
    void CriticalError(QWidget*, const QString& text) override {
        std::fprintf(stderr, "view bench: error: %s\n", text.toLocal8Bit().constData());
        failed = true;
    }
    SaveAnswer AskSave(QWidget*, const QString&) override { return SaveAnswer::No; }
    bool PrintDialog(QWidget*, QPrinter&) override { return false; }
    void PrinterSetupDialog(QWidget*, QPrinter&) override {}
    bool PrintPreview(QWidget*, QPrinter&, const std::function<void(QPrinter&)>&) override {
        return false;
    }
    void ShowModal(QDialog&) override {}
    QString ExistingFileName(QWidget*) override { return {}; }
    std::optional<int> AskNumber(QWidget*, const QString&, int, int, int) override {
        return std::nullopt;
    }
    bool failed = false;
};

// Notes the view's paints.
class PaintWatch : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        // The filter runs before the viewport handles the event, and returning false lets it
        // paint. The flag is therefore set just ahead of the painting, but the processEvents call
        // that delivers the event returns only after it, so a loop testing the flag between such
        // calls includes the whole paint.
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
    bool painted = false;
};

// Runs the event loop until the GUI thread has nothing left to do.
void RunUntilIdle() {
    // The dispatcher emits aboutToBlock when it has no event left and is about to wait. That
    // queues the quit, so exec returns at the first moment without work, however many events were
    // handled before.
    QEventLoop loop;
    const auto connection = QObject::connect(QAbstractEventDispatcher::instance(),
                                             &QAbstractEventDispatcher::aboutToBlock, &loop,
                                             &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(0, &loop, [] {});  // the loop runs at least once
    loop.exec();
    QObject::disconnect(connection);
}

class Stopwatch {
  public:
    Stopwatch(DecodeView& view, PaintWatch& watch) : view_(view), watch_(watch) {}
    // Runs step and waits for the view's next paint; milliseconds for both.
    template <typename Step>
    double Time(Step step) {
        // Cleared before the step, so that a paint left from earlier work cannot end the wait.
        watch_.painted = false;
        const auto start = Clock::now();
        step();
        // Asks for a paint even if the step changed nothing visible; without it the loop below
        // could wait forever.
        view_.viewport()->update();
        while (!watch_.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return MsSince(start);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
        // sendEvent delivers the key directly and returns when the view has handled it, so the
        // key's work falls within the timed step and does not depend on which widget has the
        // focus. The event stays owned by this function.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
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
    // Only the last 1,048,576 bytes are read, or the whole file if it is shorter, so the cost does
    // not grow with the decode. The binary mode keeps offsets and line ends as they are in the
    // file.
    const std::int64_t from = std::max<std::int64_t>(0, size - (1 << 20));
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    // The last match in the tail is the last header. None gives an empty string. If no line end
    // follows, the length passed to substr is too large and is cut at the end of the tail.
    const std::size_t header = tail.rfind("_____[");
    if (header == std::string::npos) return {};
    return tail.substr(header, tail.find("\r\n", header) - header);
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

int Main(int argc, char** argv) {
    std::string trace;
    std::uint64_t frames = 1000000;
    std::string programFolder = LINKSCRIBE_SOURCE_DIR;
    bool withCli = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue) {
            frames = std::stoull(argv[++i]);
        } else if (arg == "--program-folder" && hasValue) {
            programFolder = argv[++i];
        } else if (arg == "--no-cli") {
            withCli = false;
        } else if (!arg.starts_with("--") && trace.empty()) {
            trace = arg;
        } else {
            std::fprintf(stderr,
                         "usage: linkscribe-view-bench [TRACE] [--frames N] "
                         "[--program-folder DIR] [--no-cli]\n");
            return 2;
        }
    }
    const std::filesystem::path work = std::filesystem::temp_directory_path() /
                                       ("linkscribe-view-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(work);
    if (trace.empty()) {
        trace = (work / "bench.trc").string();
        std::ofstream out(trace, std::ios::binary);
        WriteTrace(Format::kTevitel, frames, 20261222, out);
    }
    std::printf("view: trace %s, %.1f MB\n", trace.c_str(),
                static_cast<double>(std::filesystem::file_size(trace)) / 1e6);

    CliRun cli;
    if (withCli) {
        const std::string output = (work / "cli.txt").string();
        cli = ConvertWithCli(programFolder, trace, output);
        if (!cli.ok) {
            std::fprintf(stderr, "view bench: linkscribe-convert failed\n");
            return 1;
        }
        std::printf("view: linkscribe-convert %.2f s, peak %.0f MB, output %.1f MB\n", cli.seconds,
                    cli.peakMegabytes,
                    static_cast<double>(std::filesystem::file_size(output)) / 1e6);
        std::filesystem::remove(output);
    }
    std::fflush(stdout);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("LinkScribe"));

    // The trace of the command line is converted from the window's creation on.
    NoPrompts prompts;
    const auto start = Clock::now();
    MainWindow form(prompts, {"path:" + programFolder, trace});
    Clock::time_point converted;
    Clock::time_point listShown;
    QObject::connect(&form.CurrentDocument(), &Document::ConversionEnded,
                     [&] { converted = Clock::now(); });
    DecodeView& view = *form.View();
    PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    FrameListPanel& frameList = *form.FrameList();
    QTableView& frameView = *frameList.FrameView();
    PaintWatch listWatch;
    frameView.viewport()->installEventFilter(&listWatch);
    form.findChild<QAction*>(QStringLiteral("FrameListAction"))->setChecked(true);
    QObject::connect(&form.CurrentDocument(), &Document::DecodeShown, [&] {
        listWatch.painted = false;
        listShown = {};
    });
    form.resize(1300, 700);
    form.show();

    // The GUI thread's longest pause while the worker converts: what a click would wait.
    double longestPause = 0;
    auto lastTick = Clock::now();
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longestPause = std::max(longestPause, MsSince(lastTick));
        lastTick = Clock::now();
    });
    ticks.start();
    int rowsWhileConverting = 0;
    while (form.CurrentDocument().Converting()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (form.CurrentDocument().Converting()) {
            rowsWhileConverting = std::max(rowsWhileConverting, frameList.Frames().rowCount());
        }
    }
    ticks.stop();
    // The list of the shown decode, complete and painted.
    while (!listWatch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    listShown = Clock::now();
    watch.painted = false;
    view.viewport()->update();
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double shownMs = MsSince(start);
    RunUntilIdle();
    const double idleMs = MsSince(start);
    const double convertedMs = std::chrono::duration<double, std::milli>(converted - start).count();
    const double peakShown = StatusMegabytes("VmHWM");
    const double residentShown = StatusMegabytes("VmRSS");
    if (prompts.failed || form.CurrentDocument().TracePath() != trace) {
        std::fprintf(stderr, "view bench: the window did not show the conversion\n");
        return 1;
    }
    const PieceTable& text = view.Text();
    std::printf("view: %llu lines, %.1f MB in the window\n",
                static_cast<unsigned long long>(text.LineCount()), text.Size() / 1e6);
    const std::string header = LastFrameHeader(form.CurrentDocument().DisplayPath());
    const int keptFrames = header.size() > 7 ? std::atoi(header.c_str() + 6) : 0;
    const int listRows = frameList.Frames().rowCount();
    const double listTableMegabytes =
        static_cast<double>(frameList.Frames().Table()->table.BytesHeld()) / 1e6;
    const double listCompleteMs =
        std::chrono::duration<double, std::milli>(listShown - converted).count();
    std::printf(
        "view: frame list %d rows (%d while converting), %.1f MB, %d calls, complete "
        "%.0f ms after the conversion\n",
        listRows, rowsWhileConverting, listTableMegabytes, frameList.Calls().CallCount(),
        listCompleteMs);

    Stopwatch stopwatch(view, watch);
    view.setFocus();
    const double ctrlEnd = stopwatch.Time([&] { stopwatch.Key(Qt::Key_End, Qt::ControlModifier); });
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

    // The list's last row chosen: the text shows that frame's header.
    const double lastRow = stopwatch.Time(
        [&] { frameView.setCurrentIndex(frameList.Frames().index(listRows - 1, 0)); });
    const bool atLastFrame =
        listRows > 0 && view.CaretPosition() == frameList.Frames().HeaderOffset(listRows - 1) &&
        view.FirstVisibleLine() == text.LineOf(view.CaretPosition());

    // Find through the window's find dialog, from the top.
    view.SetSelection(0, 0);
    form.ShowFind();
    auto* dialog = form.findChild<FindDialog*>(QStringLiteral("FindDialog1"));
    dialog->findChild<QLineEdit*>(QStringLiteral("FindText"))
        ->setText(QString::fromLatin1(header.c_str()));
    auto* findNext = dialog->findChild<QPushButton*>(QStringLiteral("FindNextButton"));
    const double find = stopwatch.Time([&] { findNext->click(); });
    const bool foundLast = view.SelectionEnd() > view.SelectionStart() &&
                           text.LineOf(view.SelectionStart()) + 200 > text.LineCount();
    dialog->close();

    view.setFocus();
    stopwatch.Time([&] { stopwatch.Key(Qt::Key_End, Qt::ControlModifier); });
    const std::uint64_t sizeBefore = text.Size();
    double typingTotal = 0;
    double typingWorst = 0;
    constexpr int kKeys = 200;
    for (int i = 0; i < kKeys; ++i) {
        const double ms = stopwatch.Time([&] {
            if (i % 40 == 39) {
                stopwatch.Key(Qt::Key_Return);
            } else {
                stopwatch.Key(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            }
        });
        typingTotal += ms;
        typingWorst = std::max(typingWorst, ms);
    }
    const bool typed = text.Size() == sizeBefore + kKeys + kKeys / 40 && view.IsModified();

    // Writing the RTF once, straight from the pieces on this thread: what a save costs at least.
    const std::string saved = (work / "saved.rtf").string();
    const auto saveStart = Clock::now();
    view.SaveAsRtf(saved);
    const double saveOnceMs = MsSince(saveStart);
    const double savedMegabytes = static_cast<double>(std::filesystem::file_size(saved)) / 1e6;
    std::filesystem::remove(saved);

    // Save (F3) as the window runs it: on the worker, the bar moving, the GUI thread free; its
    // longest pause meanwhile, the start of the save included.
    Document& document = form.CurrentDocument();
    const std::string supPath = document.SavePath();
    double savePause = 0;
    QObject::disconnect(&ticks, nullptr, nullptr, nullptr);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        savePause = std::max(savePause, MsSince(lastTick));
        lastTick = Clock::now();
    });
    const auto windowSaveStart = Clock::now();
    form.FileSave();
    savePause = MsSince(windowSaveStart);
    const bool saveStarted = document.Busy();
    lastTick = Clock::now();
    ticks.start();
    while (document.Busy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double windowSaveMs = MsSince(windowSaveStart);
    ticks.stop();
    savePause = std::max(savePause, MsSince(lastTick));
    const bool savedWhole =
        saveStarted && !prompts.failed && !view.IsModified() && std::filesystem::exists(supPath) &&
        static_cast<double>(std::filesystem::file_size(supPath)) / 1e6 == savedMegabytes;
    std::filesystem::remove(supPath);

    // The list as a packet list: a click on a header sorts, the filter box filters; each runs on
    // the GUI thread from its event to the list's next paint, the chosen row kept.
    const auto chosenRow = static_cast<std::size_t>(listRows / 2);
    frameView.setCurrentIndex(frameList.Frames().index(listRows / 2, 0));
    QHeaderView& columns = *frameView.horizontalHeader();
    QLineEdit& filterBox = *frameList.FilterBox();
    struct ListStep {
        const char* name;
        std::function<void()> step;
        double blockMs = 0;  // the step's own handling
        double shownMs = 0;  // until the list has painted
        int rows = 0;
    };
    ListStep listSteps[] = {
        {"sort by summary",
         [&] { columns.setSortIndicator(FrameListModel::kSummary, Qt::AscendingOrder); }},
        {"sort by summary, descending",
         [&] { columns.setSortIndicator(FrameListModel::kSummary, Qt::DescendingOrder); }},
        {"sort by TEI",
         [&] { columns.setSortIndicator(FrameListModel::kTei, Qt::AscendingOrder); }},
        {"filter by a word (sorted)", [&] { filterBox.setText(QStringLiteral("clearing")); }},
        {"sort back to frame order (filtered)",
         [&] { columns.setSortIndicator(FrameListModel::kNumber, Qt::AscendingOrder); }},
        {"filter by a field", [&] { filterBox.setText(QStringLiteral("cause:16")); }},
        {"filter by a message and a TEI",
         [&] { filterBox.setText(QStringLiteral("SETUP tei:65")); }},
        {"filter cleared", [&] { filterBox.clear(); }},
    };
    bool keptChosen = true;
    bool stillChosen = true;
    for (ListStep& s : listSteps) {
        listWatch.painted = false;
        const auto stepStart = Clock::now();
        s.step();
        s.blockMs = MsSince(stepStart);
        frameView.viewport()->update();
        while (!listWatch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        s.shownMs = MsSince(stepStart);
        s.rows = frameList.Frames().rowCount();
        // The chosen frame is chosen still wherever the list shows it.
        const QModelIndex current = frameView.currentIndex();
        const int shownAt = frameList.Frames().ModelRow(chosenRow);
        if (stillChosen && shownAt >= 0 && shownAt != current.row()) keptChosen = false;
        if (shownAt < 0) stillChosen = false;  // filtered out: no frame to keep from here on
    }
    const bool backInOrder = frameList.Frames().rowCount() == listRows &&
                             frameList.Frames().index(0, 0).data().toInt() == 1;
    double longestListBlock = 0;
    for (const ListStep& s : listSteps) longestListBlock = std::max(longestListBlock, s.blockMs);
    const double peak = StatusMegabytes("VmHWM");

    std::printf(
        "view: from the window's creation: converted %.2f s, shown %.2f s (%.0f ms after the "
        "conversion), idle %.2f s; the GUI thread's longest pause while converting %.0f ms\n",
        convertedMs / 1000, shownMs / 1000, shownMs - convertedMs, idleMs / 1000, longestPause);
    std::printf("view: resident %.0f MB when shown, peak %.0f MB then and %.0f MB at the end\n",
                residentShown, peakShown, peak);
    std::printf(
        "view: RTF of %.0f MB written once in %.2f s; Save through the window %.2f s, the GUI "
        "thread's longest pause meanwhile %.0f ms\n",
        savedMegabytes, saveOnceMs / 1000, windowSaveMs / 1000, savePause);
    std::printf("view: frame list fields %.1f MB beside its table\n",
                static_cast<double>(frameList.Frames().Table()->fields.BytesHeld()) / 1e6);
    for (const ListStep& s : listSteps) {
        std::printf("view: %-40s %8.1f ms on the GUI thread, %8.1f ms until painted, %d rows\n",
                    s.name, s.blockMs, s.shownMs, s.rows);
    }
    std::printf("%-52s %12s %12s %s\n", "figure (targets for 1,000,000 frames)", "measured",
                "target", "");
    if (withCli) {
        const double limit = 1.5 * cli.seconds + 1;
        std::printf("%-52s %10.2f s %10.2f s %s\n", "converted, shown and idle (1.5 x CLI + 1 s)",
                    idleMs / 1000, limit, Verdict(idleMs / 1000 <= limit));
    }
    // The window idle with the decode shown: what the process holds however long it stays open.
    std::printf(
        "%-52s %9.0f MB %9.0f MB %s\n",
        ("peak memory, shown and idle (" + QGuiApplication::platformName().toStdString() + ")")
            .c_str(),
        peakShown, 600.0, Verdict(peakShown < 600));
    std::printf("%-52s %9.0f MB %9.0f MB %s\n", "peak resident memory", peak, 600.0,
                Verdict(peak < 600));
    std::printf("%-52s %9.1f ms %9.0f ms %s\n", "Ctrl+End", ctrlEnd, 1000.0,
                Verdict(ctrlEnd < 1000 && atEnd));
    std::printf("%-52s %9.1f ms %9.0f ms %s\n", "Page Down (worst of 11)", pageDown, 1000.0,
                Verdict(pageDown < 1000));
    std::printf("%-52s %9.1f ms %9.0f ms %s\n", "frame list complete after the conversion",
                listCompleteMs, 1000.0, Verdict(listCompleteMs < 1000 && listRows == keptFrames));
    std::printf("%-52s %9.1f ms %9.0f ms %s\n", "choose the frame list's last row", lastRow, 1000.0,
                Verdict(lastRow < 1000 && atLastFrame));
    std::printf("%-52s %9.1f ms %9.0f ms %s\n", "Find the last frame's header from the top", find,
                1000.0, Verdict(find < 1000 && foundLast));
    std::printf("%-52s %9.2f ms %9.0f ms %s\n", "typing at the end (mean of 200 keys)",
                typingTotal / kKeys, 50.0, Verdict(typingTotal / kKeys < 50 && typed));
    std::printf("%-52s %9.2f ms %9.0f ms %s\n", "typing at the end (worst key)", typingWorst, 50.0,
                Verdict(typingWorst < 50 && typed));
    std::printf("%-52s %10.2f s %10.2f s %s\n", "Save on the worker (2 x writing the RTF once)",
                windowSaveMs / 1000, 2 * saveOnceMs / 1000,
                Verdict(windowSaveMs <= 2 * saveOnceMs && savedWhole));
    std::printf("%-52s %9.1f ms %9.0f ms %s\n", "the GUI thread's longest pause while saving",
                savePause, 50.0, Verdict(savePause <= 50 && savedWhole));
    std::printf("%-52s %9.1f ms %9.0f ms %s\n", "sort or filter the list (GUI thread's longest)",
                longestListBlock, 1000.0,
                Verdict(longestListBlock < 1000 && keptChosen && backInOrder));
    form.close();
    std::filesystem::remove_all(work);
    return 0;
}

}  // namespace
}  // namespace linkscribe::bench

int main(int argc, char** argv) {
    return linkscribe::bench::Main(argc, argv);
}
