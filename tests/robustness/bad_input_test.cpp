// Bad input of every kind through a whole conversion: each case either converts with the
// documented result or fails with an I/O error that names the file and the reason, the trace
// file is never touched (same bytes, same modification time), and nothing but the output
// file changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "common/language_file.h"
#include "common/paths.h"
#include "conversion/convert_trace.h"
#include "robustness/robustness_support.h"
#include "support/fake_conversion_host.h"
#include "support/recording_notifier.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

// What stands at a file's place: a regular file with the given bytes, nothing, a folder, a
// FIFO nobody writes to, or a link to the endless /dev/zero.
enum class FileKind { kFile, kMissing, kFolder, kFifo, kEndlessDevice };

struct BadInputCase {
    const char* name;
    FileKind kind = FileKind::kFile;       // of the trace
    std::function<std::string()> trace{};  // the trace's bytes, made at test time
    std::map<std::string, std::string> scripts = {{"StartScript.txt", "#decoded\r\n"}};
    // Script files that are no regular file, by name in ScriptFiles.
    std::map<std::string, FileKind> scriptKinds{};
    // Script files made at test time (large ones), by name in ScriptFiles.
    std::map<std::string, std::function<void(const std::string& path)>> makeScripts{};
    std::function<std::string()> languageFile{};  // ISDNlanguage.txt, when set
    bool blockOutput = false;  // a folder stands where the output file would be created
    // The I/O error expected, with {trace}, {output} and {scripts} for the paths; empty:
    // success.
    std::string error{};
    // For a conversion that succeeds: the output bytes expected, or a check of them.
    std::function<std::string()> output{};
    std::function<void(const std::string& output, const std::vector<std::string>& messages)>
        check{};
    std::vector<std::string> messages{};  // the engine's messages, when no check is given
};

void PrintTo(const BadInputCase& c, std::ostream* out) {
    *out << c.name;
}

// A W@tchUSB frame line with the given octets ("02 01 7f"), received.
std::string WatchLine(const std::string& octets) {
    return "12.03.04 10:00:00.000 N      " + octets + "\r\n";
}
constexpr char kWatchFirstLine[] = "W@tchUSB-trace\r\n";

std::string Repeat(const std::string& text, size_t times) {
    std::string result;
    result.reserve(text.size() * times);
    for (size_t i = 0; i < times; ++i) result += text;
    return result;
}

// octets "02 01 00 ..." of count octets, each the low byte of its index.
std::string CountingOctets(int count) {
    std::string octets;
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < count; ++i) {
        if (i > 0) octets += ' ';
        octets += kHex[(i >> 4) & 15];
        octets += kHex[i & 15];
    }
    return octets;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

void MakeFile(const TempDir& dir, const std::string& name, FileKind kind) {
    switch (kind) {
        case FileKind::kFolder:
            std::filesystem::create_directories(dir.File(name));
            break;
        case FileKind::kFifo:
            dir.MakeFifo(name);
            break;
        case FileKind::kEndlessDevice:
            dir.MakeLink(name, "/dev/zero");
            break;
        case FileKind::kFile:
        case FileKind::kMissing:
            break;
    }
}

// A sparse file: sizes far beyond what a script may hold cost no disk space.
void MakeSparseFile(const std::string& path, std::uintmax_t size) {
    std::ofstream(path, std::ios::binary) << "#head\r\n";
    std::filesystem::resize_file(path, size);
}

