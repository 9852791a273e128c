// Renaming over and deleting a file that a reader holds open, as the view holds temp.dat:
// the name takes the new file at once, the reader keeps reading what it opened.
#include "common/native_path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "common/file_blocks.h"
#include "common/paths.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

std::string Held(const FileBlocks& file) {
    std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
    file.ReadAt(0, bytes.size(), bytes.data());
    return bytes;
}

TEST(NativePath, ARenameReplacesAFileHeldOpenAndItsReaderKeepsTheOldBytes) {
    test::TempDir dir;
    const std::string shown = dir.Write("temp.dat", "first decode");
    {
        const FileBlocks held(shown);
        for (const char* next : {"second decode", "third decode"}) {
            const std::string made = dir.Write("made.##s", next);
            ASSERT_EQ(RenameFile(made, shown), 0) << std::strerror(errno);
            EXPECT_EQ(test::ReadFileBytes(shown), next);
            EXPECT_FALSE(FileExists(made));
        }
        EXPECT_EQ(Held(held), "first decode");
    }
    // Once the reader lets go, only temp.dat is left: nothing set aside on the way stays.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(NativePath(dir.Path())), {}), 1);
}

TEST(NativePath, ADeleteFreesTheNameOfAFileHeldOpenAtOnce) {
    test::TempDir dir;
    const std::string shown = dir.Write("temp.dat", "decode");
    {
        const FileBlocks held(shown);
        ASSERT_EQ(RemoveFile(shown.c_str()), 0) << std::strerror(errno);
        EXPECT_FALSE(FileExists(shown));
        EXPECT_EQ(Held(held), "decode");
        dir.Write("temp.dat", "a new one");  // the name is free for the next file
        EXPECT_EQ(test::ReadFileBytes(shown), "a new one");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(NativePath(dir.Path())), {}), 1);
}

TEST(NativePath, FailuresSayWhy) {
    test::TempDir dir;
    EXPECT_EQ(RenameFile(dir.File("missing"), dir.File("target")), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(RemoveFile(dir.File("missing").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(FileExists(dir.File("target")));
}

}  // namespace
}  // namespace linkscribe
