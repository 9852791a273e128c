/*
 * Checks the two ways of noticing that files changed: a watch on a folder tree, and a comparable
 * identity read from a single file. The watch tests write, rename and replace files in a temporary
 * directory and ask Changed after each step, so every step builds on the state left by the one
 * before. They run on Linux only, while most of the identity test runs everywhere.
 */
#include "common/folder_watch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace linkscribe {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

#ifdef __linux__

TEST(FolderWatch, ReportsChangesAnywhereInTheTreeAndNothingElse) {
    TempDir dir;
    const std::string root = dir.File("ScriptFiles");
    FolderWatch watch;
    ASSERT_TRUE(watch.Start(root));  // the folder need not exist yet
    EXPECT_FALSE(watch.Changed());
    dir.Write("ScriptFiles/a.txt", "a");
    EXPECT_TRUE(watch.Changed());
    // Asking clears the answer: with no write in between, the second call reports nothing.
    EXPECT_FALSE(watch.Changed());
    // A folder made later, and a file in it.
    dir.Write("ScriptFiles/new/deeper/b.txt", "b");
    EXPECT_TRUE(watch.Changed());
    // A second write shows that the late folder is itself watched, not just that its creation was
    // seen.
    dir.Write("ScriptFiles/new/deeper/b.txt", "c");
    EXPECT_TRUE(watch.Changed());
    // Beside the tree: not ours.
    dir.Write("out.##s", "x");
    // The name begins with the watched folder's name, so a plain prefix comparison of paths would
    // wrongly take it in.
    dir.Write("ScriptFilesBackup/a.txt", "x");
    EXPECT_FALSE(watch.Changed());
    // The whole tree replaced by another one.
    fs::rename(root, dir.File("old"));
    EXPECT_TRUE(watch.Changed());
    dir.Write("ScriptFiles/a.txt", "new");
    EXPECT_TRUE(watch.Changed());
    // The moved folder is still the same directory on disk, so its old watches must be gone by
    // now.
    dir.Write("old/a.txt", "not ours any more");
    EXPECT_FALSE(watch.Changed());
    EXPECT_TRUE(watch.Active());
}

TEST(FolderWatch, CoversOnlyWhatItsEventsCanTell) {
    TempDir dir;
    const std::string root = dir.File("ScriptFiles");
    dir.Write("ScriptFiles/a.txt", "a");
    dir.Write("elsewhere.txt", "e");
    fs::create_symlink(dir.File("elsewhere.txt"), dir.File("ScriptFiles/link.txt"));
    FolderWatch watch;
    ASSERT_TRUE(watch.Start(root));
    EXPECT_TRUE(watch.Covers(root + "/a.txt"));
    // A missing file is covered too, since its later creation would raise an event in the tree.
    EXPECT_TRUE(watch.Covers(root + "/missing.txt"));
    EXPECT_TRUE(watch.Covers(root + "/no/such/folder/x.txt"));
    EXPECT_FALSE(watch.Covers(root + "/link.txt"));          // its content lives elsewhere
    EXPECT_FALSE(watch.Covers(root + "/../elsewhere.txt"));  // leads out of the tree
    EXPECT_FALSE(watch.Covers(dir.File("elsewhere.txt")));
    watch.Stop();
    EXPECT_FALSE(watch.Covers(root + "/a.txt"));
}

#endif

TEST(FileIdentity, TellsFilesApartAndMissingOnesAlike) {
    TempDir dir;
    const std::string path = dir.Write("a.txt", "one");
    const FileIdentity first = ReadFileIdentity(path);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 3u);
    EXPECT_EQ(ReadFileIdentity(path), first);
#ifdef __linux__
    dir.Write("b.txt", "two");
    fs::rename(dir.File("b.txt"), path);  // same size, another file
    EXPECT_NE(ReadFileIdentity(path), first);
#endif
    EXPECT_FALSE(ReadFileIdentity(dir.File("none.txt")).exists);
    // Missing files compare equal whatever their paths, so a file that stays missing does not look
    // changed.
    EXPECT_EQ(ReadFileIdentity(dir.File("none.txt")), ReadFileIdentity(dir.File("other.txt")));
    EXPECT_FALSE(ReadFileIdentity(dir.Path()).exists);  // a folder is no file
}

}  // namespace
}  // namespace linkscribe
