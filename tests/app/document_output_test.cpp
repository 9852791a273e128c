// Save and print as jobs on the worker, without a window: a fake view whose snapshot writes or
// prints what a test gives it, the fake prompts, a progress log at which a test can cancel the
// job from the GUI thread, as the user's Cancel comes.
#include <gtest/gtest.h>

#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/document.h"
#include "app/output_jobs.h"
#include "script/script_engine.h"
#include "support/fake_conversion_host.h"
#include "support/fake_document_view.h"
#include "support/fake_prompts.h"
#include "support/pdf_text.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kFrameLine = "l2 #  1  2   R  :  02 01 7f";

// The save's or print's reports as "done of total"; onReport runs at each, on the worker.
class ProgressLog : public OutputProgress {
  public:
    void ReportOutput(std::int64_t done, std::int64_t total) override {
        log.push_back(std::to_string(done) + " of " + std::to_string(total));
        if (onReport) onReport(done, total);
    }
    std::vector<std::string> log;  // read once the job has ended
    std::function<void(std::int64_t done, std::int64_t total)> onReport;
};

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class DocumentOutput : public testing::Test {
  protected:
    DocumentOutput() {
        engine.SetUpScriptEngine(program.Path(), language{});
        QObject::connect(&document, &Document::Failed,
                         [this](const std::string& message) { failures.push_back(message); });
        QObject::connect(&document, &Document::StatusChanged,
                         [this](const QString& text) { statuses.push_back(text); });
        QObject::connect(&document, &Document::OutputStarted, [this] { ++outputsStarted; });
        QObject::connect(&document, &Document::OutputEnded, [this] { ++outputsEnded; });
        QObject::connect(&document, &Document::ConversionStarted, [this] { ++conversions; });
        document.SetDocumentName("Untitled");
        document.SetOutputProgress(&progress);
        trace = traces.Write("Trace.2005.trc", kFrameLine + "\r\n\r\n");
        document.OpenAndConvert(trace);
        Wait();
        conversions = 0;
        statuses.clear();
    }
    void Wait() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !document.Busy(); }, 60000));
    }
    // The job stops at the first report for which at holds, until CancelThere has cancelled it.
    void CancelAtReport(std::function<bool(std::int64_t done, std::int64_t total)> at) {
        reached = false;
        cancelled = false;
        progress.onReport = [this, at](std::int64_t done, std::int64_t total) {
            if (reached || !at(done, total)) return;
            reached = true;
            const auto deadline = Clock::now() + std::chrono::seconds(30);
            while (!cancelled && Clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
    }
    // Cancel on this thread once the job waits there, and its end.
    void CancelThere() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return reached.load(); }, 60000));
        document.CancelConversion();
        cancelled = true;
        Wait();
        progress.onReport = nullptr;
    }

    TempDir program;
    TempDir traces;
    std::string trace;
    RecordingNotifier notifier;
    ScriptEngine engine{notifier};
    FakeConversionHost host;
    ProgressLog progress;
    std::atomic<bool> reached{false};
    std::atomic<bool> cancelled{false};
    FakeDocumentView view;
    FakePrompts prompts;
    Document document{engine, host, view, prompts, nullptr};
    std::vector<std::string> failures;
    std::vector<QString> statuses;
    int outputsStarted = 0;
    int outputsEnded = 0;
    int conversions = 0;
};

// The worker waits for a timer of the GUI thread: a save on the GUI thread would never end.
// Meanwhile the view takes no edits; the bar goes over the text and back; the status says it.
TEST_F(DocumentOutput, SaveRunsOnTheWorkerWhileTheEventLoopTurns) {
    std::atomic<bool> timerFired{false};
    bool waitedInVain = false;
    view.writeRtf = [&](const std::function<void(std::string_view)>& write,
                        const TextProgress& progress) {
        write("{\\rtf1 ");
        progress(1, 2);
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!timerFired && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        waitedInVain = !timerFired;
        write("saved}");
        progress(2, 2);
    };
    QTimer::singleShot(1, [&] { timerFired = true; });
    EXPECT_TRUE(document.FileSave());
    EXPECT_TRUE(document.Busy());
    EXPECT_FALSE(document.Converting());
    EXPECT_TRUE(view.readOnly);
    EXPECT_EQ(outputsStarted, 1);
    EXPECT_EQ(statuses, std::vector<QString>{"Saving 'Trace.sup'..."});
    Wait();
    EXPECT_FALSE(waitedInVain);
    EXPECT_EQ(ReadFileBytes(traces.File("Trace.sup")), "{\\rtf1 saved}");
    EXPECT_FALSE(view.readOnly);
    EXPECT_FALSE(view.modified);
    EXPECT_EQ(outputsEnded, 1);
    EXPECT_EQ(conversions, 0);  // the frame list and the caption are a conversion's
    EXPECT_EQ(statuses.back(), "Saved 'Trace.sup' (13 bytes)");
    EXPECT_EQ(progress.log,
              (std::vector<std::string>{"0 of 1000", "500 of 1000", "1000 of 1000", "0 of 1000"}));
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(Names(traces.Path()),
              (std::vector<std::string>{"Trace.2005.trc", "Trace.sup", "temp.dat"}));
}

