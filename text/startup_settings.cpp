#include "text/startup_settings.h"

#include "common/text_file.h"

namespace linkscribe {

StartupSettings ReadStartupSettings(const std::string& path) {
    TextFileReader reader(path);
    StartupSettings settings;
    reader.ReadLine(settings.defaultFolder);
    reader.ReadLine(settings.defaultTraceFile);
    reader.ReadLine(settings.switchLine);
    reader.Close();
    return settings;
}

void WriteStartupSettings(const std::string& path, const std::string& defaultFolder,
                          const std::string& defaultTraceFile, bool defaultFileEnabled) {
    TextFileWriter writer;
    writer.Create(path);
    writer.WriteLine(defaultFolder);
    writer.WriteLine(defaultTraceFile);
    writer.WriteLine(defaultFileEnabled ? "TRUE" : "FALSE");
    writer.Close();
}

}  // namespace linkscribe
