// The help figure: ISDNHelp.rtf files with many formatting runs, opened in the help window
// (offscreen) and timed from the start of the load to the first paint of the loaded view.
// Linear loading shows as a flat time per run.
//   linkscribe-help-bench [--runs 10000,80000,640000,2000000] [--shape NAME]
#include <unistd.h>
#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/help_window.h"
#include "qt/prompts.h"

namespace linkscribe::bench {
namespace {

using Clock = std::chrono::steady_clock;

class NoPrompts : public Prompts {
  public:
    QString OpenFileName(QWidget*, const FileDialog&) override { return {}; }
    QString SaveFileName(QWidget*, const FileDialog&) override { return {}; }
    QString ExistingFileName(QWidget*) override { return {}; }
    void Information(QWidget*, const QString&) override {}
    void CriticalError(QWidget*, const QString& text) override {
        std::fprintf(stderr, "help bench: error: %s\n", text.toLocal8Bit().constData());
        failed = true;
    }
    SaveAnswer AskSave(QWidget*, const QString&) override { return SaveAnswer::No; }
    bool PrintDialog(QWidget*, QPrinter&) override { return false; }
    void PrinterSetupDialog(QWidget*, QPrinter&) override {}
    bool PrintPreview(QWidget*, QPrinter&, const std::function<void(QPrinter&)>&) override {
        return false;
    }
    void ShowModal(QDialog&) override {}
    std::optional<int> AskNumber(QWidget*, const QString&, int, int, int) override {
        return std::nullopt;
    }
    bool failed = false;
};

struct Shape {
    const char* name;
    const char* run;  // one run's RTF; the runs alternate between it and its bold form
    bool paragraphs;  // a paragraph every 100 runs, else all in one
};

// One letter a run, so that the paragraph is one endless word; words of four letters; short
// paragraphs.
constexpr Shape kShapes[] = {
    {"word", "a", false},
    {"words", "word ", false},
    {"paragraphs", "word ", true},
};

std::string HelpFile(const Shape& shape, long long runs) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 ";
    rtf.reserve(rtf.size() + static_cast<size_t>(runs) * 12);
    for (long long i = 0; i < runs; ++i) {
        rtf += i % 2 == 0 ? "\\b " : "\\b0 ";
        rtf += shape.run;
        if (shape.paragraphs && i % 100 == 99) rtf += "\\par ";
    }
    return rtf + "}";
}

int Main(int argc, char** argv) {
    std::vector<long long> counts = {10000, 80000, 640000, 2000000};
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            counts.clear();
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                counts.push_back(std::stoll(item));
        } else if (arg == "--shape" && i + 1 < argc) {
            only = argv[++i];
        } else {
            std::fprintf(stderr, "usage: linkscribe-help-bench [--runs N,N,...] [--shape NAME]\n");
            return 2;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("linkscribe-help-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    NoPrompts prompts;
    HelpWindow help(prompts);
    help.SetProgramFolder(folder.string());
    auto* text = help.findChild<QTextEdit*>("RichEdit1");
    std::printf("%-11s %9s %9s %10s %12s\n", "shape", "runs", "file MB", "open ms", "us per run");
    for (const Shape& shape : kShapes) {
        if (!only.empty() && only != shape.name) continue;
        for (const long long runs : counts) {
            const std::string bytes = HelpFile(shape, runs);
            std::ofstream(folder / kHelpFileName, std::ios::binary) << bytes;
            const auto start = Clock::now();
            help.show();
            QCoreApplication::processEvents();  // the load, queued by the opening
            text->viewport()->repaint();
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            help.hide();
            if (prompts.failed || text->document()->isEmpty()) {
                std::fprintf(stderr, "help bench: the help text did not load\n");
                return 1;
            }
            std::printf("%-11s %9lld %9.1f %10.0f %12.2f\n", shape.name, runs,
                        static_cast<double>(bytes.size()) / 1e6, ms,
                        ms * 1000.0 / static_cast<double>(runs));
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(folder);
    return 0;
}

}  // namespace
}  // namespace linkscribe::bench

int main(int argc, char** argv) {
    return linkscribe::bench::Main(argc, argv);
}
