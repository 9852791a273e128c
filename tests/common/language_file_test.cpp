/*
 * Checks how the 48 lines of a language file become the program's texts, and what is used when the
 * file is not there. The tests write small files into a temporary folder and read them through
 * ReadLanguageFile, which takes a file path, or LoadLanguageTexts, which takes the folder and
 * looks for ISDNlanguage.txt in it. Texts are stored by LanguageText number, not by line number,
 * so the line table links the two.
 */
#include "common/language_file.h"
#include "common/text_file.h"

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

// Each line holds its own number, counted from 1, so a text that lands in the wrong place shows
// which line it came from.
std::string NumberedLines(int count) {
    std::string file;
    for (int line = 1; line <= count; ++line) file += "line " + std::to_string(line) + "\r\n";
    return file;
}

// The texts no line fills.
constexpr LanguageText kNeverFilled[] = {LanguageText::NeverFilled27, LanguageText::NeverFilled28,
                                         LanguageText::NeverFilled29};

TEST(ReadLanguageFile, FillsTheTextsByTheLineTable) {
    TempDir dir;
    const language texts = ReadLanguageFile(dir.Write("ISDNlanguage.txt", NumberedLines(48)));
    for (int line = 1; line <= kLanguageFileLines; ++line) {
        const LanguageText text = kLanguageLineTexts[static_cast<size_t>(line - 1)];
        EXPECT_EQ(static_cast<int>(text), kLineTable[line - 1]) << line;
        EXPECT_EQ(texts.texts[static_cast<size_t>(kLineTable[line - 1])],
                  "line " + std::to_string(line))
            << line;
    }
    for (LanguageText text : kNeverFilled) EXPECT_EQ(texts[text], "");
}

// The names say the role of the text that the line table puts there.
TEST(ReadLanguageFile, NamesMatchTheirLines) {
    struct Case {
        int line;
        LanguageText text;
    };
    const Case cases[] = {
        {2, LanguageText::ApplicationTitle},
        {12, LanguageText::FindItem},
        {13, LanguageText::HelpMenuAndItem},
        {17, LanguageText::StatusGroup},
        {27, LanguageText::SaveHintAndPrompt},
        {30, LanguageText::StartupSettingsHintAndCaption},
        {33, LanguageText::FindNotFoundEnd},
        {34, LanguageText::TraceFileNotFoundEnd},
        {39, LanguageText::CommandLineTraceFileNotFound},
        {40, LanguageText::DefaultTraceFileNotFound},
        {44, LanguageText::FirstMissingScript},
        {45, LanguageText::MissingScriptSecondLine},
        {46, LanguageText::FurtherMissingScript},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kLanguageLineTexts[static_cast<size_t>(c.line - 1)], c.text) << c.line;
    }
}

TEST(ReadLanguageFile, IgnoresLinesAfterThe48th) {
    TempDir dir;
    const language texts = ReadLanguageFile(dir.Write("ISDNlanguage.txt", NumberedLines(50)));
    for (const std::string& text : texts.texts) {
        EXPECT_NE(text, "line 49");
        EXPECT_NE(text, "line 50");
    }
    for (LanguageText text : kNeverFilled) EXPECT_EQ(texts[text], "");
    EXPECT_EQ(texts[LanguageText::NotUsedLine48], "line 48");
}

TEST(ReadLanguageFile, ShortFileLeavesTheRestEmptyAndKeepsBlanks) {
    TempDir dir;
    // One line ends in CR LF, one in a lone CR and the last in nothing; all three still count as
    // lines, and the blanks around the first stay.
    const language texts =
        ReadLanguageFile(dir.Write("ISDNlanguage.txt", "  unused \r\nLinkScribe\r&File"));
    EXPECT_EQ(texts[LanguageText::NotUsedLine1], "  unused ");
    EXPECT_EQ(texts[LanguageText::ApplicationTitle], "LinkScribe");
    EXPECT_EQ(texts[LanguageText::FileMenu], "&File");
    for (size_t text = 3; text < texts.texts.size(); ++text) EXPECT_EQ(texts.texts[text], "");
}

