// The shipped ScriptFiles over any frame: the input's bytes are the frame's octets (at most
// 260); its size chooses the direction word and whether the frame counts as cut. Any message of the
// engine is a fault of the scripts: a called file that is missing, or a path through them deeper
// than 19 files (a run of non-locking shifts once was one).
#include <string>
#include <string_view>

#include "common/io_error.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "fuzz/fuzz_support.h"

namespace linkscribe::fuzz {

namespace {

constexpr std::size_t kMaxFrameOctets = 260;

test::RecordingNotifier& FailingNotifier() {
    static test::RecordingNotifier notifier;
    notifier.onMessage = [](const std::string& message) {
        Fail("the shipped scripts made the engine report", message);
    };
    return notifier;
}

}  // namespace

int FuzzShippedScripts(const std::uint8_t* data, std::size_t size) {
    const char* const directions[] = {"receive", "send", ""};
    const ScriptFrameFacts facts{directions[size % 3], size / 3 % 2 == 1};
    if (size > kMaxFrameOctets) size = kMaxFrameOctets;
    const std::string bits = BitString(std::string_view(reinterpret_cast<const char*>(data), size));
    // One engine for all inputs: it keeps the scripts compiled, as in a long conversion.
    static ScriptEngine engine(FailingNotifier());
    static const bool setUp =
        (engine.SetUpScriptEngine(LINKSCRIBE_FUZZ_SHIPPED_PROGRAM_DIR, language{}), true);
    (void)setUp;
    TextFileWriter output;
    try {
        output.Create(ScratchFolder() + kNativeSeparator + "decoded.txt");
        engine.RunScripts(bits, output, "StartScript.txt", facts);
        output.Close();
    } catch (const IoError& error) {
        Fail("decoding failed", error.what());
    }
    return 0;
}

}  // namespace linkscribe::fuzz
