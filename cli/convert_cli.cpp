#include "cli/convert_cli.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#include "calls/call_overview.h"
#include "calls/frame_list.h"
#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/trace_input.h"
#include "common/byte_sink.h"
#include "common/deferred_output_file.h"
#include "common/io_error.h"
#include "common/language_file.h"
#include "common/native_path.h"
#include "common/paths.h"
#include "common/program_folder.h"
#include "conversion/capture_file.h"
#include "conversion/convert_trace.h"
#include "script/script_engine.h"

namespace linkscribe {

namespace fs = std::filesystem;

namespace {
constexpr char kProgramName[] = "linkscribe-convert";

// Standard output was closed by its reader: the run ends, with nothing more to say.
struct ReaderGone {};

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

// Takes the frame blocks that --summary and --calls leave out.
class DiscardSink : public ByteSink {
  public:
    DiscardSink() : ByteSink("no output") {}
    void Write(std::string_view) override {}
};

// The conversion into sink, as the options ask: frame blocks, a frame list or the calls.
ConversionResult ConvertOutput(const CliOptions& options, const std::string& trace,
                               ConversionHost& host, ScriptEngine& engine, ByteSink& sink,
                               ConversionOptions conversion) {
    if (options.output == CliOptions::Output::Decode)
        return ConvertTrace(host, engine, trace, sink, conversion);
    DiscardSink blocks;
    TextFileWriter lines(sink);
    ConversionResult result;
    if (options.output == CliOptions::Output::FrameList) {
        FrameListWriter list(lines);
        conversion.decodedFrames = &list;
        result = ConvertTrace(host, engine, trace, blocks, conversion);
    } else {
        CallOverview calls;
        conversion.decodedFrames = &calls;
        result = ConvertTrace(host, engine, trace, blocks, conversion);
        WriteCallOverview(calls.Calls(), lines);
    }
    lines.Close();
    return result;
}

// A folder given is taken as it is, alone; otherwise the current directory when it holds the
// scripts, else the user's own program folder (made on first use) over the installed one.
ProgramFolders ChosenProgramFolders(const CliOptions& options) {
    ProgramFolders folders = options.programFolder
                                 ? ProgramFolders{*options.programFolder, {}}
                                 : DefaultProgramFolders(ProgramFolderPlacesOfThisProcess());
    std::string& folder = folders.folder;
    while (folder.size() > 1 && IsFolderSeparator(folder.back())) folder.pop_back();
    return folders;
}

// Runs the conversion of trace into standard output, a device or pipe, or the file that -o
// names; with --pcap and no -o (and no --summary or --calls) the frames are only filtered,
// nobody asked for the decode.
ConversionResult ConvertInto(const CliOptions& options, const std::string& trace, CliHost& host,
                             ScriptEngine& engine, TerminalProgress& progress, std::ostream& out,
                             std::ostream& err, KeptFrameObserver* keptFrames) {
    if (keptFrames != nullptr && !options.outputFile &&
        options.output == CliOptions::Output::Decode) {
        return ReadKeptFrames(host, engine, trace, *keptFrames);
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
            const ConversionResult result =
                ConvertOutput(options, trace, host, engine, sink, conversion);
            sink.Flush();
            return result;
        } catch (const IoError&) {
            if (sink.ReaderGone()) throw ReaderGone{};
            throw;
        }
    }
    DeferredOutputFile output(*options.outputFile);
    const ConversionResult result =
        ConvertOutput(options, trace, host, engine, output.Sink(), conversion);
    progress.Clear();
    output.Commit();
    return result;
}

void Convert(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress) {
    const ProgramFolders folders = ChosenProgramFolders(options);
    const language texts = LoadLanguageFile(folders.FileToRead(kLanguageFileName));

    const std::string& tracePath = options.trace;
    const bool toFile = options.outputFile && *options.outputFile != "-";
    const std::string outputFile = toFile ? *options.outputFile : "";
    if (toFile) {
        std::error_code error;
        if (fs::equivalent(NativePath(outputFile), NativePath(tracePath), error)) {
            ThrowIoError("create file", outputFile, "it is the trace file");
        }
    }
    // Opened (or copied, when it is a pipe) before anything else happens.
    const TraceInput trace(tracePath);
    // Converts all the same, as the frames' blocks and the engine's messages show it.
    if (const auto missing = MissingStartScript(folders)) {
        err << kProgramName << ": warning: no decoding scripts: '" << *missing
            << "' does not exist\n";
    }

    TerminalProgress progress(err, showProgress);
    CliNotifier notifier(err, progress);
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(folders.folder, texts, folders.installed);
    CliHost host(options.filters, progress);
    // --pcap FILE: written as the frames are kept, in place only when the run succeeds.
    std::optional<CaptureFile> capture;
    if (options.captureFile) capture.emplace(*options.captureFile, tracePath);

    ConversionResult result;
    try {
        result = ConvertInto(options, trace.Path(), host, engine, progress, out, err,
                             capture ? &capture->Observer() : nullptr);
    } catch (const IoError& error) {
        throw trace.NamingTheTrace(error);
    }
    if (capture) capture->Finish();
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
            const ProgramFolders folders =
                options.programFolder ? ProgramFolders{*options.programFolder, {}}
                                      : ChooseProgramFolders(ProgramFolderPlacesOfThisProcess());
            out << "program folder: " << folders.folder << "\n";
            if (!folders.installed.empty()) {
                out << "installed folder: " << folders.installed
                    << " (files the program folder lacks)\n";
            }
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