// A file without any CR has LF line ends; one CR anywhere keeps the lone LFs as characters.
TEST(ReadLanguageFile, LfOnlyFileHasLfLineEnds) {
    TempDir dir;
    const language unix = ReadLanguageFile(dir.Write("unix.txt", "a\nb\nc\n"));
    EXPECT_EQ(unix[LanguageText::NotUsedLine1], "a");
    EXPECT_EQ(unix[LanguageText::ApplicationTitle], "b");
    EXPECT_EQ(unix[LanguageText::FileMenu], "c");
    for (size_t text = 3; text < unix.texts.size(); ++text) EXPECT_EQ(unix.texts[text], "");
    const language mixed = ReadLanguageFile(dir.Write("mixed.txt", "a\nb\r\nc\n"));
    EXPECT_EQ(mixed[LanguageText::NotUsedLine1], "a\nb");
    EXPECT_EQ(mixed[LanguageText::ApplicationTitle], "c\n");
}

// A line keeps its first MiB: a file without line ends costs no more than that.
TEST(ReadLanguageFile, AVeryLongLineKeepsItsStart) {
    TempDir dir;
    const std::string longLine(kKeptSettingLineBytes + 1000, 'x');
    const language texts =
        ReadLanguageFile(dir.Write("ISDNlanguage.txt", "zero\r\n" + longLine + "\r\n&File\r\n"));
    EXPECT_EQ(texts[LanguageText::ApplicationTitle], longLine.substr(0, kKeptSettingLineBytes));
    EXPECT_EQ(texts[LanguageText::FileMenu], "&File");
}

TEST(ReadLanguageFile, CtrlZEndsTheFile) {
    TempDir dir;
    // The escape ends before the t, which is no hex digit; a letter from a to f there would become
    // part of it.
    const language texts =
        ReadLanguageFile(dir.Write("ISDNlanguage.txt", "zero\r\none\x1atwo\r\n"));
    EXPECT_EQ(texts[LanguageText::NotUsedLine1], "zero");
    EXPECT_EQ(texts[LanguageText::ApplicationTitle], "one");
    EXPECT_EQ(texts[LanguageText::FileMenu], "");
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

// Without a language file the texts are those of the shipped English file; a file that is
// there is taken as it is, however short.
TEST(LoadLanguageTexts, TheFileWhenThereTheBuiltInEnglishOtherwise) {
    const language english = ReadLanguageFile(LINKSCRIBE_SOURCE_DIR "/ISDNlanguage.txt");
    EXPECT_EQ(BuiltInLanguageTexts().texts, english.texts);
    // A fixed text is checked too, as two sets that are both empty would also be equal.
    EXPECT_EQ(BuiltInLanguageTexts()[LanguageText::FirstMissingScript],
              "Cannot find the script file");

    TempDir dir;
    // This call must come before the file is written, as the folder has to lack it for the
    // built-in texts to be used.
    EXPECT_EQ(LoadLanguageTexts(dir.Path()).texts, english.texts);
    dir.Write("ISDNlanguage.txt", "zero\r\nTitle\r\n");
    const language shortFile = LoadLanguageTexts(dir.Path());
    EXPECT_EQ(shortFile[LanguageText::ApplicationTitle], "Title");
    // Texts the file does not reach stay empty; they are not filled in from the built-in ones.
    EXPECT_EQ(shortFile[LanguageText::FirstMissingScript], "");
    dir.Write("ISDNlanguage.txt", "");
    for (const std::string& text : LoadLanguageTexts(dir.Path()).texts) EXPECT_EQ(text, "");
}

#ifndef _WIN32
TEST(LoadLanguageTexts, AnUnreadableFileRaisesIoError) {
    TempDir dir;
    // A name that exists but is no regular file must raise the error instead of falling back to
    // the built-in texts. A plain open for reading would wait here, as nobody writes to the FIFO.
    const std::string fifo = dir.MakeFifo("ISDNlanguage.txt");
    try {
        LoadLanguageTexts(dir.Path());
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file '" + fifo + "': not a regular file");
    }
}
#endif

}  // namespace
}  // namespace linkscribe
