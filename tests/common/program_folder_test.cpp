/*
 * Checks how the program finds the folder with its scripts and language file. The first tests
 * cover the path functions alone. The fixture then lays out a current directory, a user folder and
 * an installed data folder inside a temporary directory, and its tests check which one is chosen,
 * when the user folder is filled from the installed one, and what the errors say. Choosing only
 * returns a path; DefaultProgramFolder also makes the folder if needed.
 */
#include "common/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/io_error.h"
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
    // The same order as for the cache folder: an absolute XDG value, then the home folder, then an
    // empty result when neither can be used.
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
    // Comparing as fs::path goes by path elements, so the style of the separators does not matter.
    // The last folder of the argument is replaced, with or without a slash after it.
    EXPECT_EQ(fs::path(InstalledDataFolder("/usr/bin")), fs::path("/usr/share/linkscribe"));
    EXPECT_EQ(fs::path(InstalledDataFolder("/opt/ls/bin/")), fs::path("/opt/ls/share/linkscribe"));
    EXPECT_EQ(InstalledDataFolder(""), "");
}

class DefaultProgramFolderTest : public ::testing::Test {
  protected:
    // Leaves the current directory without scripts and does not create "data", so by default
    // neither of the first two places is usable and only the installed folder can supply the
    // files.
    void SetUp() override {
        dir.Write("installed/ScriptFiles/StartScript.txt", "installed\r\n");
        dir.Write("installed/ScriptFiles/q931/setup.txt", "setup\r\n");
        dir.Write("installed/ISDNlanguage.txt", "texts\r\n");
        fs::create_directories(dir.File("cwd"));
        places = {dir.File("cwd"), dir.File("data/linkscribe"), dir.File("installed")};
    }
    TempDir dir;
    // Filled in the order current directory, user folder, installed data folder; the tests below
    // rely on that order when they build their own.
    ProgramFolderPlaces places;
};

TEST_F(DefaultProgramFolderTest, CurrentDirectoryWithScriptsElseTheUsersFolder) {
    struct Case {
        const char* name;
        bool cwdHasScripts;
        bool userFolderExists;
        std::string folder;
        std::string startScript;  // in the chosen folder afterwards
    };
    // The start script's content shows where the folder came from: "edited" would turn into
    // "installed" if an existing user folder were overwritten. The row that makes the copy has to
    // stay last, because the checks after the loop look at the folder it leaves.
    const Case cases[] = {
        {"CwdWithScripts", true, false, "cwd", "cwd\r\n"},
        {"CwdWithScriptsBeatsUserFolder", true, true, "cwd", "cwd\r\n"},
        {"UserFolderKeptAsEdited", false, true, "data/linkscribe", "edited\r\n"},
        {"UserFolderMadeFromInstalled", false, false, "data/linkscribe", "installed\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one temporary directory, so what the previous row wrote or copied has to
        // go first.
        fs::remove_all(dir.File("cwd/ScriptFiles"));
        fs::remove_all(dir.File("data"));
        if (c.cwdHasScripts) dir.Write("cwd/ScriptFiles/StartScript.txt", "cwd\r\n");
        if (c.userFolderExists)
            dir.Write("data/linkscribe/ScriptFiles/StartScript.txt", "edited\r\n");
        const std::string folder = DefaultProgramFolder(places);
        EXPECT_EQ(folder, dir.File(c.folder));
        EXPECT_EQ(ReadFileBytes(folder + "/ScriptFiles/StartScript.txt"), c.startScript);
        // The user folder may exist only if the row put it there or the current directory had no
        // scripts. For the first row that is false || !true, so nothing may have been created.
        EXPECT_EQ(fs::exists(dir.File("data/linkscribe")), c.userFolderExists || !c.cwdHasScripts);
    }
    // The copy is whole: sub-folders and the language file, and nothing left beside it.
    EXPECT_EQ(ReadFileBytes(dir.File("data/linkscribe/ScriptFiles/q931/setup.txt")), "setup\r\n");
    EXPECT_EQ(ReadFileBytes(dir.File("data/linkscribe/ISDNlanguage.txt")), "texts\r\n");
    // One entry, the program folder itself; a temporary folder left over from the copying would
    // make it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("data")), fs::directory_iterator()), 1);
}

// Gives the same path that DefaultProgramFolder would fill, but not even its parent folder appears
// on disk.
TEST_F(DefaultProgramFolderTest, ChoosingMakesNothing) {
    EXPECT_EQ(ChooseProgramFolder(places), dir.File("data/linkscribe"));
    EXPECT_FALSE(fs::exists(dir.File("data")));
}

TEST_F(DefaultProgramFolderTest, ErrorsNameWhatIsMissing) {
    const std::string user = dir.File("data/linkscribe");
    struct Case {
        ProgramFolderPlaces places;
        std::string message;
    };
    // The current directory is the empty one from SetUp in each row, so the search always gets
    // past it. The rows differ in the installed folder, except the last, where the user folder is
    // unknown and the message names the variables to set.
    const Case cases[] = {
        {{dir.File("cwd"), user, dir.File("gone")},
         "Cannot create program folder '" + user + "': no installed data folder '" +
             dir.File("gone") + "' to copy"},
        // An installed data folder without scripts is no installed data folder.
        {{dir.File("cwd"), user, dir.File("cwd")},
         "Cannot create program folder '" + user + "': no installed data folder '" +
             dir.File("cwd") + "' to copy"},
        {{dir.File("cwd"), user, ""},
         "Cannot create program folder '" + user + "': no installed data folder to copy"},
        {{dir.File("cwd"), "", dir.File("installed")},
         "Cannot find a program folder '" + dir.File("cwd") +
             "': it holds no ScriptFiles, and neither XDG_DATA_HOME nor HOME is set"},
    };
    for (const Case& c : cases) {
        try {
            DefaultProgramFolder(c.places);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const IoError& error) {
            // One side is a std::string, so this compares the characters and not the pointers.
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // The failures must come before anything is created: even the parent of the user folder is
    // still absent.
    EXPECT_FALSE(fs::exists(dir.File("data")));
}

TEST_F(DefaultProgramFolderTest, UncreatableUserFolderIsAnError) {
    // With a file named "data" in the way, "data/linkscribe" cannot be made although the installed
    // folder is complete.
    dir.Write("data", "a file where the folder should be");
    try {
        DefaultProgramFolder(places);
        ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
        // A search with rfind from position 0 can match only at the start, so this tests the
        // beginning of the message and leaves the system's reason after the colon open.
        EXPECT_EQ(
            std::string(error.what())
                .rfind("Cannot create program folder '" + dir.File("data/linkscribe") + "': ", 0),
            0u)
            << error.what();
    }
}

}  // namespace
}  // namespace linkscribe::test