// A cancel after the second megabyte, for the trace's .sup and for a Save As name: the third
// question stops the save, the earlier file stays byte for byte, no work file is left, the
// document is as it was.
TEST_F(DocumentOutput, ACancelledSaveLeavesTheEarlierFileAndNoWorkFile) {
    struct Case {
        const char* name;
        bool saveAs;
    };
    const std::string earlier = "{\\rtf1 the earlier save}";
    for (const Case c : {Case{"TraceSaveFile", false}, Case{"SaveAsName", true}}) {
        SCOPED_TRACE(c.name);
        const std::string target = traces.Write(c.saveAs ? "chosen.rtf" : "Trace.sup", earlier);
        const std::vector<std::string> before = Names(traces.Path());
        view.modified = true;
        CancelAtReport([](std::int64_t done, std::int64_t) { return done == 200; });
        int questions = 0;
        view.writeRtf = [&](const std::function<void(std::string_view)>& write,
                            const TextProgress& progress) {
            for (std::uint64_t i = 1; i <= 10; ++i) {
                write(std::string(1000, 'x'));
                ++questions;
                progress(i, 10);  // throws at the third
            }
        };
        bool ran = false;
        statuses.clear();
        if (c.saveAs) {
            prompts.saveAnswers = {QString::fromStdString(target)};
            EXPECT_TRUE(document.FileSaveAs([&] { ran = true; }));
        } else {
            EXPECT_TRUE(document.FileSave([&] { ran = true; }));
        }
        CancelThere();
        EXPECT_EQ(questions, 3);
        EXPECT_EQ(ReadFileBytes(target), earlier);
        EXPECT_EQ(Names(traces.Path()), before);
        EXPECT_EQ(statuses.back(), "Save cancelled");
        EXPECT_FALSE(ran);  // what the save prompt held back is abandoned
        EXPECT_TRUE(view.modified);
        EXPECT_FALSE(view.readOnly);
        EXPECT_EQ(document.DocumentName(), traces.File("Trace.sup"));
        EXPECT_EQ(document.SavePath(), traces.File("Trace.sup"));
        EXPECT_TRUE(failures.empty());
    }
}

// Yes in the save prompt: the open waits for the save on the worker and follows it; a save
// that fails ends the open there.
TEST_F(DocumentOutput, TheOpenThatTheSavePromptHeldBackFollowsASuccessfulSave) {
    const std::string other = traces.Write("Other.trc", kFrameLine + "\r\n\r\n");
    view.modified = true;
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::Yes};
    document.OpenChosenFile(other);
    EXPECT_EQ(conversions, 0);  // not before the save has ended
    EXPECT_EQ(document.TracePath(), trace);
    Wait();
    EXPECT_EQ(ReadFileBytes(traces.File("Trace.sup")), FakeDocumentView::kRtf);
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(document.TracePath(), other);

    fs::remove(traces.File("Other.sup"));
    fs::create_directory(traces.File("Other.sup"));  // the save cannot replace a folder
    view.modified = true;
    prompts.saveQuestionAnswers = {Prompts::SaveAnswer::Yes};
    document.OpenChosenFile(trace);
    Wait();
    EXPECT_EQ(failures,
              std::vector<std::string>{"Cannot replace file '" + traces.File("Other.sup") +
                                       "': it is a folder; move or rename it first"});
    EXPECT_EQ(conversions, 1);
    EXPECT_EQ(document.TracePath(), other);
    EXPECT_TRUE(view.modified);
}

// A PDF printer writing a file that holds an earlier printout.
struct PdfPrinter {
    explicit PdfPrinter(const std::string& path) : printer(std::make_shared<QPrinter>()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(path));
        printer->setResolution(72);
        printer->setPageSize(QPageSize(QSizeF(210, 60), QPageSize::Millimeter));
        printer->setFullPage(true);
    }
    std::shared_ptr<QPrinter> printer;
};

