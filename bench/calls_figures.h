#pragma once

#include <cstdint>
#include <string>

namespace linkscribe::bench {

struct CallsSettings {
    std::string cli;
    std::string programFolder;
    std::string work;
    std::uint64_t frames = 1000000;  // 0: not measured
    int repeat = 3;
    std::uint64_t seed = 0;
};

// --calls against --summary on the same traces (the frame mix, and short calls one after the
// other), time and peak memory of each; and the bytes a call takes in the window's store.
// False when a conversion failed.
bool RunCallsFigures(const CallsSettings& settings);

}  // namespace linkscribe::bench
