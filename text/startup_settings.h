#pragma once

#include <string>

namespace linkscribe {

inline constexpr const char* kStartupSettingsFileName = "ISDNsetup2.txt";

// The three lines of the startup settings file, taken as they stand.
struct StartupSettings {
    std::string defaultFolder;     // line 1
    std::string defaultTraceFile;  // line 2
    std::string switchLine;        // line 3: the default trace file is on only for "TRUE"

    bool DefaultFileEnabled() const { return switchLine == "TRUE"; }
};

// Reads lines 1 to 3 (missing lines are empty, further lines ignored); throws IoError.
StartupSettings ReadStartupSettings(const std::string& path);
// The file's bytes: the three lines, the switch as "TRUE" or "FALSE", each ended by CR LF.
// The dialog writes them so that a failed write keeps the earlier file.
std::string StartupSettingsText(const std::string& defaultFolder,
                                const std::string& defaultTraceFile, bool defaultFileEnabled);

}  // namespace linkscribe
