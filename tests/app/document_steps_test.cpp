// The document's steps without a window: a fake view, the fake prompts, a fake host.
#include "app/document.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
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

class DocumentSteps : public testing::Test {
  protected:
    DocumentSteps() {
        engine.SetUpScriptEngine(program.Path(), language{});
        QObject::connect(&document, &Document::NameChanged,
                         [this](const std::string& name) { names.push_back(name); });
        QObject::connect(&document, &Document::ConversionEnded, [this] { ++conversionsEnded; });
        document.SetDocumentName("Untitled");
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
    document.OpenAndConvert(trace);
    EXPECT_EQ(document.TracePath(), trace);
    EXPECT_EQ(document.DisplayPath(), traces.File("temp.dat"));
    EXPECT_EQ(document.SavePath(), traces.File("Trace.sup"));
    EXPECT_EQ(document.DocumentName(), traces.File("Trace.sup"));
    EXPECT_EQ(names, (std::vector<std::string>{"Untitled", traces.File("Trace.sup")}));
    EXPECT_EQ(view.shown, ReadFileBytes(traces.File("temp.dat")));
    EXPECT_NE(view.shown.find("_____[ 1 ]"), std::string::npos);
    EXPECT_TRUE(view.modified);
    EXPECT_FALSE(fs::exists(traces.File("Trace.##s")));
    EXPECT_EQ(conversionsEnded, 1);
    EXPECT_EQ(host.captions, std::vector<std::string>{"1"});
    EXPECT_TRUE(prompts.NothingAsked());

    // Save writes the save path and clears the flag; Start converts the same trace again.
    document.FileSave();
    EXPECT_EQ(view.saves, std::vector<std::string>{traces.File("Trace.sup")});
    EXPECT_FALSE(view.modified);
    document.ConvertAgain();
    EXPECT_EQ(conversionsEnded, 2);
    EXPECT_TRUE(view.modified);

    document.DeleteDisplayFile();
    EXPECT_FALSE(fs::exists(traces.File("temp.dat")));
}

TEST_F(DocumentSteps, UnwritableTraceFolder) {
    const std::string trace = traces.Write("t.trc", kFrameLine + "\r\n");
    fs::permissions(traces.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::FILE* probe = std::fopen(traces.File("probe").c_str(), "wb");
    if (probe != nullptr) {
        std::fclose(probe);
        GTEST_SKIP() << "permissions are not enforced for this user";
    }
    ExpectRefused(trace, "Cannot create file '" + traces.File("t.##s") + "': Permission denied");
}

// The output is written under a fresh name, so a trace named like an output file, or one
// whose output name is a link to it, converts and stays as it was.
TEST_F(DocumentSteps, TraceNamedLikeAnOutputFileConverts) {
    const std::string own = traces.Write("x.##s", kFrameLine + "\r\n");
    document.OpenAndConvert(own);
    EXPECT_EQ(document.TracePath(), own);
    EXPECT_NE(view.shown.find("_____[ 1 ]"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(own), kFrameLine + "\r\n");
    const std::string trace = traces.Write("t.trc", kFrameLine + "\r\n");
    fs::create_symlink(trace, traces.File("t.##s"));
    document.OpenAndConvert(trace);
    EXPECT_EQ(document.TracePath(), trace);
    EXPECT_EQ(ReadFileBytes(trace), kFrameLine + "\r\n");
    EXPECT_TRUE(fs::is_symlink(traces.File("t.##s")));
    EXPECT_EQ(conversionsEnded, 2);
}

}  // namespace
}  // namespace linkscribe::test
