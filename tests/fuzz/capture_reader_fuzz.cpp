// The capture reader through ConvertTrace: the input is the capture file. An input that does
// not start as a capture gets a pcap file header in front (LINKTYPE_LINUX_LAPD or LAPD by its
// size), so the fuzzer works on the packet records.
#include <string>
#include <string_view>

#include "common/io_error.h"
#include "common/paths.h"
#include "conversion/capture_reader.h"
#include "conversion/convert_trace.h"
#include "fuzz/fuzz_support.h"
#include "support/fake_conversion_host.h"

namespace linkscribe::fuzz {

namespace {
std::string PcapFileHeader(int linkType) {
    std::string header("\xd4\xc3\xb2\xa1\x02\x00\x04\x00", 8);
    header.append(8, '\0');                         // zone, accuracy
    header.append("\xff\xff\x00\x00", 4);           // snapshot length
    header.push_back(static_cast<char>(linkType));  // both link types fit one octet
    header.append(3, '\0');
    return header;
}
}  // namespace

int FuzzCaptureReader(const std::uint8_t* data, std::size_t size) {
    std::string capture(reinterpret_cast<const char*>(data), size);
    if (!IsCaptureStart(capture)) {
        capture.insert(0, PcapFileHeader(size % 2 == 0 ? kLinkTypeLinuxLapd : kLinkTypeLapd));
    }
    const std::string path = ScratchFolder() + kNativeSeparator + "capture.pcap";
    WriteBytes(path, capture);

    test::FakeConversionHost host;
    host.keepCaptions = false;
    ConversionOptions options;
    options.filter = FrameFilter({.noReceiverReady = size % 3 == 0});
    test::RecordingNotifier notifier;
    CapMessages(notifier);
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(FixedProgramFolder(), language{});
    const std::string outputPath = ScratchFolder() + kNativeSeparator + "capture.##s";
    try {
        FileSink output = FileSink::Create(outputPath);
        ConvertTrace(host, engine, path, output, options);
        output.Close();
    } catch (const IoError& error) {
        // A damaged capture is an error of its own, naming the file.
        const std::string named = "Cannot read file '" + path + "': ";
        if (std::string_view(error.what()).substr(0, named.size()) != named) {
            Fail("a capture error that does not name the capture", error.what());
        }
    }
    if (ReadBytes(path) != capture) Fail("the conversion changed the capture");
    return 0;
}

}  // namespace linkscribe::fuzz
