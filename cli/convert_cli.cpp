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
#include "common/civil_time.h"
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

// The tool's own lines on standard error (errors, warnings): text in the system's encoding,
// made safe on a terminal.
void WriteMessage(std::ostream& err, const TerminalStreams& terminals, const std::string& text) {
    err << kProgramName << ": " << (terminals.err ? ForTerminal(text, terminals.utf8, false) : text)
        << "\n";
}

// The conversion into sink, as the options ask: frame blocks, a frame list or the calls.
ConversionResult ConvertOutput(const CliOptions& options, const std::string& trace,
                               ConversionHost& host, ScriptEngine& engine, ByteSink& sink,
                               ConversionOptions conversion) {
    if (options.output == CliOptions::Output::Decode)
        return ConvertTrace(host, engine, trace, sink, conversion);
    DiscardSink blocks;
    NativeLineEndSink native(sink);
    TextFileWriter lines(native);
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
    native.Finish();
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

// The file a path names in the end: absolute, its links followed (also one that names a file
// not made yet), its folders' links resolved.
fs::path ResolvedPath(const std::string& path) {
    std::error_code error;
    fs::path resolved = fs::absolute(NativePath(path), error);
    for (int links = 0; links < 40 && fs::is_symlink(fs::symlink_status(resolved, error));
         ++links) {
        const fs::path target = fs::read_symlink(resolved, error);
        if (error) break;
        resolved = target.is_absolute() ? target : resolved.parent_path() / target;
    }
    return fs::weakly_canonical(resolved, error).lexically_normal();
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(NativePath(a), NativePath(b), error) ||
           ResolvedPath(a) == ResolvedPath(b);
}

// What the options ask that cannot be done: the usage error's message, or nothing.
std::optional<std::string> RefusedCombination(const CliOptions& options,
                                              const TerminalStreams& terminals) {
    if (options.traces.size() > 1) {
        return "one trace file at a time, not also '" + options.traces[1] + "'";
    }
    if (options.format != OutputFormat::Text) {
        return std::string("option '--format': this build writes text only");
    }
    if (options.captureFile) {
        const std::string& capture = *options.captureFile;
        // Without -o, --summary and --calls write to standard output, the decode nowhere.
        const bool textToStandardOutput = options.outputFile
                                              ? *options.outputFile == "-"
                                              : options.output != CliOptions::Output::Decode;
        if (capture == "-" && textToStandardOutput) {
            return std::string(
                "the capture and the text cannot both go to standard output: give -o FILE");
        }
        // Its bytes would be shown as text there, and useless.
        if (capture == "-" && terminals.out) {
            return std::string("a capture is not written to a terminal: redirect standard output");
        }
        if (capture != "-" && options.outputFile && *options.outputFile != "-" &&
            SameFile(*options.outputFile, capture)) {
            return "-o and --pcap name the same file '" + capture + "'";
        }
    }
    if (options.programFolder) {
        std::error_code error;
        const fs::file_status status = fs::status(NativePath(*options.programFolder), error);
        if (!fs::exists(status)) {
            return "program folder '" + *options.programFolder + "' does not exist";
        }
        if (!fs::is_directory(status)) {
            return "program folder '" + *options.programFolder + "' is not a folder";
        }
    }
    return std::nullopt;
}

// Runs the conversion of trace into standard output, a device or pipe, or the file that -o
// names; with --pcap and no -o (and no --summary or --calls) the frames are only filtered,
// nobody asked for the decode.
ConversionResult ConvertInto(const CliOptions& options, const std::string& trace, CliHost& host,
                             ScriptEngine& engine, TerminalProgress& progress, std::ostream& out,
                             const TerminalStreams& terminals, KeptFrameObserver* keptFrames) {
    if (keptFrames != nullptr && !options.outputFile &&
        options.output == CliOptions::Output::Decode) {
        return ReadKeptFrames(host, engine, trace, *keptFrames);
    }
    ConversionOptions conversion;
    conversion.jobs = options.jobs > 0 ? options.jobs : DefaultConversionJobs();
    conversion.keptFrames = keptFrames;
    const bool toFile = options.outputFile && *options.outputFile != "-";
    if (!toFile) {
        // Streamed as it is written: the output can be gigabytes.
        StreamSink sink(out);
        try {
            ConversionResult result;
            if (terminals.out) {
                TerminalSink terminal(sink, terminals.utf8);
                result = ConvertOutput(options, trace, host, engine, terminal, conversion);
                terminal.Finish();
            } else {
                result = ConvertOutput(options, trace, host, engine, sink, conversion);
            }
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

void Convert(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress,
             const TerminalStreams& terminals) {
    if (options.utc) UseUniversalTime();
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
    // Opened (or copied, when it is a pipe or standard input) before anything else happens.
    const TraceInput trace(tracePath);
    // Converts all the same, as the frames' blocks and the engine's messages show it.
    if (const auto missing = MissingStartScript(folders)) {
        WriteMessage(err, terminals,
                     "warning: no decoding scripts: '" + *missing + "' does not exist");
    }

    // Another thread may write standard output: the messages must not flush it first, as
    // standard error tied to it would.
    const Untied untied(err);
    TerminalProgress progress(err, showProgress);
    CliNotifier notifier(err, progress, terminals.err, terminals.utf8);
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(folders.folder, texts, folders.installed);
    CliHost host(options.filters, progress);
    // --pcap FILE: written as the frames are kept, in place only when the run succeeds;
    // --pcap -: streamed into standard output.
    std::optional<StreamSink> captureOut;
    std::optional<CaptureFile> capture;
    if (options.captureFile && *options.captureFile == "-") {
        captureOut.emplace(out);
        capture.emplace(*captureOut, tracePath);
    } else if (options.captureFile) {
        capture.emplace(*options.captureFile, tracePath);
    }

    ConversionResult result;
    try {
        result = ConvertInto(options, trace.Path(), host, engine, progress, out, terminals,
                             capture ? &capture->Observer() : nullptr);
        if (capture) capture->Finish();
        if (captureOut) captureOut->Flush();
    } catch (const IoError& error) {
        if (captureOut && captureOut->ReaderGone()) throw ReaderGone{};
        throw trace.NamingTheTrace(error);
    }
    progress.Clear();
    for (const std::string& note : result.notes) {
        WriteMessage(err, terminals, "warning: '" + tracePath + "': " + note);
    }
    // Exit 0 all the same: the conversion did what it was asked.
    if (result.framesFound == 0) {
        WriteMessage(err, terminals, "warning: " + NoFramesMessage(tracePath));
    }
}
}  // namespace

int RunConvertCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool showProgress, const TerminalStreams& terminals) {
    CliOptions options;
    std::optional<std::string> usageError = ParseCliOptions(args, options);
    if (!usageError && !options.help && !options.version) {
        usageError = RefusedCombination(options, terminals);
    }
    if (usageError) {
        WriteMessage(err, terminals, *usageError);
        err << "Try '" << kProgramName << " --help' for more information.\n";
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
        Convert(options, out, err, showProgress, terminals);
        return kExitSuccess;
    } catch (const ReaderGone&) {
        return kExitIoError;
    } catch (const IoError& error) {
        WriteMessage(err, terminals, error.what());
    } catch (const std::bad_alloc&) {
        WriteMessage(err, terminals, "out of memory");
    }
    return kExitIoError;
}

}  // namespace linkscribe
