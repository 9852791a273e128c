#include "cli/convert_cli.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <random>
#include <system_error>

#include "calls/call_overview.h"
#include "calls/frame_list.h"
#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "common/byte_sink.h"
#include "common/io_error.h"
#include "common/language_file.h"
#include "common/paths.h"
#include "common/program_folder.h"
#include "common/text_file.h"
#include "conversion/capture_writer.h"
#include "conversion/convert_trace.h"
#include "script/script_engine.h"

namespace linkscribe {

namespace fs = std::filesystem;

namespace {
constexpr char kProgramName[] = "linkscribe-convert";

// Standard output was closed by its reader: the run ends, with nothing more to say.
struct ReaderGone {};

// The file that -o FILE replaces: FILE itself, or the file it links to, so the link stays.
std::string ReplacedFile(const std::string& outputFile) {
    std::error_code error;
    if (!fs::is_symlink(outputFile, error)) return outputFile;
    const fs::path target = fs::canonical(outputFile, error);
    return error ? outputFile : target.string();
}

// The conversion's own file beside the one that -o replaces (same folder, so it moves into
// place by a rename), under a fresh name; removed again unless it was moved. Messages name
// FILE: it is what cannot be written.
class WorkFile {
  public:
    WorkFile(const std::string& replaced, const std::string& outputFile) {
        const fs::path folder = fs::path(replaced).parent_path();
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate =
                (folder / (".linkscribe-convert-" + std::to_string(random()))).string();
            if (std::FILE* file = OpenForWriting(candidate, CreateMode::New)) {
                path_ = candidate;
                sink_.emplace(file, outputFile);
                return;
            }
            if (errno != EEXIST) ThrowIoError("create file", outputFile, errno);
        }
        ThrowIoError("create file", outputFile, "no free name found");
    }
    ~WorkFile() {
        if (path_.empty()) return;
        sink_.reset();
        std::error_code error;
        fs::remove(path_, error);
    }
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    FileSink& Sink() { return *sink_; }
    // Closes the finished file and renames it over replaced, keeping replaced's permissions
    // where the platform allows: FILE stays as it was until then, and when the rename fails.
    void MoveOver(const std::string& replaced, const std::string& outputFile) {
        sink_->Close();
        std::error_code error;
        const fs::file_status earlier = fs::status(replaced, error);
        if (!error && fs::is_regular_file(earlier)) {
            fs::permissions(path_, earlier.permissions(), error);
        }
        fs::rename(path_, replaced, error);
        if (error) ThrowIoError("create file", outputFile, error.message());
        path_.clear();
    }

  private:
    std::string path_;
    std::optional<FileSink> sink_;
};

// A stream untied from the one it flushes before each output, for a while.
class Untied {
  public:
    explicit Untied(std::ostream& stream) : stream_(stream), tied_(stream.tie(nullptr)) {}
    ~Untied() { stream_.tie(tied_); }
    Untied(const Untied&) = delete;
    Untied& operator=(const Untied&) = delete;

  private:
    std::ostream& stream_;
    std::ostream* tied_;
};

// A device or pipe (/dev/stdout, a shell's >(...)) cannot be replaced; the output is written
// into it.
bool IsDeviceOrPipe(const std::string& path) {
    std::error_code error;
    return fs::is_other(fs::status(path, error));
}

// A fresh name beside the file that is replaced, so the new file moves into place by a rename.
std::string WorkFileName(const std::string& replaced) {
    std::random_device random;
    return (fs::path(replaced).parent_path() / (".linkscribe-convert-" + std::to_string(random())))
        .string();
}

// --pcap FILE: the capture is written as the frames are kept, beside FILE, and replaces FILE
// when the conversion has succeeded; a failed run leaves FILE as it was.
class CaptureFile {
  public:
    CaptureFile(const std::optional<std::string>& path, const std::string& tracePath) {
        if (!path) return;
        std::error_code error;
        if (fs::equivalent(*path, tracePath, error)) {
            ThrowIoError("create file", *path, "it is the trace file");
        }
        const std::int64_t day = ModificationDayStart(tracePath);
        if (IsDeviceOrPipe(*path)) {
            writer_.emplace(*path, day);
            return;
        }
        replaced_ = ReplacedFile(*path);
        work_ = WorkFileName(replaced_);
        name_ = *path;
        writer_.emplace(work_, day, name_);
    }
    ~CaptureFile() {
        writer_.reset();
        std::error_code error;
        if (!work_.empty()) fs::remove(work_, error);
    }
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    KeptFrameObserver* Observer() { return writer_ ? &*writer_ : nullptr; }
    void Finish() {
        if (!writer_) return;
        writer_->Close();
        writer_.reset();
        if (work_.empty()) return;
        std::error_code error;
        const fs::file_status earlier = fs::status(replaced_, error);
        if (!error && fs::is_regular_file(earlier)) {
            fs::permissions(work_, earlier.permissions(), error);
        }
        fs::rename(work_, replaced_, error);
        if (error) ThrowIoError("create file", name_, error.message());
        work_.clear();
    }

