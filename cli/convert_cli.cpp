#include "cli/convert_cli.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "common/LanguageType_tpu.h"
#include "common/io_error.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "conversion/convert_trace.h"
#include "script/script_unit.h"

namespace linkscribe {

namespace fs = std::filesystem;

namespace {
constexpr char kProgramName[] = "linkscribe-convert";

// A private folder for the conversion's output, removed with everything in it. Converting
// there, and not beside the trace, leaves the trace's folder as it was: an existing
// <base>.##s of the user's is never emptied, and a read-only folder converts too.
class WorkFolder {
  public:
    WorkFolder() {
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
        if (error) ThrowIoError("find the temporary folder", "", error.message());
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path candidate = base / ("linkscribe-convert-" + std::to_string(random()));
            if (fs::create_directory(candidate, error)) {
                path_ = candidate.string();
                return;
            }
            if (error) ThrowIoError("create folder", candidate.string(), error.message());
        }
        ThrowIoError("create folder", (base / "linkscribe-convert-*").string(),
                     "no free name found");
    }
    ~WorkFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// The trace appears in the work folder under its own name: a link where the platform allows
// one, else a copy. The conversion only reads it.
void PlaceTrace(const std::string& tracePath, const std::string& placed) {
    std::error_code error;
    const fs::path target = fs::absolute(tracePath, error);
    if (!error) fs::create_symlink(target, placed, error);
    if (!error) return;
    fs::copy_file(tracePath, placed, error);
    if (error) ThrowIoError("open file", tracePath, error.message());
}

// Messages about the placed trace name the trace as the user gave it.
[[noreturn]] void RethrowForTrace(const IoError& error, const std::string& placed,
                                  const std::string& tracePath) {
    std::string message = error.what();
    const std::string quoted = "'" + placed + "'";
    if (size_t at = message.find(quoted); at != std::string::npos) {
        message.replace(at, quoted.size(), "'" + tracePath + "'");
    }
    throw IoError(message);
}

void CopyOutput(const std::string& from, std::ostream& out, const std::string& outputFile) {
    std::FILE* file = std::fopen(from.c_str(), "rb");
    if (file == nullptr) ThrowIoError("open file", from, errno);
    TextFileWriter writer;
    const bool toFile = !outputFile.empty() && outputFile != "-";
    try {
        if (toFile) writer.Create(outputFile);
        std::vector<char> chunk(1 << 16);
        size_t got = 0;
        while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
            if (toFile) {
                writer.Write(std::string_view(chunk.data(), got));
            } else {
                out.write(chunk.data(), static_cast<std::streamsize>(got));
            }
        }
        if (std::ferror(file)) ThrowIoError("read file", from, errno);
        if (toFile) writer.Close();
        out.flush();
        if (!out) ThrowIoError("write to", "standard output", "the output stream failed");
    } catch (...) {
        std::fclose(file);
        throw;
    }
    std::fclose(file);
}

std::string ProgramFolder(const CliOptions& options) {
    std::string folder = options.programFolder ? *options.programFolder : CurrentDirectory();
    while (folder.size() > 1 && IsFolderSeparator(folder.back())) folder.pop_back();
    return folder;
}

void Convert(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress) {
    const std::string programFolder = ProgramFolder(options);
    language texts;
    const std::string languageFile = SupportFilePath(programFolder, kLanguageFileName);
    if (FileExists(languageFile)) texts = ReadLanguageFile(languageFile);

    const std::string& tracePath = options.trace;
    if (options.outputFile && *options.outputFile != "-") {
        std::error_code error;
        if (fs::equivalent(*options.outputFile, tracePath, error)) {
            ThrowIoError("create file", *options.outputFile, "it is the trace file");
        }
    }
    {
        // The trace's own open and read errors, before anything else happens.
        TextFileReader probe(tracePath);
        probe.Eof();
    }

    TerminalProgress progress(err, showProgress);
    CliNotifier notifier(err, progress);
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(programFolder, texts);
    CliHost host(options.filters, progress);

    WorkFolder work;
    const std::string name = FileNamePart(tracePath);
    const std::string placed = work.Path() + kNativeSeparator + name;
    PlaceTrace(tracePath, placed);
    std::string outputPath;
    try {
        outputPath = ConvertTrace(host, engine, work.Path() + kNativeSeparator, name);
    } catch (const IoError& error) {
        RethrowForTrace(error, placed, tracePath);
    }
    progress.Clear();
    CopyOutput(outputPath, out, options.outputFile.value_or(""));
}
}  // namespace

int RunConvertCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool showProgress) {
    CliOptions options;
    if (auto usageError = ParseCliOptions(args, options)) {
        err << kProgramName << ": " << *usageError << "\nTry '" << kProgramName
            << " --help' for more information.\n";
        return kExitUsage;
    }
    if (options.help) {
        out << kCliUsage;
        return kExitSuccess;
    }
    if (options.version) {
        out << kProgramName << " " << LINKSCRIBE_VERSION << "\n";
        return kExitSuccess;
    }
    try {
        Convert(options, out, err, showProgress);
        return kExitSuccess;
    } catch (const IoError& error) {
        err << kProgramName << ": " << error.what() << "\n";
    } catch (const std::bad_alloc&) {
        err << kProgramName << ": out of memory\n";
    }
    return kExitIoError;
}

}  // namespace linkscribe
