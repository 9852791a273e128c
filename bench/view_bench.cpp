// The view figure: a decode of a million lines shown in the main window's view (offscreen),
// timed from the end of the conversion to the first paint of the loaded view, then scrolled to
// its last line.
//   linkscribe-view-bench [FILE] [--lines N] [--frames N] [--program-folder DIR]
// With FILE (a decoded file, as linkscribe-convert writes it) its first N lines (1,000,000 by
// default) go through the window's load step. Without FILE a Tevitel trace of --frames frames
// (52,000 by default, about a million decoded lines) is generated and opened as Open does, with
// the scripts of the program folder.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/document.h"
#include "app/file_io.h"
#include "app/main_window.h"
#include "app/text_edit_view.h"
#include "app/view_text.h"
#include "bench/trace_generator.h"
#include "dialogs/prompts.h"

namespace linkscribe::bench {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Answers every dialog like a cancel and prints what the window would show.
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
    void ShowModal(QDialog&) override {}
    QString ExistingFileName(QWidget*) override { return {}; }
    bool failed = false;
};

// Notes the view's paints and the moment the caption names the converted document, which
// the window sets right after the conversion's output file is moved to temp.dat.
class Watch : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched == viewport) painted = true;
        if (event->type() == QEvent::WindowTitleChange && !converted) {
            auto* window = static_cast<QWidget*>(watched);
            if (window->windowTitle().contains(QStringLiteral(".sup  -  "))) {
                converted = true;
                conversionEnd = Clock::now();
            }
        }
        return false;
    }
    QObject* viewport = nullptr;
    bool painted = false;
    bool converted = false;
    Clock::time_point conversionEnd;
};

void WaitForPaint(Watch& watch) {
    watch.painted = false;
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The first lines of a decoded file, CR LF ends kept.
std::string FirstLines(const std::string& path, long long lines) {
    std::ifstream in(path, std::ios::binary);
    std::string out;
    std::string line;
    for (long long n = 0; n < lines && std::getline(in, line); ++n) {
        out += line;
        out += '\n';  // getline took the LF; the CR is still in the line
    }
    return out;
}

int Main(int argc, char** argv) {
    std::string file;
    long long lines = 1000000;
    std::uint64_t frames = 52000;
    std::string programFolder = LINKSCRIBE_SOURCE_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--lines" && hasValue) {
            lines = std::stoll(argv[++i]);
        } else if (arg == "--frames" && hasValue) {
            frames = std::stoull(argv[++i]);
        } else if (arg == "--program-folder" && hasValue) {
            programFolder = argv[++i];
        } else if (!arg.starts_with("--") && file.empty()) {
            file = arg;
        } else {
            std::fprintf(stderr,
                         "usage: linkscribe-view-bench [FILE] [--lines N] [--frames N] "
                         "[--program-folder DIR]\n");
            return 2;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("LinkScribe"));

    const std::filesystem::path work =
        std::filesystem::temp_directory_path() /
        ("linkscribe-view-bench-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(work);

    NoPrompts prompts;
    MainWindow form(prompts, {"path:" + programFolder});
    Watch watch;
    form.installEventFilter(&watch);
    watch.viewport = form.View()->viewport();
    watch.viewport->installEventFilter(&watch);
    form.show();
    WaitForPaint(watch);

    Clock::time_point end;
    std::string decoded;
    if (!file.empty()) {
        decoded = (work / "decoded.txt").string();
        std::ofstream(decoded, std::ios::binary) << FirstLines(file, lines);
        end = Clock::now();
        form.View()->LoadDecodedFile(decoded);
    } else {
        const std::string trace = (work / "bench.trc").string();
        {
            std::ofstream out(trace, std::ios::binary);
            WriteTrace(Format::kTevitel, frames, 20261222, out);
        }
        const auto start = Clock::now();
        form.CurrentDocument().OpenAndConvert(trace);
        if (!watch.converted) {
            std::fprintf(stderr, "view bench: the conversion did not name its document\n");
            return 1;
        }
        end = watch.conversionEnd;
        std::printf("view: conversion of %llu frames %.0f ms (not counted)\n",
                    static_cast<unsigned long long>(frames),
                    std::chrono::duration<double, std::milli>(end - start).count());
        decoded = form.CurrentDocument().DisplayPath();
    }
    const double loaded = MsSince(end);
    WaitForPaint(watch);
    const double shown = MsSince(end);

    QPlainTextEdit& view = *form.View();
    QScrollBar& bar = *view.verticalScrollBar();
    const auto scrollStart = Clock::now();
    bar.setValue(bar.maximum());
    WaitForPaint(watch);
    const double scrolled = MsSince(scrollStart);
    const QTextCursor bottom = view.cursorForPosition(QPoint(2, view.viewport()->height() - 2));
    const bool atEnd = bottom.block() == view.document()->lastBlock();

    const std::string bytes = ReadWholeFile(decoded);
    long long lineCount = 0;
    for (char c : bytes) lineCount += c == '\n';
    const auto mapStart = Clock::now();
    const QString text = ViewTextFromBytes(bytes, kViewLinesPerBlock);
    const double mapped = MsSince(mapStart);
    (void)text;

    std::printf("view: %lld lines (%.1f MB) in %d paragraphs\n", lineCount, bytes.size() / 1e6,
                view.document()->blockCount());
    std::printf(
        "view: %.0f ms from the end of the conversion to the loaded view, %.0f ms to its "
        "first paint (target 2000 ms)\n",
        loaded, shown);
    std::printf(
        "view: byte to text mapping alone %.0f ms; scrolled to the last line in %.0f ms "
        "(%s, scroll range %d)\n",
        mapped, scrolled, atEnd ? "last line shown" : "LAST LINE NOT SHOWN", bar.maximum());
    form.close();
    std::filesystem::remove_all(work);
    return prompts.failed || !atEnd ? 1 : 0;
}

}  // namespace
}  // namespace linkscribe::bench

int main(int argc, char** argv) {
    return linkscribe::bench::Main(argc, argv);
}
