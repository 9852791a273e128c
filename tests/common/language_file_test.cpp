#include "common/language_file.h"

#include <gtest/gtest.h>

#include <string>

#include "common/io_error.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

using test::TempDir;

// Which text each line of the file fills, line 1 first.
constexpr int kLineTable[kLanguageFileLines] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 30, 11, 12, 35, 47, 48, 13, 14, 15, 16, 17, 18, 19,
    46, 20, 21, 22, 23, 25, 24, 26, 31, 39, 44, 45, 32, 49, 41, 40, 33, 34, 50, 36, 37, 38, 42, 43,
};

std::string NumberedLines(int count) {
    std::string file;
    for (int line = 1; line <= count; ++line) file += "line " + std::to_string(line) + "\r\n";
    return file;
}

TEST(ReadLanguageFile, FillsTheTextsByTheLineTable) {
    TempDir dir;
    const language texts = ReadLanguageFile(dir.Write("ISDNlanguage.txt", NumberedLines(48)));
    for (int line = 1; line <= kLanguageFileLines; ++line) {
        EXPECT_EQ(kLanguageLineTexts[static_cast<size_t>(line - 1)], kLineTable[line - 1]);
        EXPECT_EQ(texts[kLineTable[line - 1]], "line " + std::to_string(line)) << line;
    }
    for (int text = 27; text <= 29; ++text) EXPECT_EQ(texts[text], "") << text;
}

TEST(ReadLanguageFile, IgnoresLinesAfterThe48th) {
    TempDir dir;
    const language texts = ReadLanguageFile(dir.Write("ISDNlanguage.txt", NumberedLines(50)));
    for (int text = 0; text < kLanguageTextCount; ++text) {
        EXPECT_NE(texts[text], "line 49");
        EXPECT_NE(texts[text], "line 50");
    }
    for (int text = 27; text <= 29; ++text) EXPECT_EQ(texts[text], "") << text;
    EXPECT_EQ(texts[43], "line 48");
}

TEST(ReadLanguageFile, ShortFileLeavesTheRestEmptyAndKeepsBlanks) {
    TempDir dir;
    const language texts =
        ReadLanguageFile(dir.Write("ISDNlanguage.txt", "  unused \r\nLinkScribe\r&File"));
    EXPECT_EQ(texts[0], "  unused ");
    EXPECT_EQ(texts[1], "LinkScribe");
    EXPECT_EQ(texts[2], "&File");
    for (int text = 3; text < kLanguageTextCount; ++text) EXPECT_EQ(texts[text], "") << text;
}

// A file without any CR has LF line ends; one CR anywhere keeps the lone LFs as characters.
TEST(ReadLanguageFile, LfOnlyFileHasLfLineEnds) {
    TempDir dir;
    const language unix = ReadLanguageFile(dir.Write("unix.txt", "a\nb\nc\n"));
    EXPECT_EQ(unix[0], "a");
    EXPECT_EQ(unix[1], "b");
    EXPECT_EQ(unix[2], "c");
    for (int text = 3; text < kLanguageTextCount; ++text) EXPECT_EQ(unix[text], "") << text;
    const language mixed = ReadLanguageFile(dir.Write("mixed.txt", "a\nb\r\nc\n"));
    EXPECT_EQ(mixed[0], "a\nb");
    EXPECT_EQ(mixed[1], "c\n");
}

TEST(ReadLanguageFile, CtrlZEndsTheFile) {
    TempDir dir;
    const language texts =
        ReadLanguageFile(dir.Write("ISDNlanguage.txt", "zero\r\none\x1atwo\r\n"));
    EXPECT_EQ(texts[0], "zero");
    EXPECT_EQ(texts[1], "one");
    EXPECT_EQ(texts[2], "");
}

TEST(ReadLanguageFile, MissingFileRaisesIoError) {
    TempDir dir;
    const std::string path = dir.File("ISDNlanguage.txt");
    try {
        ReadLanguageFile(path);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file '" + path + "': No such file or directory");
    }
}

}  // namespace
}  // namespace linkscribe
