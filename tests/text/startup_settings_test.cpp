/*
 * Checks how the startup settings are read from a file of three lines and how that text is put
 * together. Reading keeps each line as it stands, and the third turns the default file on only if
 * it is exactly TRUE. Failures to open must name the file in the message of an IoError.
 */
#include "text/startup_settings.h"

#include <gtest/gtest.h>

#include "common/io_error.h"
#include "support/temp_dir.h"

namespace linkscribe {
namespace {

using test::ReadFileBytes;
using test::TempDir;

// The three strings are the expected lines in file order; a line that the file does not have is
// expected to be empty.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::string folder, traceFile, switchLine;
    bool enabled;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class ReadSettingsTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadSettingsTest, ReadsThreeLinesAsTheyStand) {
    const ReadCase& c = GetParam();
    TempDir dir;
    const StartupSettings s = ReadStartupSettings(dir.Write(kStartupSettingsFileName, c.bytes));
    EXPECT_EQ(s.defaultFolder, c.folder);
    EXPECT_EQ(s.defaultTraceFile, c.traceFile);
    EXPECT_EQ(s.switchLine, c.switchLine);
    EXPECT_EQ(s.DefaultFileEnabled(), c.enabled);
}

// The bytes decide what ends a line. If there is a CR, lines end at CR with or without LF, and a
// lone LF is ordinary text: "/d\n/x\r\nTRUE\n" gives "/d\n/x" and "TRUE\n", so the switch is
// empty. Only without a CR does LF end lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadSettingsTest,
    testing::Values(
        ReadCase{"Full", "/d\r\n/d/x.trc\r\nTRUE\r\n", "/d", "/d/x.trc", "TRUE", true},
        ReadCase{"NoFinalLineEnd", "/d\r\n/d/x.trc\r\nTRUE", "/d", "/d/x.trc", "TRUE", true},
        ReadCase{"FalseSwitch", "/d\r\n/x\r\nFALSE\r\n", "/d", "/x", "FALSE", false},
        ReadCase{"LowerCaseTrue", "/d\r\n/x\r\ntrue\r\n", "/d", "/x", "true", false},
        ReadCase{"MixedCaseTrue", "/d\r\n/x\r\nTrue\r\n", "/d", "/x", "True", false},
        ReadCase{"TrueAndBlank", "/d\r\n/x\r\nTRUE \r\n", "/d", "/x", "TRUE ", false},
        ReadCase{"BlanksKept", " /d \r\n /x\r\nTRUE\r\n", " /d ", " /x", "TRUE", true},
        ReadCase{"ShortFile", "/d\r\n", "/d", "", "", false},
        ReadCase{"EmptyFile", "", "", "", "", false},
        ReadCase{"ExtraLinesIgnored", "a\r\nb\r\nTRUE\r\nmore\r\n", "a", "b", "TRUE", true},
        ReadCase{"LfOnly", "/d\n/x\nTRUE\n", "/d", "/x", "TRUE", true},
        ReadCase{"OneCrKeepsLoneLfs", "/d\n/x\r\nTRUE\n", "/d\n/x", "TRUE\n", "", false},
        ReadCase{"CrOnly", "/d\r/x\rTRUE\r", "/d", "/x", "TRUE", true}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// An empty entry still gets its line break; without it the later lines would move up and be read
// as the wrong setting.
TEST(StartupSettingsTest, TextIsThreeLinesWithCrLf) {
    EXPECT_EQ(StartupSettingsText("/d", "", false), "/d\r\n\r\nFALSE\r\n");
    EXPECT_EQ(StartupSettingsText("", "/x.trc", true), "\r\n/x.trc\r\nTRUE\r\n");
}

TEST(StartupSettingsTest, ReadErrorsNameTheFile) {
    TempDir dir;
    // The folder "no" was never made, so the open itself fails.
    const std::string missing = dir.File("no/ISDNsetup2.txt");
    try {
        ReadStartupSettings(missing);
        // FAIL returns from the test and throws nothing, so the handler below cannot catch it.
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file '" + missing + "': No such file or directory");
    }
#ifndef _WIN32  // a FIFO as POSIX has it
    // An ordinary open for reading waits on a FIFO until a writer comes, so the reader has to
    // refuse it without hanging.
    const std::string fifo = dir.MakeFifo(kStartupSettingsFileName);
    try {
        ReadStartupSettings(fifo);
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file '" + fifo + "': not a regular file");
    }
#endif
}

}  // namespace
}  // namespace linkscribe
