// Traces in folders that cannot be written: the decode is kept in the user's cache folder.
#include <gtest/gtest.h>

#include <QStatusBar>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/document.h"
#include "app/window_fixture.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "script/script_engine.h"
#include "support/fake_conversion_host.h"
#include "support/fake_document_view.h"
#include "support/fake_prompts.h"
#include "support/read_only_folder.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

namespace fs = std::filesystem;

// No line end behind the last line: a conversion that wrote one there would show.
const std::string kTrace = "l2 #  1  2   R  :  02 01 7f\r\n\r\nl2 #  1  2   R  :  02 01 7f";

// Masks the status down to the nine rwx bits, so sticky or set-id bits do not disturb a comparison
// with 0700. A missing path does not throw here: its permissions are perms::unknown, which masks
// to 0777, so a check for 0700 fails as it should.
unsigned ModeOf(const std::string& path) {
    return static_cast<unsigned>(fs::status(path).permissions()) & 0777;
}

// Drops the bytes of FolderContent and keeps the entry names. On the cache root the entries are
// the documents' own folders, so the size of the result counts the decodes kept there.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : FolderContent(folder)) names.push_back(name);
    return names;
}

// The user's folders of the test (cache, home with its Documents) and a read-only folder
// holding a trace and a temp.dat of an earlier decode.
class ReadOnlyTraceFolder : public testing::Test {
  protected:
    void SetUp() override {
        // Where permission bits do not bind, the folder stays writable and nothing would go to the
        // cache. GTEST_SKIP returns from this function alone: a derived SetUp goes on unless it
        // asks IsSkipped().
        if (WritesIgnorePermissions()) {
            GTEST_SKIP() << "permission bits do not bind this user";
        }
        // Points the cache and the home into the temporary folder, so the test does not touch the
        // real ones. The last argument, 1, replaces a value already set.
        setenv("XDG_CACHE_HOME", user.File("cache").c_str(), 1);
        setenv("HOME", user.Path().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");  // Documents is $HOME/Documents
        fs::create_directories(user.File("Documents"));
        trace = archive.Write("cd/Trace.2005.trc", kTrace);
        archive.Write("cd/temp.dat", "an earlier decode\r\n");
        // Both files must be written before this, since the folder takes no new ones afterwards.
        readOnly = std::make_unique<ReadOnlyFolder>(archive.File("cd"));
        before = FolderContent(archive.File("cd"));
    }
    // Names and bytes must be as they were, so an output left beside the trace, or a changed
    // temp.dat, fails whichever test ran. readOnly is null when SetUp skipped, and then there is
    // no snapshot to compare. A derived fixture's document still exists at this point, because
    // members are destroyed after TearDown.
    void TearDown() override {
        if (readOnly) {
            EXPECT_EQ(FolderContent(archive.File("cd")), before);
        }
    }
    std::string CacheRoot() const { return user.File("cache/linkscribe"); }

    TempDir user;
    TempDir archive;
    std::string trace;
    // Declared after archive and so destroyed before it, while the folder it refers to still
    // exists.
    std::unique_ptr<ReadOnlyFolder> readOnly;
    std::map<std::string, std::string> before;
};

// Drives a Document without a window. The fakes record what it shows and asks, and its two signals
// are gathered in failures and notices, so a test can compare the whole list and thereby catch a
// message too many.
class ReadOnlyDocument : public ReadOnlyTraceFolder {
  protected:
    void SetUp() override {
        ReadOnlyTraceFolder::SetUp();
        engine.SetUpScriptEngine(program.Path(), language{});
        QObject::connect(&document, &Document::Failed,
                         [this](const std::string& message) { failures.push_back(message); });
        QObject::connect(&document, &Document::DecodeKeptInCache,
                         [this](const std::string& message) { notices.push_back(message); });
        document.SetDocumentName("Untitled");
    }
    // The conversion goes on after OpenAndConvert returns, so the event loop runs here until it
    // ends, for at most 60000 ms. A timeout is recorded as a failure but does not stop the test.
    // An exception from OpenAndConvert passes through to the caller.
    void Convert(Document& which, const std::string& path) {
        which.OpenAndConvert(path);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !which.Converting(); }, 60000));
    }

    TempDir program;
    RecordingNotifier notifier;
    ScriptEngine engine{notifier};
    FakeConversionHost host;
    FakeDocumentView view;
    FakePrompts prompts;
    // Built from references to the members above, so it has to stay below them: members are
    // constructed in the order of declaration and destroyed in reverse.
    Document document{engine, host, view, prompts, nullptr};
    std::vector<std::string> failures;
    std::vector<std::string> notices;
};

