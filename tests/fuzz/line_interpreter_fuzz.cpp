// The line interpreter through RunScripts: the input holds a frame and two script files.
//   byte 0        number of frame octets k (as many as the input has)
//   next k bytes  the frame
//   the rest      StartScript.txt, and behind the first kSplit byte sub.txt
// The scratch ScriptFiles also hold fixed files that call themselves and each other. A file
// with two call lines that calls itself runs 2^18 times per frame: the language allows such
// call trees, so inputs with more than one call in a file are passed over, not run.
#include <string>
#include <string_view>

#include "common/io_error.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "fuzz/fuzz_support.h"

namespace linkscribe::fuzz {

namespace {

constexpr char kSplit = '\x1e';

struct ProgramFolder {
    std::string path;
    std::string scripts;
    ProgramFolder() : path(ScratchFolder() + kNativeSeparator + "program") {
        scripts = path + kNativeSeparator + "ScriptFiles" + kNativeSeparator;
        WriteBytes(scripts + "self.txt", "xxxxxxxx  script(self)\r\n#unwound\r\n");
        WriteBytes(scripts + "pingpong.txt", "x  script(sub)\r\n#back\r\n");
        WriteBytes(scripts + "dir" + kNativeSeparator + "inner.txt",
                   "choice\r\nxxxx  script(dir\\inner)\r\neoc\r\nlist ascii\r\n");
    }
};

std::size_t Calls(std::string_view script) {
    std::size_t calls = 0;
    for (std::size_t at = script.find("script("); at != std::string_view::npos;
         at = script.find("script(", at + 1)) {
        ++calls;
    }
    return calls;
}

}  // namespace

int FuzzLineInterpreter(const std::uint8_t* data, std::size_t size) {
    static const ProgramFolder program;
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t octetCount = std::min<std::size_t>(data[0], size - 1);
    const std::string bits = BitString(input.substr(1, octetCount));
    std::string_view scripts = input.substr(1 + octetCount);
    const std::size_t split = scripts.find(kSplit);
    const std::string_view start = scripts.substr(0, split);
    const std::string_view sub =
        split == std::string_view::npos ? std::string_view() : scripts.substr(split + 1);
    if (Calls(start) > 1 || Calls(sub) > 1) return 0;
    WriteBytes(program.scripts + "StartScript.txt", start);
    WriteBytes(program.scripts + "sub.txt", sub);

    test::RecordingNotifier notifier;
    CapMessages(notifier);
    ScriptEngine engine(notifier);
    engine.SetUpScriptEngine(program.path, language{});
    TextFileWriter output;
    try {
        output.Create(program.path + kNativeSeparator + "out.txt");
        engine.RunScripts(bits, output, "StartScript.txt");
        output.Close();
    } catch (const TooManyMessages&) {
    } catch (const IoError& error) {
        Fail("decoding failed", error.what());
    }
    return 0;
}

}  // namespace linkscribe::fuzz
