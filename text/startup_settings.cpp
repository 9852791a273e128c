#include "text/startup_settings.h"

#include "common/text_file.h"

namespace linkscribe {

StartupSettings ReadStartupSettings(const std::string& path) {
    TextFileReader reader(path, {.keptLineBytes = kKeptSettingLineBytes});
    StartupSettings settings;
    reader.ReadLine(settings.defaultFolder);
    reader.ReadLine(settings.defaultTraceFile);
    reader.ReadLine(settings.switchLine);
    reader.Close();
    return settings;
}

std::string StartupSettingsText(const std::string& defaultFolder,
                                const std::string& defaultTraceFile, bool defaultFileEnabled) {
    // Neither string may contain a line break, or the lines after it would shift on reading.
    return defaultFolder + "\r\n" + defaultTraceFile + "\r\n" +
           (defaultFileEnabled ? "TRUE" : "FALSE") + "\r\n";
}

}  // namespace linkscribe