TEST_F(ReadOnlyDocument, TheDecodeIsShownFromTheCacheAndRemovedAtClose) {
    Convert(document, trace);
    EXPECT_EQ(failures, std::vector<std::string>{});
    const std::string display = document.DisplayPath();
    const std::string own = FolderPart(display);
    EXPECT_EQ(FileNamePart(display), "temp.dat");
    // own ends in a slash, which has to go before FolderPart can give the parent:
    // ".../linkscribe/x/" becomes ".../linkscribe/x", whose folder part is ".../linkscribe/".
    EXPECT_EQ(FolderPart(own.substr(0, own.size() - 1)), CacheRoot() + "/");
    EXPECT_EQ(Names(own), std::vector<std::string>{"temp.dat"});  // no output left beside it
    EXPECT_EQ(ModeOf(CacheRoot()), 0700u);
    EXPECT_EQ(ModeOf(own), 0700u);
    EXPECT_EQ(view.shown, ReadFileBytes(display));
    // The mark of the second frame shows that the last line was decoded although no line end
    // follows it.
    EXPECT_NE(view.shown.find("_____[ 2 ]"), std::string::npos);
    EXPECT_EQ(notices, std::vector<std::string>{"The folder of 'Trace.2005.trc' is not writable: "
                                                "the decode is kept in '" +
                                                own.substr(0, own.size() - 1) + "'"});
    // The title names the trace's ".sup" as ever.
    EXPECT_EQ(document.SavePath(), archive.File("cd/Trace.sup"));
    EXPECT_EQ(document.DocumentName(), archive.File("cd/Trace.sup"));

    // Save asks where, with the trace's name in Documents; the chosen name is kept after.
    const std::string chosen = user.Write("elsewhere/Trace.sup", "");
    prompts.saveAnswers = {QString::fromStdString(chosen)};
    EXPECT_TRUE(document.FileSave());
    // The file is written by a job that may still run when FileSave returns true, so its bytes can
    // be read after this wait.
    WaitForJob(document);
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(prompts.saveRequests[0].folder.toStdString(), user.File("Documents"));
    // Both endings of "Trace.2005.trc" are gone from the proposed name, not just ".trc".
    EXPECT_EQ(prompts.saveRequests[0].proposedName, "Trace.sup");
    EXPECT_EQ(ReadFileBytes(chosen), FakeDocumentView::kRtf);
    // With the file removed, finding it again below proves that the second save wrote it, and the
    // unchanged count of requests proves that no dialog was shown.
    fs::remove(chosen);
    EXPECT_TRUE(document.FileSave());
    WaitForJob(document);
    EXPECT_EQ(ReadFileBytes(chosen), FakeDocumentView::kRtf);
    EXPECT_EQ(prompts.saveRequests.size(), 1u);

    // Converted again: temp.dat replaced in the same folder; Save proposes the last folder.
    Convert(document, trace);
    EXPECT_EQ(document.DisplayPath(), display);
    EXPECT_EQ(Names(own), std::vector<std::string>{"temp.dat"});
    // The one prepared answer was used up by the first save, so the fake dialog has none to give.
    // That a dialog comes at all shows that the new conversion dropped the chosen name.
    EXPECT_FALSE(document.FileSave());  // the dialog cancelled
    ASSERT_EQ(prompts.saveRequests.size(), 2u);
    EXPECT_EQ(prompts.saveRequests[1].folder.toStdString(), user.File("elsewhere"));
    EXPECT_EQ(prompts.saveRequests[1].proposedName, "Trace.sup");
    // A cancelled save must leave the text marked as modified, or it could be lost without a
    // question.
    EXPECT_TRUE(view.modified);

    document.DeleteDisplayFile();
    // The document's folder goes along with its temp.dat, while the cache root stays, now empty.
    EXPECT_FALSE(fs::exists(own));
    EXPECT_EQ(Names(CacheRoot()), std::vector<std::string>{});
}

TEST_F(ReadOnlyDocument, AConversionBesideItsTraceRemovesTheDecodeFromTheCache) {
    Convert(document, trace);
    const std::string own = FolderPart(document.DisplayPath());
    TempDir writable;
    const std::string other = writable.Write("other.trc", kTrace);
    Convert(document, other);
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_EQ(document.DisplayPath(), writable.File("temp.dat"));
    EXPECT_EQ(Names(CacheRoot()), std::vector<std::string>{});
    // Save writes the ".sup" beside a writable trace again, without asking.
    document.FileSave();
    WaitForJob(document);
    EXPECT_EQ(ReadFileBytes(writable.File("other.sup")), FakeDocumentView::kRtf);
    EXPECT_TRUE(prompts.saveRequests.empty());
}

