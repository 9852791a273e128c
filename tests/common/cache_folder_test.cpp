/*
 * Checks where the cache folder is placed and how a private folder is made inside it. The two
 * placing functions get the environment's values as arguments, so their cases need no change to
 * the real environment. The making function works on disk, so it runs under a temporary folder,
 * first for success and then for its errors.
 */
#include "common/cache_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "common/io_error.h"
#include "common/paths.h"
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

namespace fs = std::filesystem;

TEST(UserCacheFolder, XdgCacheHomeWhenAbsoluteElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string folder;
    };
    // An empty or relative xdg value counts as not set, so home decides: "relative/cache" with
    // "/home/u" gives "/home/u/.cache/linkscribe". With neither value usable the result is an
    // empty string, not an error.
    const Case cases[] = {
        {"/x/cache", "/home/u", "/x/cache/linkscribe"},
        {nullptr, "/home/u", "/home/u/.cache/linkscribe"},
        {"", "/home/u", "/home/u/.cache/linkscribe"},
        {"relative/cache", "/home/u", "/home/u/.cache/linkscribe"},
        {"/x/cache", nullptr, "/x/cache/linkscribe"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserCacheFolder(c.xdg, c.home), c.folder)
            << (c.xdg ? c.xdg : "unset") << " / " << (c.home ? c.home : "unset");
    }
}

TEST(WindowsCacheFolder, LocalAppDataWhenSet) {
    EXPECT_EQ(WindowsCacheFolder("C:\\Users\\u\\AppData\\Local"),
              "C:\\Users\\u\\AppData\\Local\\linkscribe");
    EXPECT_EQ(WindowsCacheFolder(""), "");
    EXPECT_EQ(WindowsCacheFolder(nullptr), "");
}

TEST(MakePrivateCacheFolder, AFreshFolderEachTimeWithTheMissingOnesAbove) {
    TempDir dir;
    const std::string cache = dir.File("cache/linkscribe");
    const std::string first = MakePrivateCacheFolder(cache);
    const std::string second = MakePrivateCacheFolder(cache);
    EXPECT_NE(first, second);
    for (const std::string& made : {first, second}) {
        EXPECT_TRUE(fs::is_directory(made)) << made;
        // The last character is cut off first, so that a separator at the end does not make
        // FolderPart return the made folder itself instead of the one above.
        EXPECT_EQ(FolderPart(made.substr(0, made.size() - 1)), cache + kNativeSeparator);
    }
#ifndef _WIN32
    // Decodes of the user's traces are for the user only.
    for (const std::string& folder : {dir.File("cache"), cache, first}) {
        // The comparison is exact: the owner has all rights, group and others none, also on the
        // folders above, which the call had to make.
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all)
            << folder;
    }
    // A file where a folder should be is named, whether it is the folder or one above it.
    const std::string aFile = dir.Write("a-file", "");
    const std::pair<std::string, std::string> blocked[] = {
        {aFile + "/linkscribe", "the file '" + aFile + "' is in the way"},
        {aFile, "a file of that name is in the way"},
    };
    for (const auto& [folder, reason] : blocked) {
        try {
            MakePrivateCacheFolder(folder);
            ADD_FAILURE() << "no error for " << folder;
        } catch (const IoError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot create folder '" + folder + "': " + reason);
        }
    }
#endif
}

}  // namespace
}  // namespace linkscribe::test
