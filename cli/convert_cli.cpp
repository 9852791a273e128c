#include "cli/convert_cli.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <system_error>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "cli/trace_input.h"
#include "common/byte_sink.h"
#include "common/deferred_output_file.h"
#include "common/io_error.h"
#include "common/language_file.h"
#include "common/paths.h"
#include "conversion/convert_trace.h"
#include "script/script_engine.h"

namespace linkscribe {

namespace fs = std::filesystem;

namespace {
constexpr char kProgramName[] = "linkscribe-convert";

// Standard output was closed by its reader: the run ends, with nothing more to say.
struct ReaderGone {};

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

    const bool toFile = options.outputFile && *options.outputFile != "-";
    const std::string outputFile = toFile ? *options.outputFile : "";
    if (toFile) {
        std::error_code error;
        if (fs::equivalent(outputFile, options.trace, error)) {
            ThrowIoError("create file", outputFile, "it is the trace file");
        }
    }
    // Opened (or copied, when it is a pipe) before anything else happens.
    const TraceInput trace(options.trace);

    TerminalProgress progress(err, showProgress);
    CliNotifier notifier(err, progress);
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(programFolder, texts);
    CliHost host(options.filters, progress);

    if (!toFile) {
        // Streamed as it is written: the output can be gigabytes.
        StreamSink sink(out);
        try {
            ConvertTrace(host, engine, trace.Path(), sink);
            sink.Flush();
        } catch (const IoError&) {
            if (sink.ReaderGone()) throw ReaderGone{};
            throw;
        }
        return;
    }
    DeferredOutputFile output(outputFile);
    ConvertTrace(host, engine, trace.Path(), output.Sink());
    progress.Clear();
    output.Commit();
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
