#include "cli/convert_cli.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#include "calls/call_overview.h"
#include "calls/call_records.h"
#include "calls/frame_list.h"
#include "calls/trace_label.h"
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
#include "text/windows_1252.h"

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

// The tool's own lines on standard error (errors, warnings): text in the system's encoding,
// made safe on a terminal.
void WriteMessage(std::ostream& err, const TerminalStreams& terminals, const std::string& text) {
    err << kProgramName << ": " << (terminals.err ? ForTerminal(text, terminals.utf8, false) : text)
        << "\n";
}

// JSON and CSV are UTF-8: a byte of the trace's texts above 127 as the desktop program shows it.
void AppendWindows1252(std::string& out, unsigned char byte) {
    AppendUtf8(out, Cp1252ToUnicode(byte));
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

// What one run shares from trace to trace.
struct Run {
    const CliOptions& options;
    CliHost& host;
    ScriptEngine& engine;
    TerminalProgress& progress;
    std::ostream& err;
    const TerminalStreams& terminals;
    // Said once the first trace is open, so that its own errors come first.
    mutable std::optional<std::string> missingScripts;
};

// Converts all the same, as the frames' blocks and the engine's messages show it.
void WarnOfMissingScripts(const Run& run) {
    if (!run.missingScripts) return;
    WriteMessage(run.err, run.terminals,
                 "warning: no decoding scripts: '" + *run.missingScripts + "' does not exist");
    run.missingScripts.reset();
}

// What the conversion of one trace leaves to say. Exit 0 all the same: the conversion did
// what it was asked.
void WarnAfter(const Run& run, const ConversionResult& result, const std::string& trace) {
    for (const std::string& note : result.notes) {
        WriteMessage(run.err, run.terminals, "warning: '" + trace + "': " + note);
    }
    if (result.framesFound == 0) {
        WriteMessage(run.err, run.terminals, "warning: " + NoFramesMessage(trace));
    }
}

ConversionOptions ConversionOptionsOf(const CliOptions& options, FrameSink* keptFrames) {
    ConversionOptions conversion;
    conversion.filter = FrameFilter(options.filters);
    conversion.jobs = options.jobs > 0 ? options.jobs : DefaultConversionJobs();
    conversion.keptFrames = keptFrames;
    return conversion;
}

// Writes into standard output (made safe to read on a terminal), a device or pipe, or the
// file that -o names, as work writes into the sink it is given. False when standard output
// was closed by its reader: the run ends there, with nothing more to say.
template <typename Work>
bool IntoOutput(const Run& run, std::ostream& out, Work&& work) {
    const CliOptions& options = run.options;
    const bool toFile = options.outputFile && *options.outputFile != "-";
    if (!toFile) {
        // Streamed as it is written: the output can be gigabytes.
        StreamSink sink(out, "standard output", run.terminals.outPipeBytes);
        try {
            if (run.terminals.out) {
                TerminalSink terminal(sink, run.terminals.utf8);
                work(static_cast<ByteSink&>(terminal));
                terminal.Finish();
            } else {
                work(static_cast<ByteSink&>(sink));
            }
            sink.Flush();
            return true;
        } catch (const IoError&) {
            if (sink.ReaderGone()) return false;
            throw;
        }
    }
    DeferredOutputFile output(*options.outputFile);
    work(output.Sink());
    run.progress.Clear();
    output.Commit();
    return true;
}

// The frame blocks of one trace; with --pcap and no -o the frames are only filtered, nobody
// asked for the decode. --pcap FILE is written as the frames are kept, in place only when the
// run succeeds; --pcap - is streamed into standard output. False when standard output was
// closed by its reader.
bool ConvertDecode(const Run& run, const std::string& tracePath, std::ostream& out) {
    const CliOptions& options = run.options;
    const TraceInput trace(tracePath);  // opened (or copied) before anything else happens
    WarnOfMissingScripts(run);
    std::optional<StreamSink> captureOut;
    std::optional<CaptureFile> capture;
    if (options.captureFile && *options.captureFile == "-") {
        captureOut.emplace(out, "standard output", run.terminals.outPipeBytes);
        capture.emplace(*captureOut, tracePath);
    } else if (options.captureFile) {
        capture.emplace(*options.captureFile, tracePath);
    }
    FrameSink* keptFrames = capture ? &capture->Sink() : nullptr;
    ConversionResult result;
    try {
        if (keptFrames != nullptr && !options.outputFile) {
            result = ReadKeptFrames(run.host, trace.Path(), *keptFrames,
                                    ConversionOptionsOf(options, nullptr));
        } else if (!IntoOutput(run, out, [&](ByteSink& sink) {
                       result = ConvertTrace(run.host, run.engine, trace.Path(), sink,
                                             ConversionOptionsOf(options, keptFrames));
                   })) {
            return false;
        }
        if (capture) capture->Finish();
        if (captureOut) captureOut->Flush();
    } catch (const IoError& error) {
        if (captureOut && captureOut->ReaderGone()) return false;
        throw trace.NamingTheTrace(error);
    }
    run.progress.Clear();
    WarnAfter(run, result, tracePath);
    return true;
}

// The frame list or the calls of every trace, one after the other, into one output, their
// lines ended as the platform ends them. False when standard output was closed by its reader.
bool ConvertRecords(const Run& run, std::ostream& out) {
    const CliOptions& options = run.options;
    const RecordStyle style{options.format, AppendWindows1252, options.traces.size() > 1};
    return IntoOutput(run, out, [&](ByteSink& sink) {
        NativeLineEndSink native(sink);
        TextFileWriter lines(native);
        FrameListWriter frames(lines, style);
        CallWriter calls(lines, style);
        for (const std::string& tracePath : options.traces) {
            const TraceInput trace(tracePath);
            WarnOfMissingScripts(run);
            std::optional<CaptureFile> capture;
            if (options.captureFile) capture.emplace(*options.captureFile, tracePath);
            TraceLabel label = LabelTrace(tracePath, trace.Path());
            DiscardSink blocks;
            ConversionOptions conversion =
                ConversionOptionsOf(options, capture ? &capture->Sink() : nullptr);
            conversion.writeDecode = false;  // only the summaries are read
            // The lines are made and written beside the reading: nothing else writes them.
            conversion.observeOnWritingThread = true;
            ConversionResult result;
            try {
                if (options.output == CliOptions::Output::FrameList) {
                    frames.StartTrace(std::move(label));
                    conversion.decodedFrames = &frames;
                    result = ConvertTrace(run.host, run.engine, trace.Path(), blocks, conversion);
                    frames.EndTrace();
                } else {
                    calls.StartTrace(std::move(label));
                    CallOverview overview(calls, OverviewOptionsFor(options.filters));
                    conversion.decodedFrames = &overview;
                    result = ConvertTrace(run.host, run.engine, trace.Path(), blocks, conversion);
                    overview.Finish();
                }
                if (capture) capture->Finish();
            } catch (const IoError& error) {
                throw trace.NamingTheTrace(error);
            }
            run.progress.Clear();
            WarnAfter(run, result, tracePath);
        }
        lines.Close();
        native.Finish();
    });
}

// False when standard output was closed by its reader.
bool Convert(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress,
             const TerminalStreams& terminals) {
    if (options.utc) UseUniversalTime();
    const ProgramFolders folders = ChosenProgramFolders(options);
    const language texts = LoadLanguageFile(folders.FileToRead(kLanguageFileName));

    if (options.outputFile && *options.outputFile != "-") {
        for (const std::string& tracePath : options.traces) {
            std::error_code error;
            if (fs::equivalent(NativePath(*options.outputFile), NativePath(tracePath), error)) {
                ThrowIoError("create file", *options.outputFile, "it is the trace file");
            }
        }
    }
    // Another thread may write standard output: the messages must not flush it first, as
    // standard error tied to it would.
    const Untied untied(err);
    TerminalProgress progress(err, showProgress);
    CliNotifier notifier(err, progress, terminals.err, terminals.utf8);
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(folders.folder, texts, folders.installed);
    CliHost host(progress);
    const Run run{options, host, engine, progress, err, terminals, MissingStartScript(folders)};
    if (options.output == CliOptions::Output::Decode) {
        return ConvertDecode(run, options.traces.front(), out);
    }
    return ConvertRecords(run, out);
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
        return Convert(options, out, err, showProgress, terminals) ? kExitSuccess : kExitIoError;
    } catch (const IoError& error) {
        WriteMessage(err, terminals, error.what());
    } catch (const std::bad_alloc&) {
        WriteMessage(err, terminals, kOutOfMemory);
    }
    return kExitIoError;
}

}  // namespace linkscribe
