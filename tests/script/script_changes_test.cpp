// Script files are kept compiled between frames; every change must still show from the first
// frame after it is noticed on, for good, however it is made, and a missing file is
// reported as ever.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "script/script_cache.h"
#include "script_fixture.h"

namespace linkscribe {
namespace {

using test::Crlf;
using test::ScriptCase;
namespace fs = std::filesystem;

// Same size, and the modification time set back: only change notification can tell.
void RewriteKeepingSizeAndTime(const std::string& path, std::string_view text) {
    const auto time = fs::last_write_time(path);
    const std::string bytes = Crlf(text);
    ASSERT_EQ(fs::file_size(path), bytes.size());
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    fs::last_write_time(path, time);
}

// What editors do: write a new file beside the old one and rename it over it.
void ReplaceByRename(const std::string& path, std::string_view text) {
    const std::string fresh = path + ".swp";
    const auto time = fs::last_write_time(path);
    {
        std::FILE* file = std::fopen(fresh.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string bytes = Crlf(text);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    fs::last_write_time(fresh, time);
    fs::rename(fresh, path);
}

language MissingTexts() {
    language texts;
    texts[LanguageText::FirstMissingScript] = "Missing:";
    texts[LanguageText::MissingScriptSecondLine] = "Check the scripts.";
    texts[LanguageText::FurtherMissingScript] = "More are missing.";
    return texts;
}

struct EditCase {
    const char* name;
    std::function<void(const std::string& path, std::string_view text)> edit;
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class EditBetweenFrames : public testing::TestWithParam<EditCase> {};

TEST_P(EditBetweenFrames, TakesEffectOnceNoticedForGood) {
    ScriptCase c;
    c.Script("StartScript.txt", "#first\nxxxxxxxx  script(q931\\sub)\n");
    c.Script("q931/sub.txt", "xxxxxxxx  one\n");
    const std::string one = Crlf("first\n05  00000101  one\n");
    EXPECT_EQ(c.Decode("05"), one);
    EXPECT_EQ(c.Decode("05"), one);
    GetParam().edit(c.dir.File("ScriptFiles/q931/sub.txt"), "xxxxxxxx  two\n");
    const std::string two = Crlf("first\n05  00000101  two\n");
    EXPECT_EQ(c.DecodeUntil("05", two), two);
    EXPECT_EQ(c.Decode("05"), two);
    GetParam().edit(c.dir.File("ScriptFiles/StartScript.txt"),
                    "#again\nxxxxxxxx  script(q931\\sub)\n");
    const std::string again = Crlf("again\n05  00000101  two\n");
    EXPECT_EQ(c.DecodeUntil("05", again), again);
    EXPECT_TRUE(c.notifier.messages.empty());
}

// An edit before a conversion starts shows in its first frame: the conversion looks at once.
TEST_P(EditBetweenFrames, ShowsAtTheNextConversionAtOnce) {
    ScriptCase c;
    c.Script("StartScript.txt", "xxxxxxxx  one\n");
    EXPECT_EQ(c.Decode("05"), Crlf("05  00000101  one\n"));
    GetParam().edit(c.dir.File("ScriptFiles/StartScript.txt"), "xxxxxxxx  two\n");
    c.engine.BeginConversion();
    EXPECT_EQ(c.Decode("05"), Crlf("05  00000101  two\n"));
}

INSTANTIATE_TEST_SUITE_P(Edits, EditBetweenFrames,
                         testing::Values(EditCase{"SameSizeAndTime", RewriteKeepingSizeAndTime},
                                         EditCase{"ReplacedByRename", ReplaceByRename}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptChanges, RemovedFileIsReportedMissingOnceNoticed) {
    ScriptCase c(MissingTexts());
    c.Script("StartScript.txt", "xxxxxxxx  script(q931\\sub)\n#back\n");
    c.Script("q931/sub.txt", "#sub\n");
    const std::string before = Crlf("sub\nback\n");
    EXPECT_EQ(c.Decode("05"), before);
    c.RemoveScript("q931/sub.txt");
    const std::string after = Crlf("back\n");
    EXPECT_EQ(c.DecodeUntil("05", after), after);
    EXPECT_EQ(c.Decode("05"), after);
    EXPECT_EQ(c.notifier.messages,
              std::vector<std::string>{"Missing: 'sub.txt'\rCheck the scripts."});
}

TEST(ScriptChanges, CreatedFilesAndFoldersAreUsedOnceNoticed) {
    ScriptCase c(MissingTexts());
    c.Script("StartScript.txt", "xxxxxxxx  script(late)\nxxxxxxxx  script(new\\deep\\file)\n");
    EXPECT_EQ(c.Decode("05"), "");
    EXPECT_EQ(c.notifier.messages.size(), 2u);
    c.Script("new/deep/file.txt", "#deep\n");
    c.Script("late.txt", "#late\n");
    const std::string both = Crlf("late\ndeep\n");
    EXPECT_EQ(c.DecodeUntil("05", both), both);
    // A folder made later is watched too.
    c.Script("new/deep/file.txt", "#deeper\n");
    const std::string deeper = Crlf("late\ndeeper\n");
    EXPECT_EQ(c.DecodeUntil("05", deeper), deeper);
    EXPECT_EQ(c.notifier.messages.size(), 2u);
}

TEST(ScriptChanges, ScriptFilesFolderMadeAndRemovedDuringTheRun) {
    ScriptCase c(MissingTexts());
    EXPECT_EQ(c.Decode("05"), "");
    c.Script("StartScript.txt", "#here\n");
    EXPECT_EQ(c.DecodeUntil("05", "here\r\n"), "here\r\n");
    fs::remove_all(c.dir.File("ScriptFiles"));
    EXPECT_EQ(c.DecodeUntil("05", ""), "");
    c.Script("StartScript.txt", "#back\n");
    EXPECT_EQ(c.DecodeUntil("05", "back\r\n"), "back\r\n");
    EXPECT_EQ(c.notifier.messages,
              std::vector<std::string>{"Missing: 'StartScript.txt'\rCheck the scripts."});
}

#ifndef _WIN32  // links there need privileges
TEST(ScriptChanges, ScriptThatIsALinkToAFileElsewhere) {
    ScriptCase c;
    c.dir.Write("shared/real.txt", "#one\r\n");
    c.Script("StartScript.txt", "x  script(link)\n");
    fs::create_symlink(c.dir.File("shared/real.txt"), c.dir.File("ScriptFiles/link.txt"));
    EXPECT_EQ(c.Decode("05"), "one\r\n");
    // No event in the scripts' folders tells of this edit; the file's identity does.
    c.dir.Write("shared/real.txt", "#three\r\n");
    EXPECT_EQ(c.Decode("05"), "three\r\n");
}
#endif

// Edits made while a message is shown: the running file goes on as it was read, files opened
// later in the frame are read as they are now, and the next frame sees everything.
TEST(ScriptChanges, EditFromTheMessageCallback) {
    test::TempDir dir;
    test::RecordingNotifier notifier;
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(dir.Path(), MissingTexts());
    const std::string start =
        dir.Write("ScriptFiles/StartScript.txt", Crlf("x  script(gone)\n#old\nx  script(gone)\n"));
    bool edited = false;
    notifier.onMessage = [&](const std::string&) {
        if (std::exchange(edited, true)) return;  // at the first message only
        dir.Write("ScriptFiles/gone.txt", Crlf("#made\n"));
        RewriteKeepingSizeAndTime(start, "x  script(gone)\n#new\nx  script(gone)\n");
    };
    auto decode = [&] {
        TextFileWriter output;
        output.Create(dir.File("out.##s"));
        engine.RunScripts("1", output, "StartScript.txt");
        output.Close();
        return test::ReadFileBytes(dir.File("out.##s"));
    };
    EXPECT_EQ(decode(), Crlf("old\nmade\n"));
    EXPECT_EQ(decode(), Crlf("made\nnew\nmade\n"));
    EXPECT_EQ(notifier.messages,
              std::vector<std::string>{"Missing: 'gone.txt'\rCheck the scripts."});
}

// Without change notification the cache compares each file's identity before every frame.
TEST(ScriptCache, IdentityChecksFindEveryKindOfChange) {
    test::TempDir dir;
    ScriptCache cache;
    cache.SetProgramFolder(dir.Path(), ScriptCache::Detection::IdentityOnly);
    EXPECT_FALSE(cache.Watching());
    const std::string path = dir.Write("ScriptFiles/a.txt", "#one\r\n");
    auto firstLine = [&] {
        cache.BeginFrame();
        const CachedScript& entry = cache.Find("a.txt");
        return entry.script == nullptr ? std::string("missing") : entry.script->lines[0].text;
    };
    EXPECT_EQ(firstLine(), "#one");
    dir.Write("ScriptFiles/a.txt", "#three\r\n");
    EXPECT_EQ(firstLine(), "#three");
    ReplaceByRename(path, "#four\n");  // same size and time, another file
    EXPECT_EQ(firstLine(), "#four");
    fs::remove(path);
    EXPECT_EQ(firstLine(), "missing");
    dir.Write("ScriptFiles/a.txt", "#five\r\n");
    EXPECT_EQ(firstLine(), "#five");
}

// Notification misses an edit through a hard link from outside the tree; the comparison at the
// start of a conversion finds it, also one of the same size with only a new time.
TEST(ScriptCache, BeginConversionFindsEditsThroughAHardLink) {
    test::TempDir dir;
    const std::string outside = dir.Write("elsewhere/a.txt", "#one\r\n");
    fs::create_directories(dir.File("ScriptFiles"));
    fs::create_hard_link(outside, dir.File("ScriptFiles/a.txt"));
    ScriptCache cache;
    cache.SetProgramFolder(dir.Path());
    auto firstLine = [&] {
        cache.BeginFrame();
        return cache.Find("a.txt").script->lines[0].text;
    };
    EXPECT_EQ(firstLine(), "#one");
    const auto time = fs::last_write_time(outside);
    RewriteKeepingSizeAndTime(outside, "#two\n");
    fs::last_write_time(outside, time + std::chrono::seconds(1));
    cache.BeginConversion();
    EXPECT_EQ(firstLine(), "#two");
    const std::uint64_t generation = cache.Generation();
    cache.BeginConversion();
    EXPECT_EQ(cache.Generation(), generation) << "nothing changed";
}

TEST(ScriptCache, KeepsFilesCompiledWhileNothingChanges) {
    test::TempDir dir;
    ScriptCache cache;
    cache.SetProgramFolder(dir.Path());
#ifdef __linux__
    EXPECT_TRUE(cache.Watching());
#endif
    dir.Write("ScriptFiles/a.txt", "#one\r\n");
    cache.BeginConversion();  // takes the write's events now
    cache.BeginFrame();
    const CompiledScript* first = cache.Find("a.txt").script.get();
    const std::uint64_t generation = cache.Generation();
    for (int frame = 0; frame < 3; ++frame) {
        cache.BeginFrame();
        EXPECT_EQ(cache.Find("a.txt").script.get(), first);
    }
    EXPECT_EQ(cache.Generation(), generation);
    // Files outside the scripts do not count.
    dir.Write("out.##s", "decoded");
    dir.Write("other/x.txt", "x");
    cache.BeginFrame();
    EXPECT_EQ(cache.Generation(), generation);
}

}  // namespace
}  // namespace linkscribe
