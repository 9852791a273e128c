/*
 * Writes small files into temporary folders and checks how they are cut into lines, read whole and
 * written back. One table of byte strings drives three parameterised tests: each row is read
 * straight through, read with every other line skipped, and read again after a rewind. Separate
 * tests cover what depends on size, such as lines that cross the reader's buffer, lines cut to a
 * kept length and how long a line's view lasts. The others pin the wording of the errors, the
 * refusal of devices and FIFOs, and the exact bytes the writer produces.
 */
#include "common/text_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

// Goes through ReadLine and hands back a string of its own, which can be collected while reading
// goes on. The member function of the same name returns a view that lasts only until the next
// read.
std::string NextLine(TextFileReader& reader) {
    std::string line;
    reader.ReadLine(line);
    return line;
}

using test::TempDir;

// One row of the table: the file's bytes, the one option, and what reading them must give.
struct LineCase {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // A std::string, so that a row can hold NUL bytes; such a row must give the length, as a plain
    // literal would end at the NUL.
    std::string bytes;
    bool closeLastLine;
    std::vector<std::string> lines;  // what a "while not Eof: ReadLine" loop sees
    // With closeLastLine, "ab\r\ncd" gives the three lines "ab", "cd" and "", but the count stays
    // 2.
    std::uint64_t lineCount;         // LinesRead at the end: the lines closeLastLine adds not
    // googletest finds this by argument-dependent lookup and prints the row's name in place of its
    // raw bytes, which can run to 200000.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class TextFileReaderLines : public testing::TestWithParam<LineCase> {};

TEST_P(TextFileReaderLines, ReadsLinesByTheLineRules) {
    const LineCase& c = GetParam();
    TempDir dir;
    TextFileReader reader(dir.Write("f.txt", c.bytes), {.closeLastLine = c.closeLastLine});
    std::vector<std::string> lines;
    while (!reader.Eof()) lines.push_back(NextLine(reader));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(reader.LinesRead(), c.lineCount);
    // Reading at the end gives empty lines and no error.
    EXPECT_EQ(NextLine(reader), "");
    // The read past the end must leave both the end state and the count as they were.
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(reader.LinesRead(), c.lineCount);
}

TEST_P(TextFileReaderLines, SkipLinePassesTheSameLines) {
    const LineCase& c = GetParam();
    TempDir dir;
    TextFileReader reader(dir.Write("f.txt", c.bytes), {.closeLastLine = c.closeLastLine});
    size_t count = 0;
    for (; !reader.Eof(); ++count) {
        // Skips the even lines and reads the odd ones, so a skip that stops too early or too late
        // spoils the next line read. For "a\r\r\nb" it skips "a", reads "" and skips "b".
        if (count % 2 == 0) {
            reader.SkipLine();
        } else {
            // at() throws if the reader gives more lines than the row has, where [] would read
            // past the vector. An extra line that falls on a skip is caught by the count below.
            EXPECT_EQ(NextLine(reader), c.lines.at(count));
        }
    }
    EXPECT_EQ(count, c.lines.size());
    EXPECT_EQ(reader.LinesRead(), c.lineCount);
}

TEST_P(TextFileReaderLines, RewindReadsTheSameLinesAgain) {
    const LineCase& c = GetParam();
    TempDir dir;
    TextFileReader reader(dir.Write("f.txt", c.bytes), {.closeLastLine = c.closeLastLine});
    // Moves the reader off the start, so that Rewind has something to undo.
    NextLine(reader);
    reader.Rewind();
    std::vector<std::string> lines;
    while (!reader.Eof()) lines.push_back(NextLine(reader));
    EXPECT_EQ(lines, c.lines);
    // The count must start again too: for "ab\r\ncd\r\n" it is 2, not 3 with the line read before
    // the rewind.
    EXPECT_EQ(reader.LinesRead(), c.lineCount);
}

// Whether LF ends a line depends on the text up to the first Ctrl-Z (0x1a). In "a\nb\r\nc" the one
// CR makes the earlier LF ordinary, giving "a\nb" and "c"; in "ab\ncd\x1a\r\r" the CRs lie behind
// the Ctrl-Z and do not count, giving "ab" and "cd". Literals are split after \x1a where hex
// digits follow, since the escape would take them in.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileReaderLines,
    testing::Values(
        LineCase{"Empty", "", false, {}, 0},
        LineCase{"CrLf", "ab\r\ncd\r\n", false, {"ab", "cd"}, 2},
        LineCase{"CrOnly", "ab\rcd", false, {"ab", "cd"}, 2},
        LineCase{"LoneLfIsOrdinaryBesideACr", "ab\ncd\n\r", false, {"ab\ncd\n"}, 1},
        LineCase{"LfBeforeCrBelongsToLine", "a\n\rb", false, {"a\n", "b"}, 2},
        LineCase{"CrCrLf", "a\r\r\nb", false, {"a", "", "b"}, 3},
        LineCase{"NoFinalLineEnd", "ab\r\ncd", false, {"ab", "cd"}, 2},
        LineCase{"EmptyLastLine", "ab\r\n\r\n", false, {"ab", ""}, 2},
        LineCase{"CtrlZEndsFile",
                 "ab\r\ncd\x1a"
                 "ef\r\n",
                 false,
                 {"ab", "cd"},
                 2},
        LineCase{"CtrlZAtStart",
                 "\x1a"
                 "ab",
                 false,
                 {},
                 0},
        LineCase{"CtrlZAfterLineEnd", "ab\r\n\x1a", false, {"ab"}, 1},
        LineCase{"NulBytesKept", std::string("a\0b\r\n", 5), false, {std::string("a\0b", 3)}, 1},
        // A text without any CR and with an LF has LF line ends, as Unix writes them.
        LineCase{"LfOnly", "ab\ncd\n", false, {"ab", "cd"}, 2},
        LineCase{"LfOnlyWithoutFinalLineEnd", "ab\n\ncd", false, {"ab", "", "cd"}, 3},
        LineCase{"LfOnlyUpToTheCtrlZ",
                 "ab\ncd\x1a"
                 "\r\r",
                 false,
                 {"ab", "cd"},
                 2},
        LineCase{"OneCrFarBehindKeepsLfOrdinary",
                 "a\nb\n" + std::string(200000, 'x') + "\r",
                 false,
                 {"a\nb\n" + std::string(200000, 'x')},
                 1},
        LineCase{"CrLfAfterLfOnlyLine", "a\nb\r\nc", false, {"a\nb", "c"}, 2},
        // closeLastLine: as though a line end and an empty line followed where the text does
        // not already end with two line ends; an empty text stays empty.
        LineCase{"CloseAfterText", "ab\r\ncd", true, {"ab", "cd", ""}, 2},
        LineCase{"CloseAfterOneLineEnd", "ab\r\n", true, {"ab", ""}, 1},
        LineCase{"CloseAfterTwoLineEnds", "ab\r\n\r\n", true, {"ab", ""}, 2},
        LineCase{"CloseAfterALoneLineEnd", "\r\n", true, {"", ""}, 1},
        LineCase{"CloseAfterCrCr", "ab\r\r", true, {"ab", ""}, 2},
        LineCase{"CloseAfterLoneCr", "ab\r", true, {"ab", ""}, 1},
        LineCase{"CloseInFrontOfCtrlZ",
                 "ab\x1a"
                 "cd\r\n",
                 true,
                 {"ab", ""},
                 1},
        LineCase{"CloseInFrontOfCtrlZAfterLineEnd", "ab\r\n\x1a", true, {"ab", ""}, 1},
        LineCase{"CloseLfOnly", "ab\ncd", true, {"ab", "cd", ""}, 2},
        LineCase{"CloseEmptyFile", "", true, {}, 0},
        LineCase{"CloseCtrlZOnly", "\x1a", true, {}, 0}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

// A line longer than the reading keeps is cut there; the rest is passed over, line ends and
// all rules still seen in it, so the memory stays what the bound says.
TEST(TextFileReader, KeepsOnlyTheStartOfLongLines) {
    TempDir dir;
    // The LF inside is ordinary because the file has CRs, so this is one line of 140002 bytes,
    // more than two buffers long.
    const std::string longLine = std::string(70000, 'x') + "\ny" + std::string(70000, 'z');
    TextFileReader reader(dir.Write("f.txt", "abcdef\r\n" + longLine + "\r\nshort\r\nend"),
                          {.keptLineBytes = 4});
    EXPECT_EQ(reader.NextLine(), "abcd");
    EXPECT_EQ(reader.NextLine(), "xxxx");
    EXPECT_EQ(reader.NextLine(), "shor");
    EXPECT_EQ(reader.NextLine(), "end");
    EXPECT_TRUE(reader.Eof());
    // The cut line counts once, however much of it was dropped.
    EXPECT_EQ(reader.LinesRead(), 4u);
    // Bytes passed over count as read, so the two sizes meet at the end.
    EXPECT_EQ(reader.BytesRead(), reader.SizeAtOpen());
}

// A line's view lasts past Eof, also when the line ends just at the end of the buffer.
TEST(TextFileReader, LineViewLastsUntilTheNextRead) {
    TempDir dir;
    // The three lengths move the line end across the edge of the 65536-byte buffer: CR LF just
    // inside it, CR as its last byte with LF behind, and both behind.
    for (const std::size_t first : {65534u, 65535u, 65536u}) {
        const std::string a(first, 'a');
        TextFileReader reader(dir.Write("f.txt", a + "\r\nb"));
        const std::string_view line = reader.NextLine();
        // Called between taking the view and using it, on purpose: to know whether more follows,
        // Eof may have to fetch bytes, and the view must survive that.
        EXPECT_FALSE(reader.Eof());
        EXPECT_EQ(line, a) << first;
        EXPECT_EQ(reader.NextLine(), "b");
    }
}

// The LF rule needs the whole text: a CR far behind the first LF, past the buffer, keeps the
// Overview's rule, and looking ahead leaves the reading where it was.
TEST(TextFileReader, LineEndsDecidedFromTheWholeText) {
    TempDir dir;
    // 3 MiB, far more than one buffer, so the deciding CR cannot be seen in the first read.
    const std::string middle(3 << 20, 'm');
    TextFileReader mixed(dir.Write("mixed.txt", "a\nb\n" + middle + "\r\nc"));
    EXPECT_EQ(mixed.NextLine(), "a\nb\n" + middle);
    EXPECT_EQ(mixed.NextLine(), "c");
    // Here the only CR stands behind the Ctrl-Z, so LF ends the lines, as if that CR were not
    // there.
    TextFileReader unix(dir.Write("unix.txt", "a\nb\n" + middle + "\nc\x1a\r"));
    EXPECT_EQ(unix.NextLine(), "a");
    EXPECT_EQ(unix.NextLine(), "b");
    EXPECT_EQ(unix.NextLine(), middle);
    EXPECT_EQ(unix.NextLine(), "c");
    EXPECT_TRUE(unix.Eof());
}

TEST(LfLineBreaks, CrAndCrLfBecomeLf) {
    // CR LF becomes one LF, not two, an LF stays as it is, and a CR at the very end is changed as
    // well.
    EXPECT_EQ(LfLineBreaks("a\rb\r\nc\nd\r"), "a\nb\nc\nd\n");
    EXPECT_EQ(LfLineBreaks(""), "");
}

TEST(TextFileReader, LongLinesCrossTheBuffer) {
    TempDir dir;
    // Spans five buffers, with an LF in the third that must stay in the line, as the file's only
    // CR comes behind it.
    std::string longLine(300000, 'x');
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
    EXPECT_EQ(NextLine(reader), first);
    // Were the LF not taken together with the CR before it, this line would be "\nb".
    EXPECT_EQ(NextLine(reader), "b");
}

TEST(TextFileReader, MissingFileNamesFileAndReason) {
    TempDir dir;
    std::string path = dir.File("missing.trc");
    try {
        TextFileReader reader(path);
        // Reached only when the constructor does not throw; without it a reader that accepts the
        // path would pass the test.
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
        // Opening and first read are both inside the try, so the test holds whichever of them
        // reports the folder.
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
    // Makes the file inside the running test's own folder, so it is called from the test and not
    // when the table is built.
    std::function<std::string(const TempDir&)> make;  // returns the path
    friend void PrintTo(const RefusedFile& c, std::ostream* os) { *os << c.name; }
};

class RefusedFiles : public testing::TestWithParam<RefusedFile> {};

TEST_P(RefusedFiles, AreNeverReadAndNameTheFile) {
    TempDir dir;
    const std::string path = GetParam().make(dir);
    const std::string expected = "Cannot open file '" + path + "': not a regular file";
    // Turns a throw into its message and a normal return into "no error", so both ways of reading
    // can be compared with one expected text.
    auto errorOf = [](auto read) -> std::string {
        try {
            read();
        } catch (const IoError& error) {
            return error.what();
        }
        return "no error";
    };
    // Constructs the reader and reads nothing, so the refusal has to come from opening.
    EXPECT_EQ(errorOf([&] { TextFileReader reader(path); }), expected);
    EXPECT_EQ(errorOf([&] { ReadWholeFile(path); }), expected);
}

// The link row shows that the target decides the kind: a link in an ordinary folder is refused
// when it leads to a device.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RefusedFiles,
    testing::Values(
        RefusedFile{"Fifo", [](const TempDir& dir) { return dir.MakeFifo("fifo"); }},
        RefusedFile{"LinkToDevZero",
                    [](const TempDir& dir) { return dir.MakeLink("zero", "/dev/zero"); }},
        RefusedFile{"DevNull", [](const TempDir&) { return std::string("/dev/null"); }}),
    [](const testing::TestParamInfo<RefusedFile>& info) { return std::string(info.param.name); });

TEST(TextFileReader, AnyKindOfFileWhenAsked) {
    // The same path is refused in the DevNull row above; only the option differs. The device gives
    // no bytes, so the end is there at once.
    TextFileReader reader("/dev/null", {.kinds = FileKinds::Any});
    EXPECT_TRUE(reader.Eof());
}
#endif

TEST(ReadWholeFile, ReadsAllOrTheFirstBytes) {
    TempDir dir;
    // Seven bytes with a NUL in the middle: the length is given here, and a read that stopped at
    // the NUL would return only "abc".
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
    writer.Write(std::string("\0\xff", 2));
    writer.WriteLineEnd();
    // Close comes before the file is read back, as bytes may still wait in the writer until then.
    writer.Close();
    // WriteLine adds CR LF by itself, Write adds nothing: 'a', CR, LF, the two raw bytes, CR, LF
    // make 7.
    EXPECT_EQ(test::ReadFileBytes(dir.File("out.txt")), std::string("a\r\n\0\xff\r\n", 7));
}

TEST(TextFileWriter, CreateInMissingFolderNamesFileAndReason) {
    TempDir dir;
    // Two folder levels are missing; Create makes neither and reports the failure.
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
    // Stands outside the EXPECT_THROW, so this short write must go through quietly. The error
    // comes with Close, and a caller who never calls it would not learn of the full disk here.
    writer.Write(std::string(100, 'x'));
    EXPECT_THROW(writer.Close(), IoError);
}
#endif

}  // namespace
}  // namespace linkscribe
