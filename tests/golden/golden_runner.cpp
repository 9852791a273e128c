// Runs every golden case under a folder: converts its trace with linkscribe-convert's logic
// on one thread and compares the output bytes (and, where given, standard error and the exit
// code) with the expected files, then on 2 and 8 threads, which must give the same. With
// --update it rewrites the expected files instead.
//
// A case is a sub-folder holding an `args` file or a trace file (`trace` or `trace.*`):
//   trace*          copied to a fresh temporary folder and converted there
//   args            optional; one argument per line, placed behind "--program-folder
//                   <case folder>"; @SOURCE_DIR@, @CASE_DIR@ and @TRACE_FOLDER@ are replaced
//   ScriptFiles/    optional scripts (the case folder is the default program folder)
//   expected.out    the expected output bytes
//   expected-stderr optional; compared (and updated) when present, paths as the @...@ names
//   expected-exit   optional; the exit code, 0 when missing
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/convert_cli.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using linkscribe::test::ReadFileBytes;

namespace {

struct Settings {
    fs::path cases;
    std::string sourceDir;
    fs::path actualDir;
    bool update = false;
    std::string only;
};

std::string ReadIfExists(const fs::path& path) {
    return fs::exists(path) ? ReadFileBytes(path.string()) : std::string();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(line);
            line.clear();
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line.push_back(text[i]);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string Visible(const std::string& line) {
    std::string shown;
    for (unsigned char c : line) {
        if (c == '\r') {
            shown += "\\r";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c < 32 || c >= 127) {
            const char* hex = "0123456789abcdef";
            shown += "\\x";
            shown += hex[c >> 4];
            shown += hex[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

// The first line (split after each LF) where the two texts differ.
void PrintFirstDifference(const std::string& what, const std::string& expected,
                          const std::string& actual) {
    size_t line = 1;
    size_t start = 0;
    while (true) {
        size_t expectedEnd = expected.find('\n', start);
        size_t actualEnd = actual.find('\n', start);
        std::string e = expected.substr(
            start, expectedEnd == std::string::npos ? std::string::npos : expectedEnd + 1 - start);
        std::string a = actual.substr(
            start, actualEnd == std::string::npos ? std::string::npos : actualEnd + 1 - start);
        if (e != a || start >= expected.size() || start >= actual.size()) {
            std::cout << "  " << what << " differs at line " << line << ":\n"
                      << "    expected: " << (start >= expected.size() ? "(end)" : Visible(e))
                      << "\n"
                      << "    actual:   " << (start >= actual.size() ? "(end)" : Visible(a))
                      << "\n";
            return;
        }
        start += e.size();
        ++line;
    }
}

fs::path FindTrace(const fs::path& caseDir) {
    for (const auto& entry : fs::directory_iterator(caseDir)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && (name == "trace" || name.rfind("trace.", 0) == 0)) {
            return entry.path();
        }
    }
    return {};
}

bool IsCase(const fs::path& dir) {
    return fs::is_directory(dir) && (fs::exists(dir / "args") || !FindTrace(dir).empty());
}

struct CaseRun {
    int exitCode;
    std::string output;
    std::string stderrText;
    bool operator==(const CaseRun&) const = default;
};

// One conversion of the case, with extra arguments in front of the case's own.
CaseRun ConvertCase(const Settings& settings, const fs::path& caseDir,
                    const std::vector<std::string>& extra) {
    linkscribe::test::TempDir work;
    const std::string caseText = caseDir.string();
    auto substitute = [&](std::string text) {
        ReplaceAll(text, "@SOURCE_DIR@", settings.sourceDir);
        ReplaceAll(text, "@CASE_DIR@", caseText);
        ReplaceAll(text, "@TRACE_FOLDER@", work.Path());
        return text;
    };
    std::vector<std::string> args = {"--program-folder", caseText};
    args.insert(args.end(), extra.begin(), extra.end());
    for (const std::string& arg : SplitLines(ReadIfExists(caseDir / "args"))) {
        args.push_back(substitute(arg));
    }
    const std::string actualOutput = work.File("actual.out");
    args.push_back("-o");
    args.push_back(actualOutput);
    if (fs::path trace = FindTrace(caseDir); !trace.empty()) {
        const std::string copy = work.File(trace.filename().string());
        fs::copy_file(trace, copy);
        args.push_back(copy);
    }

    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = linkscribe::RunConvertCli(args, out, err, false);
    std::string stderrText = err.str();
    std::string output = fs::exists(actualOutput) ? ReadFileBytes(actualOutput) : "";
    // Paths back to their names, so expected files hold no machine's folders (the records of
    // --summary and --calls name their traces, JSON with its backslashes escaped).
    for (std::string* text : {&stderrText, &output}) {
        for (const auto& [path, name] :
             {std::pair{work.Path(), "@TRACE_FOLDER@"}, std::pair{caseText, "@CASE_DIR@"},
              std::pair{settings.sourceDir, "@SOURCE_DIR@"}}) {
            ReplaceAll(*text, path, name);
            std::string escaped = path;
            ReplaceAll(escaped, "\\", "\\\\");
            ReplaceAll(*text, escaped, name);
        }
    }
#ifdef _WIN32
    // The expected files are the same for every platform: Windows names paths with
    // backslashes, and the records of --summary and --calls end their lines with CR LF there.
    ReplaceAll(stderrText, "\\", "/");
    for (const std::string& arg : args) {
        if (arg == "--summary" || arg == "--calls") ReplaceAll(output, "\r\n", "\n");
    }
#endif
    return {exitCode, output, stderrText};
}

// Returns true when the case passes (or was updated).
bool RunCase(const Settings& settings, const fs::path& caseDir) {
    const std::string name = caseDir.filename().string();
    // The expected files are those of one thread; several must give the same.
    const CaseRun run = ConvertCase(settings, caseDir, {"--jobs", "1"});
    const int exitCode = run.exitCode;
    const std::string& output = run.output;
    const std::string& stderrText = run.stderrText;

    if (settings.update) {
        if (exitCode == 0) {
            WriteBytes(caseDir / "expected.out", output);
        } else {
            fs::remove(caseDir / "expected.out");
        }
        // Standard error is part of a case only where the case asks for it.
        if (fs::exists(caseDir / "expected-stderr")) {
            WriteBytes(caseDir / "expected-stderr", stderrText);
        }
        if (exitCode != 0) {
            WriteBytes(caseDir / "expected-exit", std::to_string(exitCode) + "\n");
        } else {
            fs::remove(caseDir / "expected-exit");
        }
        std::cout << "updated " << name << "\n";
        return true;
    }

    bool passed = true;
    const std::string expectedExitText = ReadIfExists(caseDir / "expected-exit");
    const int expectedExit = expectedExitText.empty() ? 0 : std::stoi(expectedExitText);
    if (exitCode != expectedExit) {
        std::cout << "FAIL " << name << ": exit code " << exitCode << ", expected " << expectedExit
                  << "\n  stderr: " << Visible(stderrText) << "\n";
        passed = false;
    }
    if (expectedExit == 0) {
        if (!fs::exists(caseDir / "expected.out")) {
            std::cout << "FAIL " << name << ": no expected.out (run the update-golden target)\n";
            passed = false;
        } else if (const std::string expected = ReadFileBytes((caseDir / "expected.out").string());
                   expected != output) {
            std::cout << "FAIL " << name << ": output differs\n";
            PrintFirstDifference("output", expected, output);
            passed = false;
        }
    }
    if (fs::exists(caseDir / "expected-stderr")) {
        const std::string expected = ReadFileBytes((caseDir / "expected-stderr").string());
        if (expected != stderrText) {
            std::cout << "FAIL " << name << ": standard error differs\n";
            PrintFirstDifference("stderr", expected, stderrText);
            passed = false;
        }
    }
    for (const char* jobs : {"2", "8"}) {
        if (ConvertCase(settings, caseDir, {"--jobs", jobs}) != run) {
            std::cout << "FAIL " << name << ": --jobs " << jobs << " differs from --jobs 1\n";
            passed = false;
        }
    }
    if (!passed) {
        const fs::path keep = settings.actualDir / name;
        WriteBytes(keep / "actual.out", output);
        WriteBytes(keep / "actual-stderr", stderrText);
        std::cout << "  actual files: " << keep.string() << "\n";
    } else {
        std::cout << "ok   " << name << "\n";
    }
    return passed;
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--update") {
            settings.update = true;
        } else if (arg == "--case" && i + 1 < argc) {
            settings.only = argv[++i];
        } else if (arg == "--cases" && i + 1 < argc) {
            settings.cases = argv[++i];
        } else if (arg == "--source" && i + 1 < argc) {
            settings.sourceDir = argv[++i];
        } else if (arg == "--actual" && i + 1 < argc) {
            settings.actualDir = argv[++i];
        } else {
            std::cerr << "usage: golden_runner --cases DIR --source DIR --actual DIR [--update] "
                         "[--case NAME]\n";
            return 2;
        }
    }
    // Absolute folders, so that the paths put back into @...@ names are whole paths.
    settings.cases = fs::absolute(settings.cases).lexically_normal();
    settings.sourceDir = fs::absolute(settings.sourceDir).lexically_normal().string();
    while (settings.sourceDir.size() > 1 && settings.sourceDir.back() == '/') {
        settings.sourceDir.pop_back();
    }
    std::vector<fs::path> cases;
    for (const auto& entry : fs::directory_iterator(settings.cases)) {
        if (IsCase(entry.path()) &&
            (settings.only.empty() || entry.path().filename() == settings.only)) {
            cases.push_back(entry.path());
        }
    }
    std::sort(cases.begin(), cases.end());
    int failed = 0;
    for (const fs::path& caseDir : cases) {
#ifndef LINKSCRIBE_PCAP
        if (FindTrace(caseDir).extension() == ".pcap" ||
            FindTrace(caseDir).extension() == ".pcapng") {
            std::cout << "SKIP " << caseDir.filename().string()
                      << ": this build reads no captures\n";
            continue;
        }
#endif
        try {
            if (!RunCase(settings, caseDir)) ++failed;
        } catch (const std::exception& error) {
            std::cout << "FAIL " << caseDir.filename().string() << ": " << error.what() << "\n";
            ++failed;
        }
    }
    std::cout << "golden: " << cases.size() << " cases, " << failed << " failed\n";
    return failed == 0 && !cases.empty() ? 0 : 1;
}
