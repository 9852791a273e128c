// The desktop program's document in a hostile trace folder: links, FIFOs and folders planted
// where it writes (the output, temp.dat, the .sup), traces that are FIFOs, conversions that
// fail halfway, two documents converting in one folder at once; and the window's edge for
// memory running out and for a flood of engine messages. Each case checks the exact message,
// that nothing outside the trace's folder changed, and that nothing in it changed but
// temp.dat after a conversion that succeeded (so no transient output is left behind).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "app/decode_view.h"
#include "app/document.h"
#include "app/window_fixture.h"
#include "common/file_kind.h"
#include "common/io_error.h"
#include "robustness/robustness_support.h"
#include "script/script_engine.h"
#include "support/fake_conversion_host.h"
#include "support/fake_document_view.h"
#include "support/fake_prompts.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

namespace fs = std::filesystem;

const std::string kTrace = TevitelLine("02 01 00 00") + "\r\n";
const std::string kDecode = TevitelBlock(1, "02 01 00 00") + "decoded\r\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// A program folder, a trace folder with trace.trc, a folder outside it with victim.txt, and
// a document over a fake view.
class HostileFolder : public testing::Test {
  public:
    HostileFolder() {
        dir.Write("program/ScriptFiles/StartScript.txt", "#decoded\r\n");
        trace = dir.Write("traces/trace.trc", kTrace);
        dir.Write("outside/victim.txt", "the victim's own text\r\n");
        engine.SetUpScriptEngine(dir.File("program"), language{});
        document.SetDocumentName("Untitled");
        QObject::connect(&document, &Document::Failed,
                         [this](const std::string& message) { failures.push_back(message); });
    }
    // Converts on the document's worker and waits for the end; the message of what refused
    // the start or failed later, or "" when it converted.
    std::string Convert(Document& on, const std::string& path) {
        failures.clear();
        const std::string refused = ErrorOf([&] { on.OpenAndConvert(path); });
        if (!refused.empty()) return refused;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !on.Converting(); }, 60000));
        return failures.empty() ? "" : failures.front();
    }
    std::string Convert(const std::string& path) { return Convert(document, path); }
    // Saves on the document's worker and waits for the end, as Convert does.
    std::string Save() {
        failures.clear();
        const std::string refused = ErrorOf([&] { document.FileSave(); });
        if (!refused.empty()) return refused;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !document.Busy(); }, 60000));
        return failures.empty() ? "" : failures.front();
    }
    std::string Traces(const std::string& name) const { return dir.File("traces/" + name); }
    std::string Outside(const std::string& name) const { return dir.File("outside/" + name); }
    void Fifo(const std::string& path) const { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }
    // The step's IoError message, or "" when it succeeded.
    template <typename Step>
    static std::string ErrorOf(Step step) {
        try {
            step();
        } catch (const IoError& error) {
            return error.what();
        }
        return "";
    }

    TempDir dir;
    std::string trace;
    RecordingNotifier notifier;
    ScriptEngine engine{notifier};
    FakeConversionHost host;
    FakeDocumentView view;
    FakePrompts prompts;
    Document document{engine, host, view, prompts, nullptr};
    std::vector<std::string> failures;
};

struct PlantedCase {
    const char* name;
    std::function<void(HostileFolder&)> plant;
    const char* trace = "trace.trc";  // in the trace folder
    std::string error{};              // of the conversion; {dir} is the trace folder
    bool save = false;                // Save after the conversion
    std::string saveError{};
};

