/*
 * Turns the command line into CliOptions or into one usage error message. A single getopt_long
 * pass, driven by kShortOptions and kLongOptions, stores the values as it meets them but holds
 * back the texts of --jobs and --format. Once the scan has ended, those texts are parsed and the
 * rules that span several options are checked, so the order of the options does not matter to
 * them. The messages are built here, since getopt_long's own are switched off.
 */
#include "cli/cli_options.h"

#include <getopt.h>

#include <string_view>

namespace linkscribe {

// Kept by hand beside the parser: a new option needs its lines here, an entry in kLongOptions and
// a case in ParseCliOptions. Without the case it ends in the default branch and is refused.
const char kCliUsage[] =
    "Usage: linkscribe-convert [OPTION]... TRACE\n"
    "       linkscribe-convert --summary|--calls [--format FORMAT] [OPTION]... TRACE...\n"
    "Converts an ISDN D-channel trace file (Tevitel, Capidog or W@tchUSB, or a pcap or pcapng\n"
    "capture of LAPD frames) into decoded text: a numbered header, a hex dump and the decode\n"
    "of the scripts for every frame. TRACE '-' is standard input.\n"
    "\n"
    "  -o, --output FILE      write the output to FILE; missing or '-': standard output\n"
    "  --pcap FILE            write the kept frames as a pcapng capture (LAPD) to FILE ('-':\n"
    "                         standard output); the decoded text is then written only when\n"
    "                         -o is given\n"
    "  --utc                  the trace's times are UTC (default: local times, as TZ says)\n"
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
    "  -h, --help             show this help and exit\n"
    "  --version              show the version and the program folder, and exit\n"
    "\n"
    "TEXT is read as the desktop program reads its filter fields (\"$1f\" and \"0x1f\" are\n"
    "hexadecimal). A file in which no frame is found (before the filters) converts to\n"
    "nothing, with the warning \"No frames found in 'TRACE': not a Tevitel, Capidog or\n"
    "W@tchUSB trace\" on standard error.\n"
    "Exit status: 0 on success (also after that warning), 1 on an input/output error, 2 on a\n"
    "usage error.\n";

namespace {
// getopt_long's codes for the options without a short form.
enum Code : int {
    kTrace = 1,  // a non-option argument, in order (optstring '-')
    kOutput = 'o',
    kHelp = 'h',
    // Codes without a short form start at 256, above every character code, so they cannot be
    // mistaken for a short option; those below count on from here.
    kVersion = 256,
    kPcap,
    kProgramFolder,
    kKeepRr,
    kCard,
    kPort,
    kTei,
    kCallRef,
    kSummary,
    kCalls,
    kFormat,
    kJobs,
    kUtc,
};

// With a null third field getopt_long returns the fourth, the code the switch works on. The entry
// of nulls marks the table's end for getopt_long, and is why the loops over the table test name.
constexpr option kLongOptions[] = {
    {"output", required_argument, nullptr, kOutput},
    {"pcap", required_argument, nullptr, kPcap},
    {"utc", no_argument, nullptr, kUtc},
    {"program-folder", required_argument, nullptr, kProgramFolder},
    {"keep-rr", no_argument, nullptr, kKeepRr},
    {"card", required_argument, nullptr, kCard},
    {"port", required_argument, nullptr, kPort},
    {"tei", required_argument, nullptr, kTei},
    {"call-ref", required_argument, nullptr, kCallRef},
    {"summary", no_argument, nullptr, kSummary},
    {"calls", no_argument, nullptr, kCalls},
    {"format", required_argument, nullptr, kFormat},
    {"jobs", required_argument, nullptr, kJobs},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};
// '-': non-options come back in order as kTrace, whatever POSIXLY_CORRECT says; ':': a
// missing value is told apart from an unknown option.
constexpr char kShortOptions[] = "-:ho:";

// The option's name as the messages show it: "-o" or "--name".
std::string OptionName(int code) {
    std::string name = "-";
    if (code == kOutput) return name + 'o';
    for (const option& o : kLongOptions) {
        if (o.name != nullptr && o.val == code) return name.append("-").append(o.name);
    }
    return name + static_cast<char>(code);
}

// Why getopt_long refused an argument that starts with "--".
std::string LongOptionError(std::string_view argument, int code) {
    const std::string_view name = argument.substr(0, argument.find('='));
    if (code != 0) return "option '" + OptionName(code) + "' takes no value";
    // getopt_long reports an ambiguous abbreviation and an unknown name alike, with code 0.
    // Counting the names that begin with the given one tells them apart: "--po" never gets here as
    // it fits only port, "--p" fits pcap, program-folder and port and is ambiguous, "--x" fits
    // none.
    int matches = 0;
    for (const option& o : kLongOptions) {
        if (o.name != nullptr && std::string_view(o.name).starts_with(name.substr(2))) ++matches;
    }
    if (matches > 1) return "option '" + std::string(name) + "' is ambiguous";
    return "unknown option '" + std::string(name) + "'";
}

// A count of threads in plain decimal digits, 1 to kMostJobs; 0 when it is none.
int ParseJobs(std::string_view text) {
    // Four digits at most keep the sum at 9999 or less, so it cannot overflow. "0016" gives 16,
    // while "00016" is refused for its length and "2048" by the limit below.
    if (text.empty() || text.size() > 4) return 0;
    int jobs = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        jobs = jobs * 10 + (c - '0');
    }
    return jobs <= kMostJobs ? jobs : 0;
}

std::optional<OutputFormat> ParseFormat(std::string_view text) {
    if (text == "text") return OutputFormat::Text;
    if (text == "json") return OutputFormat::Json;
    if (text == "csv") return OutputFormat::Csv;
    return std::nullopt;
}

void SetFilter(bool& on, std::string& text, const char* value) {
    // The filter goes on even for an empty value, as in "--card=". Given twice, an option keeps
    // its last text.
    on = true;
    text = value;
}
}  // namespace

