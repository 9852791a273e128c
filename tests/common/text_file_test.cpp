/*
 * Checks the reader and writer for text files whose lines end in CR LF. The reader's rules on line
 * ends, Ctrl-Z and the virtual line end are listed as cases, and the same cases run through both
 * ReadLine and SkipLine. Further tests cover lines that cross the read buffer, kinds of files that
 * are refused, reading a whole file at once, and the exact text of errors. The writer's tests read
 * the bytes back or provoke a failure.
 */
#include "common/text_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

// Wraps ReadLine, which fills a string of the caller's, so that a line can be used inside an
// expression.
std::string NextLine(TextFileReader& reader) {
    std::string line;
    reader.ReadLine(line);
    return line;
}

using test::TempDir;

struct LineCase {
    const char* name;
    std::string bytes;
    // Acts as if one more line end followed the file's bytes: "ab\r\n" gains an empty second line,
    // while "ab" is still one line. After a Ctrl-Z it has no effect, because the file has already
    // ended.
    bool virtualLineEnd;
    std::vector<std::string> lines;  // what a "while not Eof: ReadLine" loop sees
    // Lets the test library show a case by its name instead of its raw bytes.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class TextFileReaderLines : public testing::TestWithParam<LineCase> {};

TEST_P(TextFileReaderLines, ReadsLinesByTheLineRules) {
    const LineCase& c = GetParam();
    TempDir dir;
    TextFileReader reader(dir.Write("f.txt", c.bytes), c.virtualLineEnd);
    std::vector<std::string> lines;
    while (!reader.Eof()) lines.push_back(NextLine(reader));
    EXPECT_EQ(lines, c.lines);
    // Reading at the end gives empty lines and no error.
    EXPECT_EQ(NextLine(reader), "");
    EXPECT_TRUE(reader.Eof());
}

TEST_P(TextFileReaderLines, SkipLinePassesTheSameLines) {
    const LineCase& c = GetParam();
    TempDir dir;
    TextFileReader reader(dir.Write("f.txt", c.bytes), c.virtualLineEnd);
    size_t count = 0;
    for (; !reader.Eof(); ++count) {
        // Skips the lines at even positions and reads those at odd ones, so a skip that stops too
        // early or too late shows up in the next line read. With at(), a surplus line throws
        // instead of reading outside the vector.
        if (count % 2 == 0) {
            reader.SkipLine();
        } else {
            EXPECT_EQ(NextLine(reader), c.lines.at(count));
        }
    }
    EXPECT_EQ(count, c.lines.size());
}

// Some literals are split after "\x1a" because the next letters are hex digits and would join the
// escape. The case with a NUL passes its length, since the string would otherwise end there. The
// lambda turns the names into parts of test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileReaderLines,
    testing::Values(
        LineCase{"Empty", "", false, {}}, LineCase{"CrLf", "ab\r\ncd\r\n", false, {"ab", "cd"}},
        LineCase{"CrOnly", "ab\rcd", false, {"ab", "cd"}},
        LineCase{"LoneLfIsOrdinary", "ab\ncd\n", false, {"ab\ncd\n"}},
        LineCase{"LfBeforeCrBelongsToLine", "a\n\rb", false, {"a\n", "b"}},
        LineCase{"CrCrLf", "a\r\r\nb", false, {"a", "", "b"}},
        LineCase{"NoFinalLineEnd", "ab\r\ncd", false, {"ab", "cd"}},
        LineCase{"EmptyLastLine", "ab\r\n\r\n", false, {"ab", ""}},
        LineCase{"CtrlZEndsFile",
                 "ab\r\ncd\x1a"
                 "ef\r\n",
                 false,
                 {"ab", "cd"}},
        LineCase{"CtrlZAtStart",
                 "\x1a"
                 "ab",
                 false,
                 {}},
        LineCase{"CtrlZAfterLineEnd", "ab\r\n\x1a", false, {"ab"}},
        LineCase{"NulBytesKept", std::string("a\0b\r\n", 5), false, {std::string("a\0b", 3)}},
        LineCase{"VirtualLineEndAfterCrLf", "ab\r\n", true, {"ab", ""}},
        LineCase{"VirtualLineEndWithoutFinalEnd", "ab", true, {"ab"}},
        LineCase{"VirtualLineEndHiddenByCtrlZ", "ab\r\n\x1a", true, {"ab"}},
        LineCase{"VirtualLineEndOnEmptyFile", "", true, {""}}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(TextFileReader, LongLinesCrossTheBuffer) {
    TempDir dir;
    std::string longLine(300000, 'x');
    // An LF far inside the line must not end it, whichever buffer filling it falls into.
    longLine[150000] = '\n';
    TextFileReader reader(dir.Write("f.txt", longLine + "\r\nz"));
    EXPECT_EQ(NextLine(reader), longLine);
    EXPECT_FALSE(reader.Eof());
    EXPECT_EQ(NextLine(reader), "z");
    EXPECT_TRUE(reader.Eof());
}

TEST(TextFileReader, CrLfSplitAcrossBufferBoundary) {
    TempDir dir;
    std::string first(65535, 'a');  // the CR is the buffer's last byte, the LF the next one's first
    TextFileReader reader(dir.Write("f.txt", first + "\r\nb"));
    // The reader has to remember the CR until the next filling and drop the LF then. As a lone LF
    // is an ordinary character, the second line would otherwise be "\nb".
    EXPECT_EQ(NextLine(reader), first);
    EXPECT_EQ(NextLine(reader), "b");
}

TEST(TextFileReader, MissingFileNamesFileAndReason) {
    TempDir dir;
    std::string path = dir.File("missing.trc");
    try {
        TextFileReader reader(path);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file '" + path + "': No such file or directory");
    }
}

TEST(TextFileReader, FolderGivesReadError) {
    TempDir dir;
    try {
        TextFileReader reader(dir.Path());
        // The error may come from the constructor or from this call, but it must say "read" and
        // not "open".
        reader.Eof();
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot read file '" + dir.Path() + "': Is a directory");
    }
}

#ifndef _WIN32  // devices and FIFOs as POSIX has them
// Devices and FIFOs are refused when opened: /dev/zero would give one endless line and a FIFO
// would block the program until someone writes to it.
struct RefusedFile {
    const char* name;
    // Gets the test's own temporary directory, so whatever it creates there lasts as long as the
    // test and is removed with it.
    std::function<std::string(const TempDir&)> make;  // returns the path
    friend void PrintTo(const RefusedFile& c, std::ostream* os) { *os << c.name; }
};

class RefusedFiles : public testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedFiles, AreNeverReadAndNameTheFile) {
    TempDir dir;
    const std::string path = GetParam().make(dir);
    const std::string expected = "Cannot open file '" + path + "': not a regular file";
    // The return type is spelled out so that the message is copied into a string before the
    // exception that owns it is destroyed.
    auto errorOf = [](auto read) -> std::string {
        try {
            read();
        } catch (const IoError& error) {
            return error.what();
        }
        return "no error";
    };
    // The line reader and the whole-file reader must refuse with the same words.
    EXPECT_EQ(errorOf([&] { TextFileReader reader(path); }), expected);
    EXPECT_EQ(errorOf([&] { ReadWholeFile(path); }), expected);
}

// The link shows that the kind of file is judged by what the link leads to, not by the link
// itself.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedFiles,
    testing::Values(
        RefusedFile{"Fifo", [](const TempDir& dir) { return dir.MakeFifo("fifo"); }},
        RefusedFile{"LinkToDevZero",
                    [](const TempDir& dir) { return dir.MakeLink("zero", "/dev/zero"); }},
        RefusedFile{"DevNull", [](const TempDir&) { return std::string("/dev/null"); }}),
    [](const testing::TestParamInfo<RefusedFile>& info) { return std::string(info.param.name); });