void PrintTo(const PlantedCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kRefusedLink = "': it is a symbolic link; move or rename it first";
const std::string kRefusedOther = "': it is not a regular file; move or rename it first";

const PlantedCase kPlantedCases[] = {
    // Where the output was once created by name: whatever stands there is left alone.
    {.name = "LinkAtTheOutputName",
     .plant =
         [](HostileFolder& t) {
             fs::create_symlink("../outside/victim.txt", t.Traces("trace.##s"));
         }},
    {.name = "DanglingLinkAtTheOutputName",
     .plant =
         [](HostileFolder& t) { fs::create_symlink("../outside/new.txt", t.Traces("trace.##s")); }},
    {.name = "FolderAtTheOutputName",
     .plant = [](HostileFolder& t) { fs::create_directory(t.Traces("trace.##s")); }},
    {.name = "FifoAtTheOutputName",
     .plant = [](HostileFolder& t) { t.Fifo(t.Traces("trace.##s")); }},
    // temp.dat is replaced only when it is a regular file; nothing else there is opened.
    {.name = "LinkAsTempDat",
     .plant =
         [](HostileFolder& t) {
             fs::create_symlink("../outside/victim.txt", t.Traces("temp.dat"));
         },
     .error = "Cannot replace file '{dir}/temp.dat" + kRefusedLink},
    {.name = "DanglingLinkAsTempDat",
     .plant =
         [](HostileFolder& t) { fs::create_symlink("../outside/new.txt", t.Traces("temp.dat")); },
     .error = "Cannot replace file '{dir}/temp.dat" + kRefusedLink},
    {.name = "FifoAsTempDat",
     .plant = [](HostileFolder& t) { t.Fifo(t.Traces("temp.dat")); },
     .error = "Cannot replace file '{dir}/temp.dat" + kRefusedOther},
    {.name = "FolderAsTempDat",
     .plant = [](HostileFolder& t) { fs::create_directory(t.Traces("temp.dat")); },
     .error = "Cannot replace file '{dir}/temp.dat': it is a folder; move or rename it first"},
    // A FIFO as the trace would block the window until someone writes to it.
    {.name = "FifoAsTrace",
     .plant = [](HostileFolder& t) { t.Fifo(t.Traces("pipe.trc")); },
     .trace = "pipe.trc",
     .error = "Cannot open file '{dir}/pipe.trc': not a regular file"},
    // A trace reached through a link is decoded beside the link.
    {.name = "TraceThroughALink",
     .plant =
         [](HostileFolder& t) {
             t.dir.Write("outside/real.trc", kTrace);
             fs::create_symlink("../outside/real.trc", t.Traces("linked.trc"));
         },
     .trace = "linked.trc"},
    // Save never writes through a .sup that is no regular file.
    {.name = "LinkAsSaveFile",
     .plant =
         [](HostileFolder& t) {
             fs::create_symlink("../outside/victim.txt", t.Traces("trace.sup"));
         },
     .save = true,
     .saveError = "Cannot replace file '{dir}/trace.sup" + kRefusedLink},
    {.name = "FifoAsSaveFile",
     .plant = [](HostileFolder& t) { t.Fifo(t.Traces("trace.sup")); },
     .save = true,
     .saveError = "Cannot replace file '{dir}/trace.sup" + kRefusedOther},
    {.name = "RegularSaveFile",
     .plant = [](HostileFolder& t) { t.dir.Write("traces/trace.sup", "an earlier save"); },
     .save = true},
};

class PlantedInTheFolder : public HostileFolder, public testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedInTheFolder, IsLeftAloneOrRefusedByName) {
    const PlantedCase& c = GetParam();
    c.plant(*this);
    const std::string folder = dir.File("traces");
    FolderSnapshot traces = TakeFolderSnapshot(folder);
    const FolderSnapshot outside = TakeFolderSnapshot(dir.File("outside"));

    const std::string error = Convert(Traces(c.trace));
    EXPECT_EQ(error, Replace(c.error, "{dir}", folder));
    const bool converted = error.empty();
    if (converted) {
        EXPECT_EQ(view.shown, kDecode);
        EXPECT_EQ(ReadFileBytes(Traces("temp.dat")), kDecode);
        EXPECT_EQ(fs::symlink_status(Traces("temp.dat")).type(), fs::file_type::regular);
        EXPECT_EQ(view.shownId, IdAt(Traces("temp.dat")));  // the view opens only this file
    } else {
        EXPECT_EQ(document.TracePath(), "");
    }
    bool saved = false;
    if (c.save) {
        const std::string saveError = Save();
        EXPECT_EQ(saveError, Replace(c.saveError, "{dir}", folder));
        saved = saveError.empty();
        if (saved) {
            EXPECT_EQ(ReadFileBytes(Traces("trace.sup")), FakeDocumentView::kRtf);
        }
    }

