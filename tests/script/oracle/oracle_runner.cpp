#include "common/paths.h"
#include "oracle_engine.h"
#include "script/script_runner.h"

namespace linkscribe::oracle {

namespace {
// A name with a control character names no file (a NUL would cut the path short).
bool NamesAFile(std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    return true;
}
}  // namespace

void Runner::RunScriptLevel(int level) {
    Level& entry = levels[static_cast<size_t>(level)];
    Level& next = levels[static_cast<size_t>(level) + 1];
    // The level must be at least 1: entry 0 stands in as the caller of the first script, and a
    // called file inherits its caller's element as the container.
    entry.ElementEnd = entry.ContainerEnd = levels[static_cast<size_t>(level) - 1].ElementEnd;
    entry.ElementCut = levels[static_cast<size_t>(level) - 1].ElementCut;
    const bool namesAFile = NamesAFile(entry.ScriptName);
    entry.ScriptName = ScriptPath(setUp_.ProgramFolder, entry.ScriptName);
    if (!namesAFile || !FileExists(entry.ScriptName)) {
        ShowMissingScript(entry.ScriptName);
    } else {
        TextFileReader file(entry.ScriptName);
        while (!file.Eof()) {
            file.ReadLine(state.CurrentLine);
            InterpretLine(level, entry);
            if (!next.ScriptName.empty()) RunScriptLevel(level + 1);
        }
        file.Close();
    }
    // An empty name means no call is waiting; left filled, the caller would run this file again
    // after each of its lines.
    entry.ScriptName.clear();
}

void Runner::QueueScriptCall(int level, std::string_view name) {
    // The call is dropped and the calling script reads on.
    if (level >= kDeepestScriptLevel) {
        notifier_.ShowInformation(std::string(kTooDeepMessage));
        return;
    }
    std::string& queued = levels[static_cast<size_t>(level) + 1].ScriptName;
    queued.assign(name);
    queued.append(kScriptExtension);
}

void Runner::ShowMissingScript(const std::string& fullPath) {
    const std::string fileName = FileNamePart(fullPath);
    const language& texts = setUp_.Texts;
    if (setUp_.Missing.FirstMissingScript.empty()) {
        setUp_.Missing.FirstMissingScript = fileName;
        notifier_.ShowInformation(texts[LanguageText::FirstMissingScript] + " '" + fileName + "'" +
                                  "\r" + texts[LanguageText::MissingScriptSecondLine]);
    }
    if (!setUp_.Missing.FirstMissingScript.empty() && !setUp_.Missing.FurtherMissingShown &&
        fileName != setUp_.Missing.FirstMissingScript) {
        notifier_.ShowInformation(texts[LanguageText::FurtherMissingScript] + "\r" +
                                  texts[LanguageText::MissingScriptSecondLine]);
        setUp_.Missing.FurtherMissingShown = true;
    }
}

void Engine::SetUpScriptEngine(const std::string& programFolder, const language& texts) {
    setUp_.ProgramFolder = programFolder;
    setUp_.Texts = texts;
    setUp_.Missing.FirstMissingScript.clear();
    setUp_.Missing.FurtherMissingShown = false;
}

void Engine::RunScripts(const std::string& bitString, TextFileWriter& output,
                        const std::string& startScriptName, const ScriptFrameFacts& facts) {
    summary_ = {};
    Runner runner(setUp_, notifier_, bitString, output);
    runner.state.Facts = facts;
    runner.levels[1].ScriptName = startScriptName;
    runner.RunScriptLevel(1);
    summary_ = runner.summary;
}

}  // namespace linkscribe::oracle