TEST(TextFileReader, AnyKindOfFileWhenAsked) {
    // The last argument lifts the refusal that the default gives for the same path above; the
    // device is empty, so the reader is at its end at once.
    TextFileReader reader("/dev/null", false, FileKinds::Any);
    EXPECT_TRUE(reader.Eof());
}
#endif

TEST(ReadWholeFile, ReadsAllOrTheFirstBytes) {
    TempDir dir;
    // The explicit length keeps the NUL and what follows it, which shows that the reading goes by
    // size.
    const std::string bytes("abc\0def", 7);
    const std::string path = dir.Write("f.rtf", bytes);
    EXPECT_EQ(ReadWholeFile(path), bytes);
    EXPECT_EQ(ReadWholeFile(path, 3), "abc");
    EXPECT_EQ(ReadWholeFile(dir.Write("empty", "")), "");
    try {
        ReadWholeFile(dir.Path());
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot read file '" + dir.Path() + "': Is a directory");
    }
}

TEST(TextFileWriter, WritesBytesAndCrLf) {
    TempDir dir;
    TextFileWriter writer;
    writer.Create(dir.File("out.txt"));
    writer.WriteLine("a");
    // Write adds no line end, unlike WriteLine, and passes NUL and 0xff through unchanged. The
    // whole file is 7 bytes: one letter, CR LF, these two, CR LF.
    writer.Write(std::string("\0\xff", 2));
    writer.WriteLineEnd();
    writer.Close();
    EXPECT_EQ(test::ReadFileBytes(dir.File("out.txt")), std::string("a\r\n\0\xff\r\n", 7));
}

// The writer does not create missing folders; the message gives the full path it was asked for.
TEST(TextFileWriter, CreateInMissingFolderNamesFileAndReason) {
    TempDir dir;
    std::string path = dir.File("no/such/out.##s");
    TextFileWriter writer;
    try {
        writer.Create(path);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file '" + path + "': No such file or directory");
    }
}

#ifdef __linux__  // a full disk on demand
TEST(TextFileWriter, FullDiskIsReported) {
    TextFileWriter writer;
    writer.Create("/dev/full");
    // An exception here would escape and fail the test, so this small write has to succeed and the
    // error must come from Close. Code that needs to know whether its output reached the disk has
    // to call Close itself.
    writer.Write(std::string(100, 'x'));
    EXPECT_THROW(writer.Close(), IoError);
}
#endif

}  // namespace
}  // namespace linkscribe