    EXPECT_EQ(TakeFolderSnapshot(dir.File("outside")), outside);
    FolderSnapshot after = TakeFolderSnapshot(folder);
    if (converted) {
        EXPECT_EQ(traces.count("temp.dat"), 0u);
        after.erase("temp.dat");
    }
    if (saved) {
        after.erase("trace.sup");
        traces.erase("trace.sup");
    }
    EXPECT_EQ(after, traces) << "the trace folder changed beyond temp.dat and the .sup";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedInTheFolder, testing::ValuesIn(kPlantedCases),
                         [](const testing::TestParamInfo<PlantedCase>& info) {
                             return std::string(info.param.name);
                         });

// The decode is no more readable than the trace, and no more than the umask allows.
TEST_F(HostileFolder, TempDatIsReadableAsTheTraceIs) {
    const mode_t umask = ::umask(022);
    ::umask(umask);
    for (const fs::perms trace_perms :
         {fs::perms::owner_read | fs::perms::owner_write,
          fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
              fs::perms::group_write | fs::perms::others_read}) {
        fs::permissions(trace, trace_perms);
        EXPECT_EQ(Convert(trace), "");
        EXPECT_EQ(static_cast<unsigned>(fs::status(Traces("temp.dat")).permissions()),
                  static_cast<unsigned>(trace_perms) & ~umask);
    }
}

// A conversion that fails halfway leaves nothing of its own: the trace could not be read on
// behind its first frame, or a file size limit (as good as a full disk) cut the output short.
TEST_F(HostileFolder, AFailedConversionLeavesNoOutput) {
    class FailingTraceHost : public FakeConversionHost {
      public:
        explicit FailingTraceHost(std::string trace) : trace_(std::move(trace)) {}
        void ReportProgress(const ConversionProgress& progress) override {
            FakeConversionHost::ReportProgress(progress);
            ThrowIoError("read file", trace_, EIO);  // a disk that fails under the reader
        }

      private:
        std::string trace_;
    };
    const FolderSnapshot outside = TakeFolderSnapshot(dir.File("outside"));
    const FolderSnapshot before = TakeFolderSnapshot(dir.File("traces"));
    FailingTraceHost failing(trace);
    Document failingDocument(engine, failing, view, prompts, nullptr);
    QObject::connect(&failingDocument, &Document::Failed,
                     [this](const std::string& message) { failures.push_back(message); });
    EXPECT_EQ(Convert(failingDocument, trace),
              "Cannot read file '" + trace + "': Input/output error");
    EXPECT_EQ(TakeFolderSnapshot(dir.File("traces")), before);

    std::string many;
    for (int i = 0; i < 2000; ++i) many += TevitelLine("02 01 00 00");
    const std::string big = dir.Write("traces/big.trc", many + "\r\n");
    const FolderSnapshot traces = TakeFolderSnapshot(dir.File("traces"));
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 64 * 1024;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::string error = Convert(big);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(error, "Cannot write file '" + Traces("big.##s") + "': File too large");
    EXPECT_EQ(TakeFolderSnapshot(dir.File("traces")), traces);
    EXPECT_EQ(TakeFolderSnapshot(dir.File("outside")), outside);
}

// Memory that runs out on the worker ends the conversion with a message naming the trace, and
// its output goes.
TEST_F(HostileFolder, OutOfMemoryWhileConvertingLeavesNoOutput) {
    fs::remove(dir.File("program/ScriptFiles/StartScript.txt"));  // the engine raises a message
    notifier.onMessage = [](const std::string&) { throw std::bad_alloc(); };
    const FolderSnapshot traces = TakeFolderSnapshot(dir.File("traces"));
    EXPECT_EQ(Convert(trace), "Cannot convert '" + trace + "': out of memory");
    EXPECT_EQ(TakeFolderSnapshot(dir.File("traces")), traces);
    EXPECT_EQ(document.TracePath(), "");
}