// Each document has a folder of its own in the cache: one closing leaves the other's decode.
TEST_F(ReadOnlyDocument, TwoDocumentsAtOnceKeepTheirOwnDecodes) {
    // The second document gets a view and a host of its own but shares the engine and the prompts.
    // The conversions run one after the other; what overlaps is the life of the two decodes.
    FakeDocumentView otherView;
    FakeConversionHost otherHost;
    Document second{engine, otherHost, otherView, prompts, nullptr};
    Convert(document, trace);
    Convert(second, trace);
    EXPECT_NE(FolderPart(document.DisplayPath()), FolderPart(second.DisplayPath()));
    EXPECT_EQ(Names(CacheRoot()).size(), 2u);
    second.DeleteDisplayFile();
    EXPECT_EQ(ReadFileBytes(document.DisplayPath()), view.shown);
    EXPECT_EQ(Names(CacheRoot()).size(), 1u);
}

TEST_F(ReadOnlyDocument, ACacheFolderThatCannotBeMadeIsNamedInTheError) {
    struct Case {
        const char* name;
        const char* xdgCacheHome;  // null: unset, and HOME unset as well
        std::string message;
    };
    // A plain file where the cache folder should be: no folder can be made below it, whatever the
    // permissions. The string must outlive cases, which keeps its c_str().
    const std::string aFile = user.Write("a-file", "");
    const Case cases[] = {
        {"under a file", aFile.c_str(),
         "Cannot create folder '" + aFile + "/linkscribe': the file '" + aFile + "' is in the way"},
        {"none named", nullptr,
         "Cannot create file '" + archive.File("cd/Trace.##s") + "': Permission denied"},
    };
    for (const Case& c : cases) {
        if (c.xdgCacheHome) {
            setenv("XDG_CACHE_HOME", c.xdgCacheHome, 1);
        } else {
            // HOME has to go too, since a cache folder can be derived from it. With neither
            // variable there is no place to turn to, and the error names the file that could not
            // be created beside the trace. HOME stays unset for the rest of the loop, so a case
            // that needs it belongs before this one.
            unsetenv("XDG_CACHE_HOME");
            unsetenv("HOME");
        }
        try {
            // Called directly and not through Convert: the error is thrown by the call itself,
            // before there is a conversion to wait for.
            document.OpenAndConvert(trace);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const IoError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
        }
        // The failed open must leave the document idle and without a trace. The next case uses the
        // same document.
        EXPECT_FALSE(document.Converting()) << c.name;
        EXPECT_EQ(document.TracePath(), "") << c.name;
    }
}

// The real window: the status bar says where the decode is, and closing removes it.
class ReadOnlyWindow : public ReadOnlyTraceFolder {
  protected:
    void SetUp() override {
        ReadOnlyTraceFolder::SetUp();
        // The skip in the base SetUp ended that function, not this one.
        if (IsSkipped()) return;
        QGuiApplication::setApplicationDisplayName(QStringLiteral("LinkScribe"));
        program.Write("ScriptFiles/StartScript.txt", "");
    }
    FakePrompts prompts;
    TempDir program;
};

TEST_F(ReadOnlyWindow, TheStatusBarSaysWhereTheDecodeIsKept) {
    // The "path:" argument names the program folder; the second is the trace, which the window
    // converts at its start.
    auto form = std::make_unique<MainWindow>(
        prompts, std::vector<std::string>{"path:" + program.Path(), trace});
    WaitForConversion(*form);
    const std::string display = form->CurrentDocument().DisplayPath();
    const std::string own = FolderPart(display);
    ASSERT_TRUE(fs::exists(display));
    EXPECT_NE(ViewBytes(*form).find("_____[ 2 ]"), std::string::npos);
    EXPECT_EQ(form->findChild<QStatusBar*>("StatusBar")->currentMessage().toStdString(),
              "The folder of 'Trace.2005.trc' is not writable: the decode is kept in '" +
                  own.substr(0, own.size() - 1) + "'");
    // Keeping the decode elsewhere is a notice in the status bar, not an error dialog.
    EXPECT_EQ(prompts.errors, std::vector<QString>{});
    // form still exists at the check below, so it is the closing, not the destructor, that removes
    // the folder.
    form->close();
    EXPECT_FALSE(fs::exists(own));
}

}  // namespace
}  // namespace linkscribe::test