// Expects freshly made options: traces are appended and the other fields keep their defaults
// unless an option sets them. After an error they are partly filled and not for use.
std::optional<std::string> ParseCliOptions(const std::vector<std::string>& args,
                                           CliOptions& options) {
    // getopt_long permutes and reads argv: it gets copies, the program name in front.
    std::vector<std::string> copies;
    copies.reserve(args.size() + 1);
    copies.emplace_back("linkscribe-convert");
    copies.insert(copies.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once all copies are in place: a vector that grows moves its strings,
    // and short ones carry their characters with them.
    for (std::string& copy : copies) argv.push_back(copy.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());

    // Judged after the scan, so "--format json --summary" works as well as the other order. Of a
    // repeated option only the last text is checked.
    std::optional<std::string> jobsText;
    std::optional<std::string> formatText;
    FilterSettings& filters = options.filters;
    // getopt_long keeps its state in globals, so two threads must not parse at the same time.
    opterr = 0;  // the messages are ours
    optind = 0;  // a fresh scan, also after an earlier one
    for (;;) {
        const int code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr);
        if (code == -1) break;
        switch (code) {
            case kTrace:
                options.traces.emplace_back(optarg);
                break;
            case kHelp:
                options.help = true;
                // Ends the scan: whatever follows is not checked, and no trace is required. An
                // error in front of --help is still reported.
                return std::nullopt;
            case kVersion:
                options.version = true;
                return std::nullopt;
            case kOutput:
                options.outputFile = optarg;
                break;
            case kPcap:
                options.captureFile = optarg;
                break;
            case kUtc:
                options.utc = true;
                break;
            case kProgramFolder:
                options.programFolder = optarg;
                break;
            case kKeepRr:
                filters.noReceiverReady = false;
                break;
            case kCard:
                SetFilter(filters.cardNumberOn, filters.cardNumberText, optarg);
                break;
            case kPort:
                SetFilter(filters.portNumberOn, filters.portNumberText, optarg);
                break;
            case kTei:
                SetFilter(filters.teiOn, filters.teiText, optarg);
                break;
            case kCallRef:
                SetFilter(filters.callReferenceOn, filters.callReferenceText, optarg);
                break;
            case kSummary:
                options.output = CliOptions::Output::FrameList;
                break;
            case kCalls:
                options.output = CliOptions::Output::Calls;
                break;
            case kFormat:
                formatText = optarg;
                break;
            case kJobs:
                jobsText = optarg;
                break;
            case ':':
                // mingw's getopt_long (BSD's) says ':' also for a value given to an option
                // that takes none.
                if (std::string_view(argv[optind - 1]).find('=') != std::string_view::npos) {
                    return "option '" + OptionName(optopt) + "' takes no value";
                }
                return "option '" + OptionName(optopt) + "' needs a value";
            default:
                // optopt: 0 for an unknown long option, the code of a long one given a value
                // it takes none of, else the unknown short option.
                if (optopt == 0 || optopt >= kVersion || optopt == kHelp) {
                    return LongOptionError(argv[optind - 1], optopt);
                }
                return "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
        }
    }
    // Behind "--": traces, whatever they look like.
    for (int i = optind; i < argc; ++i) options.traces.emplace_back(argv[static_cast<size_t>(i)]);

    if (jobsText) {
        options.jobs = ParseJobs(*jobsText);
        // "--jobs 0" is refused too, so a 0 that outlives parsing means that the option was not
        // given.
        if (options.jobs == 0) {
            return "option '--jobs' needs a number from 1 to " + std::to_string(kMostJobs) +
                   ", not '" + *jobsText + "'";
        }
    }
    if (formatText) {
        const std::optional<OutputFormat> format = ParseFormat(*formatText);
        if (!format) return "option '--format' needs text, json or csv, not '" + *formatText + "'";
        // Decode is also the default, so this is reached when neither --summary nor --calls was
        // given. A bad format name is reported before this.
        if (options.output == CliOptions::Output::Decode) {
            return std::string("option '--format' needs --summary or --calls");
        }
        options.format = *format;
    }
    const std::vector<std::string>& traces = options.traces;
    if (traces.empty()) return std::string("no trace file given");
    // Comes before the --pcap rule, so that one only meets several traces under --summary or
    // --calls. Both messages name the second trace, the first one too many.
    if (traces.size() > 1 && options.output == CliOptions::Output::Decode) {
        return "one trace file at a time, not also '" + traces[1] +
               "' (several need --summary or --calls)";
    }
    if (traces.size() > 1 && options.captureFile)
        return "option '--pcap' takes one trace file, not also '" + traces[1] + "'";
    return std::nullopt;
}

}  // namespace linkscribe