// call.trc and call.log in one folder, converted at once (as by two windows), the first held
// at an engine message while the second runs to its end: each shows its own frames only.
TEST_F(HostileFolder, TwoDocumentsOneFolderOneBaseName) {
    const std::string first = dir.Write(
        "traces/call.trc", TevitelLine("02 01 00 00") + TevitelLine("02 01 02 00") + "\r\n");
    const std::string second = dir.Write("traces/call.log", TevitelLine("02 01 04 00") + "\r\n");
    // The first document's scripts are missing: its first frame raises a message.
    TempDir bare;
    RecordingNotifier waiting;
    ScriptEngine firstEngine(waiting);
    firstEngine.SetUpScriptEngine(bare.Path(), language{});
    FakeConversionHost firstHost;
    FakeDocumentView firstView;
    Document firstDocument(firstEngine, firstHost, firstView, prompts, nullptr);
    std::atomic<bool> held{false};
    std::atomic<bool> released{false};
    waiting.onMessage = [&](const std::string&) {  // on the first document's worker
        held = true;
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };

    firstDocument.OpenAndConvert(first);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.load(); }, 60000));
    EXPECT_EQ(Convert(second), "");
    released = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !firstDocument.Converting(); }, 60000));
    EXPECT_EQ(view.shown, TevitelBlock(1, "02 01 04 00") + "decoded\r\n");
    EXPECT_EQ(firstView.shown, TevitelBlock(1, "02 01 00 00") + TevitelBlock(2, "02 01 02 00"));
    EXPECT_EQ(ReadFileBytes(Traces("temp.dat")), firstView.shown);  // the last one moved there
    std::vector<std::string> names;
    for (const auto& [name, entry] : TakeFolderSnapshot(dir.File("traces"))) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"call.log", "call.trc", "temp.dat", "trace.trc"}));
}

// Two windows, one folder: the one that closes first leaves the other's temp.dat alone.
TEST_F(HostileFolder, TheFirstToCloseLeavesTheOtherWindowsTempDat) {
    const std::string other = dir.Write("traces/other.trc", TevitelLine("02 01 04 00") + "\r\n");
    FakeDocumentView otherView;
    Document otherDocument(engine, host, otherView, prompts, nullptr);
    EXPECT_EQ(Convert(trace), "");
    EXPECT_EQ(Convert(otherDocument, other), "");  // replaces temp.dat
    document.DeleteDisplayFile();
    EXPECT_EQ(ReadFileBytes(Traces("temp.dat")), otherView.shown);
    otherDocument.DeleteDisplayFile();
    EXPECT_FALSE(fs::exists(Traces("temp.dat")));
}

