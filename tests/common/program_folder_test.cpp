/*
 * Checks which folders the program takes its files from: the current directory if it holds
 * scripts, else the user's folder laid over the installed data. UserProgramFolder and
 * InstalledDataFolder work out places from strings alone. ChooseProgramFolders decides among such
 * places without making anything, while DefaultProgramFolders also makes the user's folder and
 * raises IoError when it cannot find or make one. The ProgramFolders they return are then asked
 * where a given file is to be read. Tests that need real folders share a fixture that builds them
 * under a temporary folder.
 */
#include "common/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/io_error.h"
#include "common/paths.h"
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

namespace fs = std::filesystem;

TEST(UserProgramFolder, XdgDataHomeWhenAbsoluteElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string folder;
    };
    // An empty or relative xdg value is passed over for home. An empty result means that no place
    // is known, which the error cases below pass on as an empty user's folder.
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/linkscribe"},
        {nullptr, "/home/u", "/home/u/.local/share/linkscribe"},
        {"", "/home/u", "/home/u/.local/share/linkscribe"},
        {"relative/data", "/home/u", "/home/u/.local/share/linkscribe"},
        {"/x/data", nullptr, "/x/data/linkscribe"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserProgramFolder(c.xdg, c.home), c.folder)
            << (c.xdg ? c.xdg : "unset") << " / " << (c.home ? c.home : "unset");
    }
}

TEST(InstalledDataFolder, ShareBesideTheBinFolder) {
    // The last part of the path is replaced by share/linkscribe, with or without a separator at
    // the end. Comparing as fs::path lets either kind of separator match on Windows.
    EXPECT_EQ(fs::path(InstalledDataFolder("/usr/bin")), fs::path("/usr/share/linkscribe"));
    EXPECT_EQ(fs::path(InstalledDataFolder("/opt/ls/bin/")), fs::path("/opt/ls/share/linkscribe"));
    EXPECT_EQ(InstalledDataFolder(""), "");
}

// Gives each test a fresh set of places: an empty current directory, installed data with two
// scripts and a language file, and a user's folder that does not exist yet. Tests add or remove
// files from there.
class DefaultProgramFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir.Write("installed/ScriptFiles/StartScript.txt", "installed\r\n");
        dir.Write("installed/ScriptFiles/q931/setup.txt", "setup\r\n");
        dir.Write("installed/ISDNlanguage.txt", "texts\r\n");
        fs::create_directories(dir.File("cwd"));
        places = {dir.File("cwd"), dir.File("data/linkscribe"), dir.File("installed")};
    }
    TempDir dir;
    ProgramFolderPlaces places;
};

// The user's files over the installed ones: what the user has wins, the rest comes from the
// installed folder; nothing is copied.
TEST_F(DefaultProgramFolderTest, CurrentDirectoryWithScriptsElseTheUsersFolderOverTheInstalled) {
    struct Case {
        const char* name;
        bool cwdHasScripts;
        bool userFolderExists;
        bool installed;
        std::string folder;
        std::string installedFolder;
        std::string startScript;  // as read through the folders
        std::string setup;
    };
    const Case cases[] = {
        {"CwdWithScripts", true, false, true, "cwd", "", "cwd\r\n", ""},
        {"CwdWithScriptsBeatsUserFolder", true, true, true, "cwd", "", "cwd\r\n", ""},
        {"UserFilesWinTheRestIsInstalled", false, true, true, "data/linkscribe", "installed",
         "edited\r\n", "setup\r\n"},
        {"NewUserFolderReadsTheInstalledFiles", false, false, true, "data/linkscribe", "installed",
         "installed\r\n", "setup\r\n"},
        {"UserFolderAloneWithoutInstalledData", false, true, false, "data/linkscribe", "",
         "edited\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the case before left behind goes first; otherwise its scripts in cwd would win
        // again, or its user's folder would count as already there.
        fs::remove_all(dir.File("cwd/ScriptFiles"));
        fs::remove_all(dir.File("data"));
        if (c.cwdHasScripts) dir.Write("cwd/ScriptFiles/StartScript.txt", "cwd\r\n");
        if (c.userFolderExists)
            dir.Write("data/linkscribe/ScriptFiles/StartScript.txt", "edited\r\n");
        // A copy, so that taking the installed data away in one case does not reach the next;
        // "gone" is a name the test does not create.
        ProgramFolderPlaces at = places;
        if (!c.installed) at.installedData = dir.File("gone");
        const ProgramFolders folders = DefaultProgramFolders(at);
        EXPECT_EQ(folders.folder, dir.File(c.folder));
        EXPECT_EQ(folders.installed, c.installedFolder.empty() ? "" : dir.File(c.installedFolder));
        EXPECT_EQ(ReadFileBytes(folders.FileToRead("ScriptFiles/StartScript.txt")), c.startScript);
        // FileToRead also returns a path when neither folder has the file, so existence is checked
        // before reading.
        const std::string setup = folders.FileToRead("ScriptFiles/q931/setup.txt");
        EXPECT_EQ(fs::exists(setup) ? ReadFileBytes(setup) : "", c.setup);
        EXPECT_EQ(folders.FolderHolding("ScriptFiles/q931/setup.txt"),
                  c.setup.empty() ? folders.folder : dir.File("installed"));
        // A file nobody has is read, and written, in the program folder itself.
        EXPECT_EQ(folders.FileToRead("ISDNsetup2.txt"),
                  SupportFilePath(folders.folder, "ISDNsetup2.txt"));
        // The user's folder is made only when it is chosen: for CwdWithScripts, false || !true is
        // false, so none may appear; for NewUserFolderReadsTheInstalledFiles, false || !false is
        // true.
        EXPECT_EQ(fs::is_directory(dir.File("data/linkscribe")),
                  c.userFolderExists || !c.cwdHasScripts);
    }
    // The user's folder is made empty: it receives only what the user changes.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("data/linkscribe/ScriptFiles")),
                            fs::directory_iterator()),
              1);
}

