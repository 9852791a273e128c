// The document's steps without a window: a fake view, the fake prompts, a fake host.
#include "app/document.h"

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/io_error.h"
#include "script/script_engine.h"
#include "support/fake_conversion_host.h"
#include "support/fake_document_view.h"
#include "support/fake_prompts.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

namespace fs = std::filesystem;

const std::string kFrameLine = "l2 #  1  2   R  :  02 01 7f";

// The conversions' outputs (fresh names ending in ".##s") left in a folder.
int OutputsIn(const std::string& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().ends_with(".##s")) ++count;
    }
    return count;
}

class DocumentSteps : public testing::Test {
  protected:
    DocumentSteps() {
        engine.SetUpScriptEngine(program.Path(), language{});
        QObject::connect(&document, &Document::NameChanged,
                         [this](const std::string& name) { names.push_back(name); });
        QObject::connect(&document, &Document::ConversionEnded, [this] { ++conversionsEnded; });
        QObject::connect(&document, &Document::Failed,
                         [this](const std::string& message) { failures.push_back(message); });
        document.SetDocumentName("Untitled");
    }
    void Convert(const std::string& trace) {
        document.OpenAndConvert(trace);
        EXPECT_TRUE(document.Converting());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !document.Converting(); }, 60000));
    }
    // Converts and expects IoError with exactly message.
    void ExpectRefused(const std::string& trace, const std::string& message) {
        try {
            document.OpenAndConvert(trace);
            ADD_FAILURE() << trace << ": no error";
        } catch (const IoError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
        EXPECT_EQ(document.TracePath(), "");
        EXPECT_FALSE(document.Converting());
    }

    TempDir program;
    TempDir traces;
    RecordingNotifier notifier;
    ScriptEngine engine{notifier};
    FakeConversionHost host;
    FakeDocumentView view;
    FakePrompts prompts;
    Document document{engine, host, view, prompts, nullptr};
    std::vector<std::string> names;
    std::vector<std::string> failures;
    int conversionsEnded = 0;
};

TEST(DocumentOutputPath, FolderBaseNameAndTheOutputExtension) {
    struct Case {
        std::string trace;
        std::string output;
    };
    const Case cases[] = {
        {"/t/call1.trc", "/t/call1.##s"},
        {"/t/a.b.trc", "/t/a.##s"},
        {"/t/.trc", "/t/.##s"},
        {"/t/trace1", "/t/trace1.##s"},
        {"/t/" + std::string(35, 'n') + ".trc", "/t/" + std::string(29, 'n') + ".##s"},
        {"/t/" + std::string(35, 'n'), "/t/" + std::string(29, 'n') + ".##s"},
        {"Trace.2005.trc", "Trace.##s"},
        {"/t.d/x", "/t.d/x.##s"},
    };
    for (const Case& c : cases) EXPECT_EQ(Document::OutputPathFor(c.trace), c.output) << c.trace;
}

TEST_F(DocumentSteps, OpenAndConvertShowsTheDecodeFromTempDat) {
    const std::string trace = traces.Write("Trace.2005.trc", kFrameLine + "\r\n\r\n");
    Convert(trace);
    EXPECT_EQ(document.TracePath(), trace);
    EXPECT_EQ(document.DisplayPath(), traces.File("temp.dat"));
    EXPECT_EQ(document.SavePath(), traces.File("Trace.sup"));
    EXPECT_EQ(document.DocumentName(), traces.File("Trace.sup"));
    EXPECT_EQ(names, (std::vector<std::string>{"Untitled", traces.File("Trace.sup")}));
    EXPECT_EQ(view.shown, ReadFileBytes(traces.File("temp.dat")));
    EXPECT_NE(view.shown.find("_____[ 1 ]"), std::string::npos);
    // The line starts came with the decode, counted as it was written.
    EXPECT_EQ(view.indexedBytes, view.shown.size());
    EXPECT_EQ(
        view.lineCount,
        static_cast<std::uint64_t>(std::count(view.shown.begin(), view.shown.end(), '\n')) + 1);
    EXPECT_TRUE(view.modified);
    EXPECT_FALSE(fs::exists(traces.File("Trace.##s")));
    EXPECT_EQ(conversionsEnded, 1);
    EXPECT_EQ(host.captions, std::vector<std::string>{"1"});
    EXPECT_TRUE(prompts.NothingAsked());

    // Save writes the save path and clears the flag; Start converts the same trace again.
    document.FileSave();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !document.Busy(); }, 60000));
    EXPECT_EQ(ReadFileBytes(traces.File("Trace.sup")), FakeDocumentView::kRtf);
    EXPECT_FALSE(view.modified);
    document.ConvertAgain();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !document.Converting(); }, 60000));
    EXPECT_EQ(conversionsEnded, 2);
    EXPECT_TRUE(view.modified);

    document.DeleteDisplayFile();
    EXPECT_FALSE(fs::exists(traces.File("temp.dat")));
}

