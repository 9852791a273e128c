#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_engine.h"
#include "support/recording_notifier.h"
#include "support/temp_dir.h"

namespace linkscribe::test {

// Hexadecimal octets such as "08 01 05" (blanks ignored) as a bit string.
std::string BitsOf(std::string_view hex);
// Text written with "\n" line ends, turned into CR LF.
std::string Crlf(std::string_view text);

// A program folder with its own ScriptFiles and an engine set up on it.
class ScriptCase {
  public:
    explicit ScriptCase(const language& texts = {});
    // Writes ScriptFiles/<name>; "\n" line ends become CR LF.
    void Script(std::string_view name, std::string_view text);
    void RemoveScript(std::string_view name);
    // Decodes one frame starting at StartScript.txt; returns the bytes written for it.
    std::string Decode(std::string_view hex) { return DecodeBits(BitsOf(hex)); }
    std::string DecodeBits(const std::string& bits);
    // After a change: decodes frame after frame until the output is wanted, as it is once
    // the watch has been told of the change (within ten seconds); returns the last output.
    std::string DecodeUntil(std::string_view hex, const std::string& wanted);

    TempDir dir;
    RecordingNotifier notifier;
    ScriptEngine engine{notifier};
    ScriptFrameFacts facts;  // handed to every frame decoded
};

// One StartScript.txt over one frame, and the bytes it writes ("\n" stands for CR LF).
struct StartScriptCase {
    const char* name;
    const char* script;
    const char* frame;
    const char* output;
};

inline void PrintTo(const StartScriptCase& c, std::ostream* os) {
    *os << c.name;
}

// Decodes the case's frame with its script: the bytes it names, and no message.
void ExpectDecodesAsWritten(const StartScriptCase& c);

}  // namespace linkscribe::test
