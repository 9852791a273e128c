#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calls/record_format.h"
#include "conversion/frame_filter.h"

namespace linkscribe {

struct CliOptions {
    bool help = false;
    bool version = false;
    std::optional<std::string> programFolder;
    std::optional<std::string> outputFile;   // missing or "-": standard output
    std::optional<std::string> captureFile;  // --pcap: the kept frames as a capture; "-": stdout
    enum class Output { Decode, FrameList, Calls } output = Output::Decode;
    OutputFormat format = OutputFormat::Text;  // of --summary and --calls
    FilterSettings filters;
    int jobs = 0;                     // decoding threads; 0: one for each core
    bool utc = false;                 // the trace's times are UTC, not local times
    std::vector<std::string> traces;  // as given ("-" is standard input); several only with
                                      // --summary or --calls
};

// Parses the arguments (without the program name) with getopt_long, so options take the usual
// forms (-oFILE, -o FILE, --output FILE, --output=FILE, unambiguous abbreviations) and may
// follow the traces; "--" ends them. Values are taken as given, also when they begin with
// '-'. Returns the usage error's message, or nothing.
std::optional<std::string> ParseCliOptions(const std::vector<std::string>& args,
                                           CliOptions& options);

inline constexpr int kMostJobs = 1024;

extern const char kCliUsage[];

}  // namespace linkscribe
