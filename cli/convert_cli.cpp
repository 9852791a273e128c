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
#include "common/deferred_output_file.h"
#include "common/io_error.h"
#include "common/language_file.h"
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

// JSON and CSV are UTF-8: a byte of the trace's texts above 127 as the desktop program shows it.
void AppendWindows1252(std::string& out, unsigned char byte) {
    AppendUtf8(out, Cp1252ToUnicode(byte));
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

// What one run shares from trace to trace.
struct Run {
    const CliOptions& options;
    CliHost& host;
    ScriptEngine& engine;
    TerminalProgress& progress;
    std::ostream& err;
};

void WarnWithoutFrames(const Run& run, const ConversionResult& result, const std::string& trace) {
    // Exit 0 all the same: the conversion did what it was asked.
    if (result.framesFound == 0)
        run.err << kProgramName << ": warning: " << NoFramesMessage(trace) << "\n";
}

ConversionOptions ConversionOptionsOf(const CliOptions& options, KeptFrameObserver* keptFrames) {
    ConversionOptions conversion;
    conversion.jobs = options.jobs > 0 ? options.jobs : DefaultConversionJobs();
    conversion.keptFrames = keptFrames;
    return conversion;
}

// Writes into standard output, a device or pipe, or the file that -o names, as work writes
// into the sink it is given.
template <typename Work>
void IntoOutput(const Run& run, std::ostream& out, Work&& work) {
    const CliOptions& options = run.options;
    const bool toFile = options.outputFile && *options.outputFile != "-";
    if (!toFile) {
        // Streamed as it is written: the output can be gigabytes. Another thread writes it,
        // so the messages must not flush it first, as standard error tied to it would.
        const Untied untied(run.err);
        StreamSink sink(out);
        try {
            work(static_cast<ByteSink&>(sink));
            sink.Flush();
            return;
        } catch (const IoError&) {
            if (sink.ReaderGone()) throw ReaderGone{};
            throw;
        }
    }
    DeferredOutputFile output(*options.outputFile);
    work(output.Sink());
    run.progress.Clear();
    output.Commit();
}

// The frame blocks of one trace; with --pcap and no -o the frames are only filtered, nobody
// asked for the decode.
void ConvertDecode(const Run& run, const std::string& tracePath, std::ostream& out) {
    const CliOptions& options = run.options;
    const TraceInput trace(tracePath);  // opened (or copied) before anything else happens
    std::optional<CaptureFile> capture;
    if (options.captureFile) capture.emplace(*options.captureFile, tracePath);
    KeptFrameObserver* keptFrames = capture ? &capture->Observer() : nullptr;
    ConversionResult result;
    if (keptFrames != nullptr && !options.outputFile) {
        result = ReadKeptFrames(run.host, run.engine, trace.Path(), *keptFrames);
    } else {
        IntoOutput(run, out, [&](ByteSink& sink) {
            result = ConvertTrace(run.host, run.engine, trace.Path(), sink,
                                  ConversionOptionsOf(options, keptFrames));
        });
    }
    if (capture) capture->Finish();
    run.progress.Clear();
    WarnWithoutFrames(run, result, tracePath);
}

// The frame list or the calls of every trace, one after the other, into one output.
void ConvertRecords(const Run& run, std::ostream& out) {
    const CliOptions& options = run.options;
    const RecordStyle style{options.format, AppendWindows1252, options.traces.size() > 1};
    IntoOutput(run, out, [&](ByteSink& sink) {
        TextFileWriter lines(sink);
        FrameListWriter frames(lines, style);
        CallWriter calls(lines, style);
        for (const std::string& tracePath : options.traces) {
            const TraceInput trace(tracePath);
            std::optional<CaptureFile> capture;
            if (options.captureFile) capture.emplace(*options.captureFile, tracePath);
            TraceLabel label = LabelTrace(tracePath, trace.Path());
            DiscardSink blocks;
            ConversionOptions conversion =
                ConversionOptionsOf(options, capture ? &capture->Observer() : nullptr);
            ConversionResult result;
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
            run.progress.Clear();
            WarnWithoutFrames(run, result, tracePath);
        }
        lines.Close();
    });
}

void Convert(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress) {
    const std::string programFolder = ProgramFolder(options);
    language texts;
    const std::string languageFile = SupportFilePath(programFolder, kLanguageFileName);
    if (FileExists(languageFile)) texts = ReadLanguageFile(languageFile);

    if (options.outputFile && *options.outputFile != "-") {
        for (const std::string& tracePath : options.traces) {
            std::error_code error;
            if (fs::equivalent(*options.outputFile, tracePath, error)) {
                ThrowIoError("create file", *options.outputFile, "it is the trace file");
            }
        }
    }
    TerminalProgress progress(err, showProgress);
    CliNotifier notifier(err, progress);
    ScriptEngine engine(notifier);
    CliHost host(options.filters, progress);
    engine.SetUpScriptEngine(programFolder, texts);
    const Run run{options, host, engine, progress, err};
    if (options.output == CliOptions::Output::Decode) {
        ConvertDecode(run, options.traces.front(), out);
    } else {
        ConvertRecords(run, out);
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