// Printed on the worker into a work file that replaces the earlier printout at the end; the
// job named by the trace's path, every page headed by its name; the bar page by page.
TEST_F(DocumentOutput, PrintRunsOnTheWorkerAndReplacesAPrintedFileOnlyWhenComplete) {
    for (int i = 1; i <= 40; ++i) view.printedLines.append("line " + QString::number(i));
    const std::string pdf = traces.Write("out.pdf", "an earlier printout");
    PdfPrinter out(pdf);
    document.FilePrint(out.printer);
    EXPECT_TRUE(document.Busy());
    EXPECT_TRUE(view.readOnly);
    EXPECT_NE(out.printer->outputFileName(), QString::fromStdString(pdf));  // the work file
    EXPECT_EQ(statuses, std::vector<QString>{"Printing 'Trace.2005.trc'..."});
    Wait();
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(out.printer->outputFileName(), QString::fromStdString(pdf));
    EXPECT_EQ(out.printer->docName(), QString::fromStdString(trace));
    const QString text = PdfText(pdf);
    const int pages = static_cast<int>(text.count(u'\f'));
    ASSERT_GT(pages, 1);
    EXPECT_TRUE(text.contains(QString("Trace.2005.trc"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString("page %1 of %1").arg(pages)));
    EXPECT_TRUE(text.contains("line 40"));
    EXPECT_EQ(statuses.back(), QString("Printed %1 pages").arg(pages));
    EXPECT_EQ(progress.log.front(), "0 of 1000");
    const std::string lastPage = std::to_string(pages - 1) + " of " + std::to_string(pages);
    EXPECT_NE(std::find(progress.log.begin(), progress.log.end(), lastPage), progress.log.end());
    EXPECT_FALSE(view.readOnly);
    EXPECT_EQ(Names(traces.Path()),
              (std::vector<std::string>{"Trace.2005.trc", "out.pdf", "temp.dat"}));
}

TEST_F(DocumentOutput, ACancelledPrintLeavesTheEarlierPrintoutAndNoWorkFile) {
    for (int i = 1; i <= 400; ++i) view.printedLines.append("line " + QString::number(i));
    const std::string pdf = traces.Write("out.pdf", "an earlier printout");
    PdfPrinter out(pdf);
    int pagesStarted = 0;
    // The second page begun: the third is not.
    CancelAtReport([&](std::int64_t done, std::int64_t total) {
        if (total != 1000) pagesStarted = static_cast<int>(done) + 1;
        return total != 1000 && done == 1;
    });
    document.FilePrint(out.printer);
    CancelThere();
    EXPECT_EQ(pagesStarted, 2);
    EXPECT_EQ(ReadFileBytes(pdf), "an earlier printout");
    EXPECT_EQ(Names(traces.Path()),
              (std::vector<std::string>{"Trace.2005.trc", "out.pdf", "temp.dat"}));
    EXPECT_EQ(out.printer->outputFileName(), QString::fromStdString(pdf));
    EXPECT_EQ(statuses.back(), "Printing cancelled");
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(view.readOnly);
}

// The preview paints through the prompt on this thread, headed as the printout; Print in it
// prints the same on the worker.
TEST_F(DocumentOutput, PrintPreviewPaintsThroughThePromptAndItsPrintPrintsOnTheWorker) {
    for (int i = 1; i <= 40; ++i) view.printedLines.append("line " + QString::number(i));
    const std::string previewPdf = traces.File("preview.pdf");
    const std::string printedPdf = traces.File("printed.pdf");
    PdfPrinter shown(previewPdf);
    PdfPrinter out(printedPdf);
    bool print = false;
    prompts.previewAnswer = [&](QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
        EXPECT_EQ(&printer, out.printer.get());
        paint(*shown.printer);  // as the dialog's preview engine takes the pages
        return print;
    };
    document.PrintPreview(out.printer);
    EXPECT_EQ(prompts.printPreviews, 1);
    EXPECT_FALSE(document.Busy());
    EXPECT_FALSE(fs::exists(printedPdf));
    const QString previewText = PdfText(previewPdf);
    EXPECT_TRUE(previewText.contains("Trace.2005.trc"));
    EXPECT_TRUE(previewText.contains("line 40"));

    print = true;
    document.PrintPreview(out.printer);
    EXPECT_TRUE(document.Busy());
    Wait();
    EXPECT_EQ(PdfText(printedPdf), previewText);
    EXPECT_TRUE(failures.empty());
}

// Sizes in decimal units with one decimal, as the locale writes numbers.
TEST(OutputTexts, SizesAndCounts) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 bytes"},       {999, "999 bytes"},      {1000, "1.0 kB"},       {1049, "1.0 kB"},
        {999949, "999.9 kB"}, {812400000, "812.4 MB"}, {1500000000, "1.5 GB"},
    };
    for (const Case& c : cases) EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(SavedMessage("/t/x.sup", 812400000), "Saved 'x.sup' (812.4 MB)");
    EXPECT_EQ(ExportedMessage("/t/x.pcapng", 1200), "Exported 'x.pcapng' (1.2 kB)");
    EXPECT_EQ(PrintedMessage(1), "Printed 1 page");
    EXPECT_EQ(PrintedMessage(123), "Printed 123 pages");
    const OutputResult sent{.pagesStarted = 3, .pageCount = 12};
    EXPECT_EQ(PrintCancelledMessage(false, sent), "Printing cancelled");
    EXPECT_EQ(PrintCancelledMessage(true, sent),
              "Printing cancelled; the printer got 3 of 12 pages");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SizeText(812400000), "812,4 MB");
    QLocale::setDefault(before);
}

}  // namespace
}  // namespace linkscribe::test
