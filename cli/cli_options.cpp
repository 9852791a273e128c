#include "cli/cli_options.h"

#include <string_view>

namespace linkscribe {

const char kCliUsage[] =
    "Usage: linkscribe-convert [OPTION]... TRACE\n"
    "       linkscribe-convert --summary|--calls [--format FORMAT] [OPTION]... TRACE...\n"
    "Converts an ISDN D-channel trace file (Tevitel, Capidog or W@tchUSB, or a pcap or pcapng\n"
    "capture of LAPD frames) into decoded text: a numbered header, a hex dump and the decode\n"
    "of the scripts for every frame.\n"
    "\n"
    "  -o FILE                write the output to FILE; missing or '-': standard output\n"
    "  --pcap FILE            write the kept frames as a pcap capture (LINUX_LAPD) to FILE;\n"
    "                         the decoded text is then written only when -o is given\n"
    "  --program-folder DIR   where ScriptFiles/ and ISDNlanguage.txt are looked for\n"
    "                         (default: the current directory when it holds ScriptFiles/,\n"
    "                         else the user's program folder; --version shows it)\n"
    "  --keep-rr              keep receiver-ready frames (dropped by default)\n"
    "  --card TEXT            keep only frames of this card number\n"
    "  --port TEXT            keep only frames of this port number\n"
    "  --tei TEXT             keep only frames of this TEI\n"
    "  --call-ref TEXT        keep only frames of this call reference\n"
    "  --summary              one line a kept frame instead of its block: number, time,\n"
    "                         direction and the summary the scripts make of it\n"
    "  --calls                an overview of the calls instead of the frame blocks: each\n"
    "                         call's outcome, cause, timings, charges and problems, and the\n"
    "                         problems and events of each interface\n"
    "  --format FORMAT        of --summary and --calls: text (the default), json (JSON\n"
    "                         Lines, one object a frame or call) or csv (a header line\n"
    "                         first); with several traces, each record names its trace\n"
    "  --jobs N               decode on N threads (default: one for each core; 1: the\n"
    "                         calling thread alone); the output is the same for every N\n"
    "  --help                 show this help and exit\n"
    "  --version              show the version and the program folder, and exit\n"
    "\n"
    "TEXT is read as the desktop program reads its filter fields (\"$1f\" and \"0x1f\" are\n"
    "hexadecimal). A file in which no frame is found (before the filters) converts to\n"
    "nothing, with the warning \"No frames found in 'TRACE': not a Tevitel, Capidog or\n"
    "W@tchUSB trace\" on standard error.\n"
    "Exit status: 0 on success (also after that warning), 1 on an input/output error, 2 on a\n"
    "usage error.\n";

namespace {
// The options that take a value, and where it goes.
std::string* ValueTarget(std::string_view name, CliOptions& options,
                         std::optional<std::string>& jobsText,
                         std::optional<std::string>& formatText) {
    FilterSettings& filters = options.filters;
    if (name == "--jobs") return &jobsText.emplace();
    if (name == "--format") return &formatText.emplace();
    if (name == "--program-folder") return &options.programFolder.emplace();
    if (name == "-o" || name == "--output") return &options.outputFile.emplace();
    if (name == "--pcap") return &options.captureFile.emplace();
    if (name == "--card") {
        filters.cardNumberOn = true;
        return &filters.cardNumberText;
    }
    if (name == "--port") {
        filters.portNumberOn = true;
        return &filters.portNumberText;
    }
    if (name == "--tei") {
        filters.teiOn = true;
        return &filters.teiText;
    }
    if (name == "--call-ref") {
        filters.callReferenceOn = true;
        return &filters.callReferenceText;
    }
    return nullptr;
}

// A count of threads in plain decimal digits, 1 to kMostJobs; 0 when it is none.
int ParseJobs(std::string_view text) {
    if (text.empty() || text.size() > 4) return 0;
    int jobs = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        jobs = jobs * 10 + (c - '0');
    }
    return jobs <= kMostJobs ? jobs : 0;
}
}  // namespace

std::optional<std::string> ParseCliOptions(const std::vector<std::string>& args,
                                           CliOptions& options) {
    std::vector<std::string>& traces = options.traces;
    std::optional<std::string> jobsText;
    std::optional<std::string> formatText;
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            traces.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
            return std::nullopt;
        } else if (arg == "--version") {
            options.version = true;
            return std::nullopt;
        } else if (arg == "--summary") {
            options.output = CliOptions::Output::FrameList;
        } else if (arg == "--calls") {
            options.output = CliOptions::Output::Calls;
        } else if (arg == "--keep-rr") {
            options.filters.noReceiverReady = false;
        } else if (size_t equals = arg.find('=');
                   arg.starts_with("--") && equals != std::string::npos) {
            std::string* target =
                ValueTarget(std::string_view(arg).substr(0, equals), options, jobsText, formatText);
            if (target == nullptr) return "unknown option '" + arg.substr(0, equals) + "'";
            *target = arg.substr(equals + 1);
        } else if (std::string* target = ValueTarget(arg, options, jobsText, formatText)) {
            if (i + 1 == args.size()) return "option '" + arg + "' needs a value";
            *target = args[++i];
        } else {
            return "unknown option '" + arg + "'";
        }
    }
    if (jobsText) {
        options.jobs = ParseJobs(*jobsText);
        if (options.jobs == 0) {
            return "option '--jobs' needs a number from 1 to " + std::to_string(kMostJobs) +
                   ", not '" + *jobsText + "'";
        }
    }
    const bool records = options.output != CliOptions::Output::Decode;
    if (formatText) {
        if (*formatText == "text") {
            options.format = OutputFormat::Text;
        } else if (*formatText == "json") {
            options.format = OutputFormat::Json;
        } else if (*formatText == "csv") {
            options.format = OutputFormat::Csv;
        } else {
            return "option '--format' needs text, json or csv, not '" + *formatText + "'";
        }
        if (!records) return std::string("option '--format' needs --summary or --calls");
    }
    if (traces.empty()) return std::string("no trace file given");
    if (traces.size() > 1 && !records) {
        return "one trace file at a time, not also '" + traces[1] +
               "' (several need --summary or --calls)";
    }
    if (traces.size() > 1 && options.captureFile)
        return "option '--pcap' takes one trace file, not also '" + traces[1] + "'";
    return std::nullopt;
}

}  // namespace linkscribe
