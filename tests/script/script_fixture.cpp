/*
 * Runs scripts over a frame given in hexadecimal and hands back the bytes written for it. Script
 * texts get CR LF line ends and go into the ScriptFiles folder of the case's own directory. The
 * frame becomes a string of '0' and '1', the engine decodes it into an output file, and that file
 * is read back as the result.
 */
#include "script_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "common/text_file.h"

namespace linkscribe::test {

std::string BitsOf(std::string_view hex) {
    std::string bits;
    for (char c : hex) {
        if (c == ' ') continue;
        int value;
        if (c >= '0' && c <= '9') {
            value = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            value = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            value = c - 'A' + 10;
        } else {
            throw std::invalid_argument("not a hexadecimal digit");
        }
        // The highest bit goes first, so "05" becomes "00000101".
        for (int bit = 3; bit >= 0; --bit) bits.push_back((value >> bit) & 1 ? '1' : '0');
    }
    return bits;
}

std::string Crlf(std::string_view text) {
    std::string result;
    for (char c : text) {
        // Expects bare "\n" line ends: a text that already holds CR LF would come out as CR CR LF.
        if (c == '\n') result.push_back('\r');
        result.push_back(c);
    }
    return result;
}

ScriptCase::ScriptCase(const language& texts) {
    engine.SetUpScriptEngine(dir.Path(), texts);
}

void ScriptCase::Script(std::string_view name, std::string_view text) {
    dir.Write("ScriptFiles/" + std::string(name), Crlf(text));
}

void ScriptCase::RemoveScript(std::string_view name) {
    std::filesystem::remove(dir.File("ScriptFiles/" + std::string(name)));
}

std::string ScriptCase::DecodeBits(const std::string& bits) {
    const std::string path = dir.File("out.##s");
    TextFileWriter output;
    output.Create(path);
    engine.RunScripts(bits, output, "StartScript.txt", facts);
    output.Close();
    return ReadFileBytes(path);
}

std::string ScriptCase::DecodeUntil(std::string_view hex, const std::string& wanted) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string decoded = Decode(hex);
    // The ten seconds only bound the wait. When they run out, the last output is returned although
    // it differs, so the caller's comparison fails and shows what was decoded instead.
    while (decoded != wanted && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        decoded = Decode(hex);
    }
    return decoded;
}

void ExpectDecodesAsWritten(const StartScriptCase& c) {
    ScriptCase run;
    run.Script("StartScript.txt", c.script);
    EXPECT_EQ(run.Decode(c.frame), Crlf(c.output));
    EXPECT_TRUE(run.notifier.messages.empty());
}

}  // namespace linkscribe::test
