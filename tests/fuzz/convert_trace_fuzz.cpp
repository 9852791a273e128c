// The three trace readers through ConvertTrace: the input is the trace file, behind a fixed
// first line that makes format detection pick the reader under test.
#include <string>
#include <string_view>

#include "common/io_error.h"
#include "common/paths.h"
#include "conversion/convert_trace.h"
#include "fuzz/fuzz_support.h"
#include "support/fake_conversion_host.h"

namespace linkscribe::fuzz {

namespace {

int ConvertWithFirstLine(std::string_view firstLine, const std::uint8_t* data, std::size_t size) {
    std::string trace(firstLine);
    trace.append(reinterpret_cast<const char*>(data), size);
    const std::string folder = ScratchFolder() + kNativeSeparator;
    const std::string name = "trace.trc";
    WriteBytes(folder + name, trace);

    test::FakeConversionHost host;
    host.keepCaptions = false;
    // Odd inputs also keep the receiver-ready frames, so both filter paths run.
    ConversionOptions options;
    options.filter = FrameFilter({.noReceiverReady = size % 2 == 0});
    test::RecordingNotifier notifier;
    CapMessages(notifier);
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(FixedProgramFolder(), language{});
    try {
        // Into a file beside the trace, as the desktop program converts.
        FileSink output = FileSink::Create(folder + "trace.##s");
        ConvertTrace(host, engine, folder + name, output, options);
        output.Close();
    } catch (const IoError& error) {
        // A readable trace in a writable folder converts; any I/O error here is a fault.
        Fail("conversion failed", error.what());
    }
    if (ReadBytes(folder + name) != trace) Fail("the conversion changed the trace file");
    return 0;
}

}  // namespace

// An empty first line selects the Tevitel reader, which skips it.
int FuzzTevitelTrace(const std::uint8_t* data, std::size_t size) {
    return ConvertWithFirstLine("\r\n", data, size);
}

// Dots in columns 3 and 6; the reader takes this line as a frame of one octet.
int FuzzCapidogTrace(const std::uint8_t* data, std::size_t size) {
    return ConvertWithFirstLine("21.12.26 10:00:00.000 >      02 01 01 01\r\n", data, size);
}

// A '-' in column 9; the reader skips the line.
int FuzzWatchUsbTrace(const std::uint8_t* data, std::size_t size) {
    return ConvertWithFirstLine("W@tchUSB-trace\r\n", data, size);
}

}  // namespace linkscribe::fuzz
