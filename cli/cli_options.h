#pragma once

#include <optional>
#include <string>
#include <vector>

#include "conversion/frame_filter.h"

namespace linkscribe {

struct CliOptions {
    bool help = false;
    bool version = false;
    std::optional<std::string> programFolder;
    std::optional<std::string> outputFile;   // missing or "-": standard output
    std::optional<std::string> captureFile;  // --pcap: the kept frames as a capture
    enum class Output { Decode, FrameList, Calls } output = Output::Decode;
    FilterSettings filters;
    int jobs = 0;  // decoding threads; 0: one for each core
    std::string trace;
};

// Parses the arguments (without the program name). Option values are taken as given, also
// when they begin with '-'. Returns the usage error's message, or nothing.
std::optional<std::string> ParseCliOptions(const std::vector<std::string>& args,
                                           CliOptions& options);

inline constexpr int kMostJobs = 1024;

extern const char kCliUsage[];

}  // namespace linkscribe