  private:
    std::string name_;
    std::string replaced_;
    std::string work_;
    std::optional<CaptureWriter> writer_;
};

// Takes the frame blocks that --summary and --calls leave out.
class DiscardSink : public ByteSink {
  public:
    DiscardSink() : ByteSink("no output") {}
    void Write(std::string_view) override {}
};

// The conversion into sink, as the options ask: frame blocks, a frame list or the calls.
ConversionResult ConvertOutput(const CliOptions& options, ConversionHost& host,
                               ScriptEngine& engine, ByteSink& sink, ConversionOptions conversion) {
    if (options.output == CliOptions::Output::Decode)
        return ConvertTrace(host, engine, options.trace, sink, conversion);
    DiscardSink blocks;
    TextFileWriter lines(sink);
    ConversionResult result;
    if (options.output == CliOptions::Output::FrameList) {
        FrameListWriter list(lines);
        conversion.decodedFrames = &list;
        result = ConvertTrace(host, engine, options.trace, blocks, conversion);
    } else {
        CallOverview calls;
        conversion.decodedFrames = &calls;
        result = ConvertTrace(host, engine, options.trace, blocks, conversion);
        WriteCallOverview(calls.Calls(), lines);
    }
    lines.Close();
    return result;
}

// A folder given is taken as it is; otherwise the current directory when it holds the
// scripts, else the user's own program folder (made on first use).
std::string ProgramFolder(const CliOptions& options) {
    std::string folder = options.programFolder
                             ? *options.programFolder
                             : DefaultProgramFolder(ProgramFolderPlacesOfThisProcess());
    while (folder.size() > 1 && IsFolderSeparator(folder.back())) folder.pop_back();
    return folder;
}

// Runs the conversion into standard output, a device or pipe, or the file that -o names;
// with --pcap and no -o (and no --summary or --calls) the frames are only filtered, nobody
// asked for the decode.
ConversionResult ConvertInto(const CliOptions& options, CliHost& host, ScriptEngine& engine,
                             TerminalProgress& progress, std::ostream& out, std::ostream& err,
                             KeptFrameObserver* keptFrames) {
    const std::string& tracePath = options.trace;
    if (keptFrames != nullptr && !options.outputFile &&
        options.output == CliOptions::Output::Decode) {
        return ReadKeptFrames(host, engine, tracePath, *keptFrames);
    }
    ConversionOptions conversion;
    conversion.jobs = options.jobs > 0 ? options.jobs : DefaultConversionJobs();
    conversion.keptFrames = keptFrames;
    const bool toFile = options.outputFile && *options.outputFile != "-";
    if (!toFile) {
        // Streamed as it is written: the output can be gigabytes. Another thread writes it,
        // so the messages must not flush it first, as standard error tied to it would.
        const Untied untied(err);
        StreamSink sink(out);
        try {
            const ConversionResult result = ConvertOutput(options, host, engine, sink, conversion);
            sink.Flush();
            return result;
        } catch (const IoError&) {
            if (sink.ReaderGone()) throw ReaderGone{};
            throw;
        }
    }
    const std::string& outputFile = *options.outputFile;
    if (IsDeviceOrPipe(outputFile)) {
        FileSink sink = FileSink::Create(outputFile);
        const ConversionResult result = ConvertOutput(options, host, engine, sink, conversion);
        sink.Close();
        return result;
    }
    const std::string replaced = ReplacedFile(outputFile);
    WorkFile work(replaced, outputFile);
    const ConversionResult result = ConvertOutput(options, host, engine, work.Sink(), conversion);
    progress.Clear();
    work.MoveOver(replaced, outputFile);
    return result;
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
    CaptureFile capture(options.captureFile, tracePath);

    const ConversionResult result =
        ConvertInto(options, host, engine, progress, out, err, capture.Observer());
    capture.Finish();
    progress.Clear();
    // Exit 0 all the same: the conversion did what it was asked.
    if (result.framesFound == 0) {
        err << kProgramName << ": warning: " << NoFramesMessage(tracePath) << "\n";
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
        try {
            const std::string folder =
                options.programFolder ? *options.programFolder
                                      : ChooseProgramFolder(ProgramFolderPlacesOfThisProcess());
            out << "program folder: " << folder << "\n";
        } catch (const IoError& error) {
            out << "program folder: none (" << error.what() << ")\n";
        }
        return kExitSuccess;
    }
    try {
        Convert(options, out, err, showProgress);
        return kExitSuccess;
    } catch (const ReaderGone&) {
        return kExitIoError;
    } catch (const IoError& error) {
        err << kProgramName << ": " << error.what() << "\n";
    } catch (const std::bad_alloc&) {
        err << kProgramName << ": out of memory\n";
    }
    return kExitIoError;
}

}  // namespace linkscribe