// A link or another file put in place of the .sup while Save writes: the save is refused,
// nothing is written through the link, and the work file goes.
TEST_F(HostileFolder, WhatIsPutInPlaceOfTheSupWhileSavingIsLeftAlone) {
    struct Case {
        const char* name;
        bool supBefore;
        std::function<void()> plant;
    };
    const std::string sup = Traces("trace.sup");
    const Case cases[] = {
        {"LinkWhereNoneWas", false, [&] { fs::create_symlink("../outside/victim.txt", sup); }},
        {"LinkOverTheEarlierSave", true,
         [&] {
             fs::remove(sup);
             fs::create_symlink("../outside/victim.txt", sup);
         }},
        {"AnotherFileRenamedOntoIt", true,
         [&] { fs::rename(dir.Write("traces/planted", "planted\r\n"), sup); }},
    };
    EXPECT_EQ(Convert(trace), "");
    const FolderSnapshot outside = TakeFolderSnapshot(dir.File("outside"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(sup);
        if (c.supBefore) dir.Write("traces/trace.sup", "an earlier save");
        view.whileWriting = c.plant;
        EXPECT_EQ(Save(),
                  "Cannot replace file '" + sup +
                      "': another file was put in its place while saving; move or rename it "
                      "first");
        view.whileWriting = nullptr;
        EXPECT_EQ(TakeFolderSnapshot(dir.File("outside")), outside);
        EXPECT_EQ(NamesStartingWith(dir.File("traces"), ".trace.sup"), std::vector<std::string>{});
    }
    // Nothing planted: saved.
    fs::remove(sup);
    EXPECT_EQ(Save(), "");
    EXPECT_EQ(ReadFileBytes(sup), FakeDocumentView::kRtf);
}

// The view opens temp.dat without waiting and without following a link, and shows it only
// when it is the file the conversion made: a FIFO renamed onto it cannot hang the window.
TEST(DecodedFileSwapped, IsRefusedWithoutBeingWaitedFor) {
    TempDir dir;
    const std::string made = dir.Write("made", kDecode);
    const FileId madeId = IdAt(made);
    struct Case {
        const char* name;
        std::function<std::string()> putAtTempDat;  // its path
        std::string reason;                         // "": shown
    };
    const Case cases[] = {
        {"TheFileMade", [&] { return made; }, ""},
        {"Fifo", [&] { return dir.MakeFifo("fifo"); }, "not a regular file"},
        {"Link", [&] { return dir.MakeLink("link", made); }, "it is a symbolic link"},
        {"AnotherFile", [&] { return dir.Write("other", kDecode); },
         "another file was put in its place"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string temp = dir.File("temp.dat");
        fs::rename(c.putAtTempDat(), temp);
        DecodeView view;
        LineIndex index;
        index.Append(kDecode);
        const std::string error =
            HostileFolder::ErrorOf([&] { view.LoadDecodedFile(temp, std::move(index), madeId); });
        EXPECT_EQ(error, c.reason.empty() ? "" : "Cannot open file '" + temp + "': " + c.reason);
        EXPECT_EQ(view.Text().Size(), c.reason.empty() ? kDecode.size() : 0u);
        if (c.reason.empty()) fs::rename(temp, made);
        fs::remove(temp);
    }
}

// The window's edge ---------------------------------------------------------------------

class HostileWindow : public WindowTest {
  protected:
    void Open(const std::string& path) {
        prompts.openAnswers.push_back(QString::fromStdString(path));
        prompts.saveQuestionAnswers.push_back(Prompts::SaveAnswer::No);
        form->FileOpen();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->CurrentDocument().Converting(); }, 60000));
    }
    TempDir traces;
    std::unique_ptr<MainWindow> form;
};

// Memory that runs out in a user action (here the box about a missing command-line trace)
// ends it like an I/O error, with one message box, and the window converts the next trace.
TEST_F(HostileWindow, OutOfMemoryEndsTheActionAndTheWindowStaysUsable) {
    prompts.onInformation = [](const QString&) { throw std::bad_alloc(); };
    form = StartInProgramFolder({traces.File("missing.trc")});
    EXPECT_EQ(prompts.errors, std::vector<QString>{QStringLiteral("Out of memory")});
    prompts.onInformation = nullptr;
    const std::string trace = traces.Write("t.trc", kTrace);
    Open(trace);
    EXPECT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(form->CurrentDocument().TracePath(), trace);
}

// A script that calls itself twice raises 524,288 "Can not open more scriptfiles!" in every
// frame; the window shows the text once a frame.
TEST_F(HostileWindow, EachEngineMessageAtMostOnceAFrame) {
    program.Write("ScriptFiles/StartScript.txt",
                  "xxxxxxxx  script(StartScript)\r\nxxxxxxxx  script(StartScript)\r\n");
    form = StartInProgramFolder();
    Open(traces.Write("t.trc", TevitelLine("02 01 00 00") + TevitelLine("02 01 02 00") + "\r\n"));
    EXPECT_EQ(prompts.informations,
              std::vector<QString>(2, QStringLiteral("Can not open more scriptfiles!")));
    EXPECT_TRUE(prompts.errors.empty());
}

}  // namespace
}  // namespace linkscribe::test
