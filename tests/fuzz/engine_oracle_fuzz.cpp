// The engine against the line-by-line oracle: both decode the same frame with the same
// scripts and must write the same bytes and show the same messages. Both engines live
// across inputs, so every input also edits the scripts of the engine's cache between
// conversions.
//   byte 0        number of frame octets k (as many as the input has)
//   next k bytes  the frame
//   the rest      StartScript.txt, and behind each kSplit byte a.txt, then q\b.txt
// The frame's direction word and cut come from the input's size.
#include <string>
#include <string_view>
#include <vector>

#include "common/io_error.h"
#include "common/paths.h"
#include "common/text_file.h"
#include "fuzz/fuzz_support.h"
#include "script/oracle/oracle_engine.h"

namespace linkscribe::fuzz {

namespace {

constexpr char kSplit = '\x1e';

// A frame whose calls explode is cut short at the same message in both.
struct Engines {
    std::string path = ScratchFolder() + kNativeSeparator + "oracle";
    std::string scripts = path + kNativeSeparator + "ScriptFiles" + kNativeSeparator;
    test::RecordingNotifier productMessages;
    test::RecordingNotifier oracleMessages;
    ScriptEngine product{productMessages};
    oracle::Engine reference{oracleMessages};
    Engines() {
        CapMessages(productMessages);
        CapMessages(oracleMessages);
        language texts;
        texts[LanguageText::FirstMissingScript] = "missing";
        texts[LanguageText::MissingScriptSecondLine] = "second line";
        texts[LanguageText::FurtherMissingScript] = "further";
        WriteBytes(scripts + "StartScript.txt", "");
        product.SetUpScriptEngine(path, texts);
        reference.SetUpScriptEngine(path, texts);
    }
};

template <typename Engine>
std::string Decode(Engine& engine, test::RecordingNotifier& notifier, const std::string& path,
                   const std::string& bits, const ScriptFrameFacts& facts) {
    notifier.messages.clear();
    TextFileWriter output;
    try {
        output.Create(path);
        try {
            engine.RunScripts(bits, output, "StartScript.txt", facts);
        } catch (const TooManyMessages&) {
        }
        output.Close();
    } catch (const IoError& error) {
        Fail("decoding failed", error.what());
    }
    return ReadBytes(path);
}

}  // namespace

int FuzzEngineAgainstOracle(const std::uint8_t* data, std::size_t size) {
    static Engines engines;
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t octetCount = std::min<std::size_t>(data[0], size - 1);
    const std::string bits = BitString(input.substr(1, octetCount));
    std::string_view rest = input.substr(1 + octetCount);
    const char* const names[] = {"StartScript.txt", "a.txt", "q/b.txt"};
    for (const char* name : names) {
        const std::size_t split = rest.find(kSplit);
        WriteBytes(engines.scripts + name, rest.substr(0, split));
        rest = split == std::string_view::npos ? std::string_view() : rest.substr(split + 1);
    }
    // As a conversion starts: the edits just made are looked for now, not when the watch's
    // thread gets to them.
    engines.product.BeginConversion();
    const char* const directions[] = {"receive", "send", ""};
    const ScriptFrameFacts facts{directions[size % 3], size / 3 % 2 == 1};
    const std::string got =
        Decode(engines.product, engines.productMessages, engines.path + "/a.out", bits, facts);
    const std::string want =
        Decode(engines.reference, engines.oracleMessages, engines.path + "/b.out", bits, facts);
    if (got != want) Fail("the engine and the oracle wrote different bytes", got + "\n--\n" + want);
    if (engines.productMessages.messages != engines.oracleMessages.messages)
        Fail("the engine and the oracle showed different messages");
    if (!(engines.product.Summary() == engines.reference.Summary()))
        Fail("the engine and the oracle made different summaries",
             engines.product.Summary().Text + "\n--\n" + engines.reference.Summary().Text);
    return 0;
}

}  // namespace linkscribe::fuzz
