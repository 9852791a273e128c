// Bad input of every kind through a whole conversion: each case either converts with the
// documented result or fails with an I/O error that names the file and the reason, and the
// trace file is never touched (same bytes, same modification time).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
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
#include "support/temp_dir.h"

namespace linkscribe::test {
namespace {

enum class TraceKind { kFile, kMissing, kFolder };

struct BadInputCase {
    const char* name;
    TraceKind kind = TraceKind::kFile;
    std::function<std::string()> trace{};  // the trace's bytes, made at test time
    std::map<std::string, std::string> scripts = {{"StartScript.txt", "#decoded\r\n"}};
    std::function<std::string()> languageFile{};  // ISDNlanguage.txt, when set
    bool blockOutput = false;  // a folder stands where the output file would be created
    // The I/O error expected, with {trace} and {output} for the paths; empty: success.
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

const BadInputCase kCases[] = {
    {.name = "MissingTrace",
     .kind = TraceKind::kMissing,
     .error = "Cannot open file '{trace}': No such file or directory"},
    {.name = "FolderAsTrace",
     .kind = TraceKind::kFolder,
     .error = "Cannot read file '{trace}': Is a directory"},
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
    for (const auto& [name, text] : c.scripts) dir.Write("program/ScriptFiles/" + name, text);
    std::filesystem::create_directories(program + "/ScriptFiles");
    language texts;
    if (c.languageFile) {
        texts = ReadLanguageFile(dir.Write("program/ISDNlanguage.txt", c.languageFile()));
    }

    const std::string folder = dir.Path() + "/traces/";
    std::filesystem::create_directories(folder);
    const std::string tracePath = folder + "trace.trc";
    const std::string outputPath = folder + "trace.##s";
    if (c.kind == TraceKind::kFile) dir.Write("traces/trace.trc", c.trace());
    if (c.kind == TraceKind::kFolder) std::filesystem::create_directory(tracePath);
    if (c.blockOutput) std::filesystem::create_directory(outputPath);
    const TraceSnapshot before = TakeSnapshot(tracePath);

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
        EXPECT_EQ(error,
                  ReplaceAll(ReplaceAll(c.error, "{trace}", tracePath), "{output}", outputPath));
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
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BadInputCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace linkscribe::test