const BadInputCase kCases[] = {
    {.name = "MissingTrace",
     .kind = FileKind::kMissing,
     .error = "Cannot open file '{trace}': No such file or directory"},
    {.name = "FolderAsTrace",
     .kind = FileKind::kFolder,
     .error = "Cannot read file '{trace}': Is a directory"},
    // Devices and FIFOs are refused when they are opened: never one endless line, no hang.
    {.name = "FifoAsTrace",
     .kind = FileKind::kFifo,
     .error = "Cannot open file '{trace}': not a regular file"},
    {.name = "DevZeroAsTrace",
     .kind = FileKind::kEndlessDevice,
     .error = "Cannot open file '{trace}': not a regular file"},
    {.name = "DevZeroAsStartScript",
     .trace = [] { return kWatchFirstLine + WatchLine("02 01") + "\r\n"; },
     .scripts = {},
     .scriptKinds = {{"StartScript.txt", FileKind::kEndlessDevice}},
     .error = "Cannot open file '{scripts}/StartScript.txt': not a regular file"},
    {.name = "FifoAsCalledScript",
     .trace = [] { return kWatchFirstLine + WatchLine("02 01") + "\r\n"; },
     .scripts = {{"StartScript.txt", "xxxxxxxx  script(q931\\setup)\r\n"}},
     .scriptKinds = {{"q931/setup.txt", FileKind::kFifo}},
     .error = "Cannot open file '{scripts}/q931/setup.txt': not a regular file"},
    // A control character in a called name: a missing file, whatever file the name would
    // reach if the NUL cut it short (secret.dat beside the program folder).
    {.name = "NulInScriptName",
     .trace = [] { return kWatchFirstLine + WatchLine("02 01") + "\r\n"; },
     .scripts = {{"StartScript.txt", std::string("xxxxxxxx  script(..\\..\\secret.dat") + '\0' +
                                         ")\r\nxxxxxxxx  script(tab\there)\r\n#after\r\n"},
                 {"tab\there.txt", "#not read either\r\n"}},
     .output = [] { return WatchBlock(1, "02 01") + "after\r\n"; },
     .messages = {std::string(" 'secret.dat") + '\0' + ".txt'\r", "\r"}},
    // Empty and comment lines are not kept: 20 MB of them cost no memory.
    {.name = "TwentyMegabytesOfEmptyLines",
     .trace = [] { return kWatchFirstLine + WatchLine("02 01") + "\r\n"; },
     .scripts = {{"StartScript.txt", std::string(10'000'000, '\r') +
                                         Repeat("rem a comment\r", 700'000) + "#decoded\r\n"}},
     .output = [] { return WatchBlock(1, "02 01") + "decoded\r\n"; }},
    {.name = "ScriptFileOverSixtyFourMegabytes",
     .trace = [] { return kWatchFirstLine + WatchLine("02 01") + "\r\n"; },
     .scripts = {},
     .makeScripts = {{"StartScript.txt",
                      [](const std::string& path) { MakeSparseFile(path, (64 << 20) + 1); }}},
     .error = "Cannot open file '{scripts}/StartScript.txt': a script file may hold at most 64 MB"},
    // Lines that are kept, too many for memory: refused when the bound is reached.
    {.name = "ScriptsOverTheMemoryBound",
     .trace = [] { return kWatchFirstLine + WatchLine("02 01") + "\r\n"; },
     .scripts = {{"StartScript.txt", "xxxxxxxx  script(a)\r\nxxxxxxxx  script(b)\r\n"},
                 {"a.txt", Repeat("(\r", 1'500'000)},
                 {"b.txt", Repeat("(\r", 2'000'000)}},
     .error = "Cannot read file '{scripts}/b.txt': the script files need more than 512 MB of "
              "memory"},
    {.name = "EmptyFile", .trace = [] { return std::string(); }, .output = [] { return ""; }},
    // Every byte value but Ctrl-Z, then NUL bytes, between two frames: the junk is skipped.
    {.name = "BinaryBetweenFrames",
     .trace =
         [] {
             std::string junk;
             for (int value = 0; value < 256; ++value) {
                 if (value != kCtrlZ) junk.push_back(static_cast<char>(value));
             }
             junk += std::string(1000, '\0') + "\r\n";
             return kWatchFirstLine + WatchLine("02 01 00") + junk + WatchLine("02 01 02") + "\r\n";
         },
     .output =
         [] {
             return WatchBlock(1, "02 01 00") + "decoded\r\n" + WatchBlock(2, "02 01 02") +
                    "decoded\r\n";
         }},
    // All 256 byte values: Ctrl-Z (26) ends the trace, so the frame behind it is not read.
    {.name = "AllByteValuesEndAtCtrlZ",
     .trace =
         [] {
             std::string bytes = kWatchFirstLine + WatchLine("02 01 00");
             for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
             return bytes + "\r\n" + WatchLine("02 01 02") + "\r\n";
         },
     .output = [] { return WatchBlock(1, "02 01 00") + "decoded\r\n"; }},
    {.name = "OnlyNulBytes",
     .trace = [] { return std::string(100000, '\0'); },
     .output = [] { return ""; }},
    // A frame line of 50 MB: the octets behind the 260th are dropped.
    {.name = "FiftyMegabyteLine",
     .trace =
         [] {
             return kWatchFirstLine +
                    WatchLine(CountingOctets(256) + " " + Repeat("ab ", 50'000'000 / 3) + "cd") +
                    "\r\n";
         },
     .output = [] { return WatchBlock(1, CountingOctets(256) + " ab ab ab ab") + "decoded\r\n"; }},
    {.name = "FiftyMegabyteLineOfText",
     .trace = [] { return std::string(50'000'000, 'x'); },
     .output = [] { return ""; }},
    // Ten million empty lines between two Tevitel frames.
    {.name = "TenMillionEmptyLines",
     .trace =
         [] {
             return TevitelLine("02 01 00 00") + Repeat("\r\n", 10'000'000) +
                    TevitelLine("02 01 02 00") + "\r\n";
         },
     .output =
         [] {
             return TevitelBlock(1, "02 01 00 00") + "decoded\r\n" +
                    TevitelBlock(2, "02 01 02 00") + "decoded\r\n";
         }},
    // Frame lines of 2,000 octets in each format: every frame keeps its first 260 octets.
    {.name = "TwoThousandOctetsWatchUsb",
     .trace = [] { return kWatchFirstLine + WatchLine(CountingOctets(2000)) + "\r\n"; },
     .output = [] { return WatchBlock(1, CountingOctets(260)) + "decoded\r\n"; }},
    {.name = "TwoThousandOctetsCapidog",
     .trace =
         [] {
             return "12.03.04 10:00:00.00  >      " + CountingOctets(2000) + "\r\n" +
                    "                             " + CountingOctets(2000) + "\r\n\r\n";
         },
     .output = [] { return CapidogBlock(1, "10:00:00.00", CountingOctets(260)) + "decoded\r\n"; }},
    {.name = "TwoThousandOctetsTevitel",
     .trace = [] { return TevitelLine(CountingOctets(2000)) + "\r\n"; },
     .output = [] { return TevitelBlock(1, CountingOctets(260)) + "decoded\r\n"; }},
    // 10,000 nested brackets: entered after a match, skipped after a mismatch.
    {.name = "TenThousandDeepBrackets",
     .trace = [] { return kWatchFirstLine + WatchLine("02 01 7f 05") + "\r\n"; },
     .scripts = {{"StartScript.txt",
                  "00000010  first\r\n" + Repeat("(\r\n", 10000) + "00000001  second\r\n" +
                      Repeat(")\r\n", 10000) + "11111111  never\r\n" + Repeat("{\r\n", 10000) +
                      "#skipped blocks still echo\r\n" + "xxxxxxxx  not decoded\r\n" +
                      Repeat("}\r\n", 10000) + "xxxxxxxx  third\r\n"}},
     .output =
         [] {
             return WatchBlock(1, "02 01 7f 05") + "02  00000010  first\r\n" +
                    "01  00000001  second\r\n" + "skipped blocks still echo\r\n" +
                    "7f  01111111  third\r\n";
         }},
    // A script that calls itself: 19 levels, then one refused call in every frame.
    {.name = "ScriptCallsItself",
     .trace = [] { return kWatchFirstLine + WatchLine("02 01") + WatchLine("02 03") + "\r\n"; },
     .scripts = {{"StartScript.txt", "#level\r\nxxxxxxxx  script(StartScript)\r\n"}},
     .output =
         [] {
             return WatchBlock(1, "02 01") + Repeat("level\r\n", 19) + WatchBlock(2, "02 03") +
                    Repeat("level\r\n", 19);
         },
     .messages = {"Can not open more scriptfiles!", "Can not open more scriptfiles!"}},
    // Calling itself twice: 2^19 refused calls in every frame, each one message. The engine
    // raises them all; the command-line tool writes them all, the desktop program shows the
    // text once a frame.
    {.name = "ScriptCallsItselfTwice",
     .trace = [] { return kWatchFirstLine + WatchLine("02 01") + WatchLine("02 03") + "\r\n"; },
     .scripts = {{"StartScript.txt",
                  "xxxxxxxx  script(StartScript)\r\nxxxxxxxx  script(StartScript)\r\n"}},
     .output = [] { return WatchBlock(1, "02 01") + WatchBlock(2, "02 03"); },
     .check =
         [](const std::string&, const std::vector<std::string>& messages) {
             EXPECT_EQ(messages.size(), 2u * 524288u);
             EXPECT_EQ(
                 std::count(messages.begin(), messages.end(), "Can not open more scriptfiles!"),
                 static_cast<std::ptrdiff_t>(messages.size()));
         }},
    // A choice group that is never closed ends with its frame; the next frame starts afresh.
    {.name = "ChoiceNeverClosed",
     .trace = [] { return kWatchFirstLine + WatchLine("02 01") + WatchLine("02 01") + "\r\n"; },
     .scripts = {{"StartScript.txt", "choice\r\n0000xxxx  high nibble 0\r\nxxxxxxxx  any\r\n"}},
     .output =
         [] {
             const std::string decode = "02  00000010  high nibble 0\r\n    00000010  any\r\n";
             return WatchBlock(1, "02 01") + decode + WatchBlock(2, "02 01") + decode;
         }},
    // Length octets of 255 in the last octet of a frame: the missing octets read as 0.
    {.name = "LengthClaimsPastTheEnd",
     .trace = [] { return kWatchFirstLine + WatchLine("28 ff") + WatchLine("28 ff") + "\r\n"; },
     .scripts = {{"StartScript.txt", "00101000  display\r\nlist ascii\r\n#never written\r\n"}},
     .output =
         [] {
             const std::string decode = "28  00101000  display\r\n" +
                                        std::string("ff  11111111  length=255\r\n") + "..  " +
                                        std::string(255, '\0') + "\r\n";
             return WatchBlock(1, "28 ff") + decode + WatchBlock(2, "28 ff") + decode;
         }},
    {.name = "LengthBlockClaimsPastTheEnd",
     .trace = [] { return kWatchFirstLine + WatchLine("04 ff") + "\r\n"; },
     .scripts = {{"StartScript.txt",
                  "00000100  bearer\r\n{\r\nxxxxxxxx  not there\r\n}\r\nnumber(1)\r\n"}},
     .output =
         [] {
             return WatchBlock(1, "04 ff") + "04  00000100  bearer\r\n" +
                    "ff  11111111  length=255\r\n";
         }},
    {.name = "OutputCannotBeCreated",
     .trace = [] { return kWatchFirstLine + WatchLine("02 01") + "\r\n"; },
     .blockOutput = true,
     .error = "Cannot create file '{output}': Is a directory"},
    // A language file of 48 lines of 1 MB each: the engine's message carries them whole.
    {.name = "LanguageFileOfMegabyteLines",
     .trace = [] { return kWatchFirstLine + WatchLine("02 01") + "\r\n"; },
     .scripts = {},
     .languageFile =
         [] {
             std::string file;
             for (int line = 1; line <= 48; ++line) {
                 file += std::string(1'000'000, static_cast<char>('A' + line % 26)) + "\r\n";
             }
             return file;
         },
     .output = [] { return WatchBlock(1, "02 01"); },
     .check =
         [](const std::string&, const std::vector<std::string>& messages) {
             ASSERT_EQ(messages.size(), 1u);
             // Lines 44 and 45 of the file fill texts 36 and 37.
             EXPECT_EQ(messages[0], std::string(1'000'000, 'A' + 44 % 26) + " 'StartScript.txt'\r" +
                                        std::string(1'000'000, 'A' + 45 % 26));
         }},
};

class BadInput : public testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, ConvertsAsDocumentedOrFailsNamingTheFile) {
    const BadInputCase& c = GetParam();
    TempDir dir;
    const std::string program = dir.Path() + "/program";
    const std::string scripts = program + "/ScriptFiles";
    for (const auto& [name, text] : c.scripts) dir.Write("program/ScriptFiles/" + name, text);
    for (const auto& [name, kind] : c.scriptKinds)
        MakeFile(dir, "program/ScriptFiles/" + name, kind);
    std::filesystem::create_directories(scripts);
    for (const auto& [name, make] : c.makeScripts) make(scripts + "/" + name);
    dir.Write("secret.dat", "#secret\r\n");
    language texts;
    if (c.languageFile) {
        texts = ReadLanguageFile(dir.Write("program/ISDNlanguage.txt", c.languageFile()));
    }

    const std::string folder = dir.Path() + "/traces/";
    std::filesystem::create_directories(folder);
    const std::string tracePath = folder + "trace.trc";
    const std::string outputPath = folder + "trace.##s";
    if (c.kind == FileKind::kFile) dir.Write("traces/trace.trc", c.trace());
    MakeFile(dir, "traces/trace.trc", c.kind);
    if (c.blockOutput) std::filesystem::create_directory(outputPath);
    const TraceSnapshot before = TakeSnapshot(tracePath);
    const auto treeBefore = TakeTreeSnapshot(dir.Path());

    FakeConversionHost host;
    host.keepCaptions = false;
    RecordingNotifier notifier;
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(program, texts);
    std::string error;
    bool converted = false;
    try {
        // Into the output file beside the trace, as the desktop program converts.
        FileSink output = FileSink::Create(outputPath);
        ConvertTrace(host, engine, tracePath, output);
        output.Close();
        converted = true;
    } catch (const IoError& e) {
        error = e.what();
    }

    if (!c.error.empty()) {
        EXPECT_EQ(error, ReplaceAll(ReplaceAll(ReplaceAll(c.error, "{trace}", tracePath),
                                               "{output}", outputPath),
                                    "{scripts}", scripts));
        EXPECT_FALSE(converted);
    } else {
        ASSERT_EQ(error, "");
        EXPECT_TRUE(converted);
        const std::string output = ReadFileBytes(outputPath);
        if (c.output) ExpectSameBytes(output, c.output());
        if (c.check) {
            c.check(output, notifier.messages);
        } else {
            EXPECT_EQ(notifier.messages, c.messages);
        }
    }
    EXPECT_EQ(TakeSnapshot(tracePath), before) << "the conversion changed the trace file";
    ExpectSameTree(TakeTreeSnapshot(dir.Path()), treeBefore, {"traces/trace.##s"});
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BadInputCase>& info) {
                             return std::string(info.param.name);
                         });

// Change notification misses an edit made through a hard link from outside the scripts (as
// it misses edits on many shared folders); the next conversion must still see it.
TEST(ScriptEdits, ThroughAHardLinkShowAtTheNextConversion) {
    TempDir dir;
    const std::string outside = dir.Write("elsewhere/start.txt", "#first\r\n");
    std::filesystem::create_directories(dir.File("program/ScriptFiles"));
    std::filesystem::create_hard_link(outside, dir.File("program/ScriptFiles/StartScript.txt"));
    dir.Write("traces/trace.trc", kWatchFirstLine + WatchLine("02 01") + "\r\n");
    const auto treeBefore = TakeTreeSnapshot(dir.Path());  // before the watch starts
    FakeConversionHost host;
    RecordingNotifier notifier;
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(dir.File("program"), language{});
    auto convert = [&] {
        StringSink output;
        ConvertTrace(host, engine, dir.File("traces/trace.trc"), output);
        return output.bytes;
    };
    EXPECT_EQ(convert(), WatchBlock(1, "02 01") + "first\r\n");
    dir.Write("elsewhere/start.txt", "#second\r\n");
    EXPECT_EQ(convert(), WatchBlock(1, "02 01") + "second\r\n");
    EXPECT_TRUE(notifier.messages.empty());
    ExpectSameTree(TakeTreeSnapshot(dir.Path()), treeBefore,
                   {"elsewhere/start.txt", "program/ScriptFiles/StartScript.txt"});
}

}  // namespace
}  // namespace linkscribe::test
