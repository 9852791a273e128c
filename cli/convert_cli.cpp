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
// <base>.##s of the user's is never emptied, and a read-only folder converts too. With -o FILE
// it lies beside FILE (same file system, so the output moves into place by a rename), else in
// the temporary folder.
class WorkFolder {
  public:
    // A new folder in parent (empty: the current directory). When the output goes to a file,
    // a failure names that file: it is what cannot be written.
    WorkFolder(const fs::path& parent, const std::string& outputFile) : outputFile_(outputFile) {
        std::random_device random;
        std::error_code error;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate = parent / (".linkscribe-convert-" + std::to_string(random()));
            if (fs::create_directory(candidate, error)) {
                path_ = candidate.string();
                return;
            }
            if (error && error != std::errc::file_exists) Fail(candidate, error.message());
        }
        Fail(parent / ".linkscribe-convert-*", "no free name found");
    }
    ~WorkFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    [[noreturn]] void Fail(const fs::path& folder, const std::string& reason) const {
        if (!outputFile_.empty()) ThrowIoError("create file", outputFile_, reason);
        ThrowIoError("create folder", folder.string(), reason);
    }
    std::string outputFile_;
    std::string path_;
};

fs::path TemporaryFolder() {
    std::error_code error;
    fs::path folder = fs::temp_directory_path(error);
    if (error) ThrowIoError("find the temporary folder", "", error.message());
    return folder;
}

// The file that -o FILE replaces: FILE itself, or the file it links to, so the link stays.
std::string ReplacedFile(const std::string& outputFile) {
    std::error_code error;
    if (!fs::is_symlink(outputFile, error)) return outputFile;
    const fs::path target = fs::canonical(outputFile, error);
    return error ? outputFile : target.string();
}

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

// The work folder lies beside the replaced file, so the finished output moves into its place
// by a rename: FILE stays as it was until then, and as it was when the rename fails.
void MoveOutputIntoPlace(const std::string& from, const std::string& replaced,
                         const std::string& outputFile) {
    std::error_code error;
    const fs::file_status earlier = fs::status(replaced, error);
    if (!error && fs::is_regular_file(earlier)) {
        fs::permissions(from, earlier.permissions(), error);  // kept where the platform allows
    }
    fs::rename(from, replaced, error);
    if (error) ThrowIoError("create file", outputFile, error.message());
}

// Into standard output (outputFile empty) or into a device or pipe, in large blocks: the
// output can be gigabytes.
void StreamOutput(const std::string& from, std::ostream& out, const std::string& outputFile) {
    std::FILE* file = std::fopen(from.c_str(), "rb");
    if (file == nullptr) ThrowIoError("open file", from, errno);
    TextFileWriter writer;
    try {
        if (!outputFile.empty()) writer.Create(outputFile);
        std::vector<char> chunk(size_t{1} << 20);
        size_t got = 0;
        while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0 && out) {
            if (!outputFile.empty()) {
                writer.Write(std::string_view(chunk.data(), got));
            } else {
                out.write(chunk.data(), static_cast<std::streamsize>(got));
            }
        }
        if (std::ferror(file)) ThrowIoError("read file", from, errno);
        if (!outputFile.empty()) writer.Close();
        out.flush();
        if (!out) ThrowIoError("write to", "standard output", "the output stream failed");
    } catch (...) {
        std::fclose(file);
        throw;
    }
    std::fclose(file);
}

// A device or pipe (/dev/stdout, a shell's >(...)) cannot be replaced; the output is written
// into it.
bool IsDeviceOrPipe(const std::string& path) {
    std::error_code error;
    return fs::is_other(fs::status(path, error));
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
    const bool toFile = options.outputFile && *options.outputFile != "-";
    const std::string outputFile = toFile ? *options.outputFile : "";
    if (toFile) {
        std::error_code error;
        if (fs::equivalent(outputFile, tracePath, error)) {
            ThrowIoError("create file", outputFile, "it is the trace file");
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

    const bool replaceFile = toFile && !IsDeviceOrPipe(outputFile);
    const std::string replaced = replaceFile ? ReplacedFile(outputFile) : "";
    WorkFolder work(replaceFile ? fs::path(replaced).parent_path() : TemporaryFolder(),
                    replaceFile ? outputFile : "");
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
    if (replaceFile) {
        MoveOutputIntoPlace(outputPath, replaced, outputFile);
    } else {
        StreamOutput(outputPath, out, outputFile);
    }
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
