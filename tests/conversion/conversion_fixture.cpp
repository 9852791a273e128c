#include "conversion_fixture.h"

#include <sstream>

#include "support/recording_notifier.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace linkscribe::test {

std::string TevitelHeader(int number, std::string_view direction, int card, int port) {
    std::ostringstream out;
    out << "_____[ " << number << " ]___[ " << direction << " ]___card[" << card << "]___port["
        << port << "]" << std::string(41, '_');
    return out.str();
}

std::string OtherHeader(int number, std::string_view time, std::string_view direction) {
    std::ostringstream out;
    out << "_____[ " << number << " ]___[ " << time << " ]___[ " << direction << " ]"
        << std::string(43, '_');
    return out.str();
}

std::string FrameBlock(const std::string& header, std::string_view octets) {
    std::string block = "\r\n" + header + "\r\n\r\n";
    std::istringstream in{std::string(octets)};
    std::string octet;
    int i = 0;
    // A blank follows every fourth octet and a CR LF every sixteenth, so 20 octets give a full row
    // and a row of four. Splitting at white space lets callers pass extra or trailing blanks.
    while (in >> octet) {
        ++i;
        block += octet + " ";
        if (i % 4 == 0) block += " ";
        if (i % 16 == 0) block += "\r\n";
    }
    return block + "\r\n\r\n";
}

std::string ConvertBytes(std::string_view bytes, FakeConversionHost& host,
                         const ConversionOptions& options) {
    TempDir dir;
    const std::string trace = dir.Write("t.trc", bytes);
    RecordingNotifier notifier;
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(dir.Path(), language{});
    StringSink output;
    ConvertTrace(host, engine, trace, output, options);
    return output.bytes;
}

std::string ConvertBytes(std::string_view bytes, const FilterSettings& filters) {
    FakeConversionHost host;
    return ConvertBytes(bytes, host, {.filter = FrameFilter(filters)});
}

}  // namespace linkscribe::test