// What fails on the worker comes back as one message; the output goes, the document stays.
TEST_F(DocumentSteps, AFailureAfterTheStartIsReportedAndItsOutputDeleted) {
    const std::string gone = traces.File("gone.trc");
    Convert(gone);
    EXPECT_EQ(failures, std::vector<std::string>{"Cannot open file '" + gone +
                                                 "': No such file or directory"});
    EXPECT_EQ(conversionsEnded, 1);
    EXPECT_EQ(OutputsIn(traces.Path()), 0);
    EXPECT_EQ(document.TracePath(), "");
    EXPECT_EQ(document.DocumentName(), "Untitled");
}

// A cancel, also one that comes after the worker's last frame, leaves everything as it was.
TEST_F(DocumentSteps, CancelDeletesTheOutputAndKeepsTheEarlierDocument) {
    const std::string first = traces.Write("first.trc", kFrameLine + "\r\n\r\n");
    Convert(first);
    const std::string shown = view.shown;
    view.modified = false;
    TempDir other;
    const std::string second = other.Write("second.trc", kFrameLine + "\r\n\r\n");
    for (bool waitForTheWorker : {false, true}) {
        names.clear();
        document.OpenChosenFile(second);  // names the document by the trace meanwhile
        // Without the event loop: the worker is done, its end not yet taken.
        if (waitForTheWorker) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        document.CancelAndWait();
        EXPECT_FALSE(document.Converting());
        EXPECT_EQ(OutputsIn(other.Path()), 0);
        EXPECT_FALSE(fs::exists(other.File("temp.dat")));
        EXPECT_EQ(document.TracePath(), first);
        EXPECT_EQ(document.DocumentName(), traces.File("first.sup"));
        EXPECT_EQ(names, std::vector<std::string>{traces.File("first.sup")});  // the title back
        EXPECT_EQ(view.shown, shown);
        EXPECT_FALSE(view.modified);
        EXPECT_TRUE(failures.empty());
    }
    QTest::qWait(50);  // the worker's own end, which comes after, changes nothing
    EXPECT_EQ(conversionsEnded, 3);
}

// The output is written under a fresh name, so a trace named like an output file, or one
// whose output name is a link to it, converts and stays as it was.
TEST_F(DocumentSteps, TraceNamedLikeAnOutputFileConverts) {
    const std::string own = traces.Write("x.##s", kFrameLine + "\r\n");
    Convert(own);
    EXPECT_EQ(document.TracePath(), own);
    EXPECT_NE(view.shown.find("_____[ 1 ]"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(own), kFrameLine + "\r\n");
#ifndef _WIN32  // no symbolic links there without special rights
    const std::string trace = traces.Write("t.trc", kFrameLine + "\r\n");
    fs::create_symlink(trace, traces.File("t.##s"));
    Convert(trace);
    EXPECT_EQ(document.TracePath(), trace);
    EXPECT_EQ(ReadFileBytes(trace), kFrameLine + "\r\n");
    EXPECT_TRUE(fs::is_symlink(traces.File("t.##s")));
    EXPECT_EQ(conversionsEnded, 2);
#endif
}

}  // namespace
}  // namespace linkscribe::test
