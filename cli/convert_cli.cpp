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

// One run of the converter: what it was asked, the trace it reads (a pipe's private copy),
// where it writes and what converts.
struct CliRun {
    const CliOptions& options;
    const std::string& trace;
    std::ostream& out;
    std::ostream& err;
    TerminalProgress& progress;
    CliHost& host;
    ScriptEngine& engine;
};

// The conversion into sink, as the options ask: frame blocks, a frame list or the calls.
ConversionResult ConvertOutput(const CliRun& run, ByteSink& sink, ConversionOptions conversion) {
    if (run.options.output == CliOptions::Output::Decode)
        return ConvertTrace(run.host, run.engine, run.trace, sink, conversion);
    DiscardSink blocks;  // the frame blocks, which --summary and --calls leave out
    TextFileWriter lines(sink);
    ConversionResult result;
    if (run.options.output == CliOptions::Output::FrameList) {
        FrameListWriter list(lines);
        conversion.decodedFrames = &list;
        result = ConvertTrace(run.host, run.engine, run.trace, blocks, conversion);
    } else {
        CallOverview calls;
        conversion.decodedFrames = &calls;
        result = ConvertTrace(run.host, run.engine, run.trace, blocks, conversion);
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

// Runs the conversion of trace into standard output, a device or pipe, or the file that -o
// names; with --pcap and no -o (and no --summary or --calls) the frames are only filtered,
// nobody asked for the decode. Nothing when standard output was closed by its reader: the
// run ends there, with nothing more to say.
std::optional<ConversionResult> ConvertInto(const CliRun& run, FrameSink* keptFrames) {
    const CliOptions& options = run.options;
    ConversionOptions conversion;
    conversion.filter = FrameFilter(options.filters);
    if (keptFrames != nullptr && !options.outputFile &&
        options.output == CliOptions::Output::Decode) {
        return ReadKeptFrames(run.host, run.trace, *keptFrames, conversion);
    }
    conversion.jobs = options.jobs > 0 ? options.jobs : DefaultConversionJobs();
    conversion.keptFrames = keptFrames;
    const bool toFile = options.outputFile && *options.outputFile != "-";
    if (!toFile) {
        // Streamed as it is written: the output can be gigabytes. Another thread writes it,
        // so the messages must not flush it first, as standard error tied to it would.
        const Untied untied(run.err);
        StreamSink sink(run.out);
        try {
            const ConversionResult result = ConvertOutput(run, sink, conversion);
            sink.Flush();
            return result;
        } catch (const IoError&) {
            if (sink.ReaderGone()) return std::nullopt;
            throw;
        }
    }
    DeferredOutputFile output(*options.outputFile);
    const ConversionResult result = ConvertOutput(run, output.Sink(), conversion);
    run.progress.Clear();
    output.Commit();
    return result;
}

// False when standard output was closed by its reader.
bool Convert(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress) {
    const std::string programFolder = ProgramFolder(options);
    const language texts = LoadLanguageTexts(programFolder);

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

    TerminalProgress progress(err, showProgress);
    CliNotifier notifier(err, progress);
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(programFolder, texts);
    CliHost host(progress);
    // --pcap FILE: written as the frames are kept, in place only when the run succeeds.
    std::optional<CaptureFile> capture;
    if (options.captureFile) capture.emplace(*options.captureFile, tracePath);

    const CliRun run{options, trace.Path(), out, err, progress, host, engine};
    const std::optional<ConversionResult> result =
        ConvertInto(run, capture ? &capture->Sink() : nullptr);
    if (!result) return false;
    if (capture) capture->Finish();
    progress.Clear();
    // Exit 0 all the same: the conversion did what it was asked.
    if (result->framesFound == 0) {
        err << kProgramName << ": warning: " << NoFramesMessage(tracePath) << "\n";
    }
    return true;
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
        return Convert(options, out, err, showProgress) ? kExitSuccess : kExitIoError;
    } catch (const IoError& error) {
        err << kProgramName << ": " << error.what() << "\n";
    } catch (const std::bad_alloc&) {
        err << kProgramName << ": " << kOutOfMemory << "\n";
    }
    return kExitIoError;
}

}  // namespace linkscribe