TEST_F(DefaultProgramFolderTest, ChoosingMakesNothing) {
    const ProgramFolders folders = ChooseProgramFolders(places);
    EXPECT_EQ(folders.folder, dir.File("data/linkscribe"));
    EXPECT_EQ(folders.installed, dir.File("installed"));
    EXPECT_FALSE(fs::exists(dir.File("data")));
}

#ifndef _WIN32
// Earlier versions copied the installed data into "linkscribe.new-<number>" first; a copy
// cut short left that folder behind.
TEST_F(DefaultProgramFolderTest, LeftoversOfAnInterruptedCopyGo) {
    dir.Write("data/linkscribe.new-1234567/ScriptFiles/StartScript.txt", "half\r\n");
    dir.Write("data/linkscribe.new-notours/keep.txt", "");
    dir.Write("data/linkscribe.new-/keep.txt", "");
    dir.Write("data/other/keep.txt", "");
    // Run for what it does on disk. Of the names starting with "linkscribe.new-" only the one
    // ending in a number may go; "notours" and an empty ending stay. The call also makes
    // "linkscribe", which is why that is among the kept ones.
    DefaultProgramFolders(places);
    EXPECT_FALSE(fs::exists(dir.File("data/linkscribe.new-1234567")));
    for (const char* kept : {"linkscribe", "linkscribe.new-notours", "linkscribe.new-", "other"}) {
        EXPECT_TRUE(fs::exists(dir.File("data/") + kept)) << kept;
    }
}
#endif

TEST_F(DefaultProgramFolderTest, ErrorsNameWhatIsMissing) {
    const std::string user = dir.File("data/linkscribe");
    struct Case {
        ProgramFolderPlaces places;
        std::string message;
    };
    // The last case has installed data but no user's folder, and still fails: the installed folder
    // is not used as the program folder on its own.
    const Case cases[] = {
        {{dir.File("cwd"), user, dir.File("gone")},
         "Cannot find a program folder '" + user +
             "': it does not exist, and there is no installed data folder '" + dir.File("gone") +
             "'"},
        // An installed data folder without scripts is no installed data folder.
        {{dir.File("cwd"), user, dir.File("cwd")},
         "Cannot find a program folder '" + user +
             "': it does not exist, and there is no installed data folder '" + dir.File("cwd") +
             "'"},
        {{dir.File("cwd"), user, ""},
         "Cannot find a program folder '" + user +
             "': it does not exist, and no installed data folder is known"},
        {{dir.File("cwd"), "", dir.File("installed")},
         "Cannot find a program folder '" + dir.File("cwd") +
             "': it holds no ScriptFiles, and neither XDG_DATA_HOME nor HOME is set"},
    };
    for (const Case& c : cases) {
        try {
            DefaultProgramFolders(c.places);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const IoError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    EXPECT_FALSE(fs::exists(dir.File("data")));
}

TEST_F(DefaultProgramFolderTest, AFileInTheUsersFolderPlaceIsNamed) {
    const std::string user = dir.File("data/linkscribe");
    struct Case {
        const char* file;
        std::string message;
    };
    const Case cases[] = {
        {"data", "Cannot create program folder '" + user + "': the file '" + dir.File("data") +
                     "' is in the way"},
        {"data/linkscribe",
         "Cannot create program folder '" + user + "': a file of that name is in the way"},
    };
    for (const Case& c : cases) {
        // The first case leaves "data" as a plain file, which would keep the second from putting a
        // file below it; remove_all deletes files as well as folders.
        fs::remove_all(dir.File("data"));
        dir.Write(c.file, "a file where the folder should be");
        try {
            DefaultProgramFolders(places);
            ADD_FAILURE() << "no error for " << c.file;
        } catch (const IoError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

// Converting without StartScript.txt is allowed; this is what the warning names.
TEST_F(DefaultProgramFolderTest, MissingStartScriptNamesWhereItShouldBe) {
    // "bare" has ScriptFiles but no start script in it, while "user" has no ScriptFiles at all.
    fs::create_directories(dir.File("bare/ScriptFiles"));
    dir.Write("user/ISDNlanguage.txt", "");
    const std::string bareStart =
        SupportFilePath(dir.File("bare"), ToNativeSeparators("ScriptFiles\\StartScript.txt"));
    EXPECT_EQ(MissingStartScript({dir.File("bare"), {}}), bareStart);
    EXPECT_EQ(MissingStartScript({dir.File("user"), dir.File("installed")}), std::nullopt);
    // Neither folder has the script; the path named lies in "bare", where a ScriptFiles folder
    // exists, not in the user's folder.
    EXPECT_EQ(MissingStartScript({dir.File("user"), dir.File("bare")}), bareStart);
    EXPECT_EQ(MissingStartScript({dir.File("installed"), {}}), std::nullopt);
}

}  // namespace
}  // namespace linkscribe::test
