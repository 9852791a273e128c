// The command-line edge of a failed conversion: exit code 1, one line naming the file and the
// reason, no output file (an earlier one stays as it was), the trace untouched, and no file
// left or changed anywhere (the temporary folder included).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "robustness/robustness_support.h"
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

struct CliCase {
    const char* name;
    const char* trace;   // relative to the case's folder
    const char* output;  // the -o argument, relative to the case's folder
    const char* error;   // the expected standard error; {dir} is the case's folder
    std::function<void(const TempDir&)> prepare = nullptr;  // more files in the folder
};

void PrintTo(const CliCase& c, std::ostream* out) {
    *out << c.name;
}

const CliCase kCliCases[] = {
    {"MissingTrace", "missing.trc", "out.txt",
     "linkscribe-convert: Cannot open file '{dir}/missing.trc': No such file or directory\n"},
    {"FolderAsTrace", "folder.trc", "out.txt",
     "linkscribe-convert: Cannot read file '{dir}/folder.trc': Is a directory\n"},
    {"OutputFolderMissing", "trace.trc", "missing/out.txt",
     "linkscribe-convert: Cannot create file '{dir}/missing/out.txt': No such file or "
     "directory\n"},
    {"OutputIsAFolder", "trace.trc", "folder.trc",
     "linkscribe-convert: Cannot create file '{dir}/folder.trc': Is a directory\n"},
    {"MissingTraceKeepsEarlierOutput", "missing.trc", "earlier.txt",
     "linkscribe-convert: Cannot open file '{dir}/missing.trc': No such file or directory\n"},
    // Devices and FIFOs in the place of the trace and the support files: refused at once.
    {"DevZeroAsTrace", "zero.trc", "out.txt",
     "linkscribe-convert: Cannot open file '{dir}/zero.trc': not a regular file\n",
     [](const TempDir& dir) { dir.MakeLink("zero.trc", "/dev/zero"); }},
    // A FIFO is read once into a copy of the trace; one that nothing writes into is refused.
    {"FifoAsTrace", "fifo.trc", "out.txt",
     "linkscribe-convert: Cannot read file '{dir}/fifo.trc': nothing writes into this pipe\n",
     [](const TempDir& dir) { dir.MakeFifo("fifo.trc"); }},
    {"FifoAsLanguageFile", "trace.trc", "out.txt",
     "linkscribe-convert: Cannot open file '{dir}/program/ISDNlanguage.txt': not a regular "
     "file\n",
     [](const TempDir& dir) { dir.MakeFifo("program/ISDNlanguage.txt"); }},
    {"DevZeroAsStartScript", "trace.trc", "earlier.txt",
     "linkscribe-convert: Cannot open file '{dir}/program/ScriptFiles/StartScript.txt': not a "
     "regular file\n",
     [](const TempDir& dir) {
         std::filesystem::remove(dir.File("program/ScriptFiles/StartScript.txt"));
         dir.MakeLink("program/ScriptFiles/StartScript.txt", "/dev/zero");
     }},
};

class CliBadInput : public testing::TestWithParam<CliCase> {};

TEST_P(CliBadInput, FailsWithOneLineAndNoOutput) {
    const CliCase& c = GetParam();
    TempDir dir;
    dir.Write("program/ScriptFiles/StartScript.txt", "#decoded\r\n");
    dir.Write("trace.trc", "--------- W@tchUSB\r\n12.03.04 10:00:00.000 N      02 01 00\r\n\r\n");
    dir.Write("earlier.txt", "an earlier result\r\n");
    std::filesystem::create_directory(dir.File("folder.trc"));
    std::filesystem::create_directory(dir.File("tmp"));
    if (c.prepare) c.prepare(dir);
    const std::string trace = dir.File(c.trace);
    const std::string output = dir.File(c.output);
    const bool outputExisted = std::filesystem::exists(output);
    const std::string outputBefore =
        std::filesystem::is_regular_file(output) ? ReadFileBytes(output) : "";
    const TraceSnapshot before = TakeSnapshot(trace);
    const auto treeBefore = TakeTreeSnapshot(dir.Path());

    const std::string command = "TMPDIR='" + dir.File("tmp") + "' '" + LINKSCRIBE_CLI +
                                "' --program-folder '" + dir.File("program") + "' -o '" + output +
                                "' '" + trace + "' >'" + dir.File("stdout") + "' 2>'" +
                                dir.File("stderr") + "'";
    const int status = std::system(command.c_str());

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string expected = c.error;
    expected.replace(expected.find("{dir}"), 5, dir.Path());
    EXPECT_EQ(ReadFileBytes(dir.File("stderr")), expected);
    EXPECT_EQ(ReadFileBytes(dir.File("stdout")), "");
    EXPECT_EQ(std::filesystem::exists(output), outputExisted);
    if (std::filesystem::is_regular_file(output)) {
        EXPECT_EQ(ReadFileBytes(output), outputBefore);
    }
    EXPECT_EQ(TakeSnapshot(trace), before);
    ExpectSameTree(TakeTreeSnapshot(dir.Path()), treeBefore, {"stdout", "stderr"});
}

INSTANTIATE_TEST_SUITE_P(Cases, CliBadInput, testing::ValuesIn(kCliCases),
                         [](const testing::TestParamInfo<CliCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace linkscribe::test
