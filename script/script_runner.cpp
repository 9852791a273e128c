#include "script/script_runner.h"

#include "common/paths.h"
#include "script/line_interpreter.h"

namespace linkscribe {

namespace {
constexpr int kMissingScriptText = 36;
constexpr int kMissingScriptSecondLine = 37;
constexpr int kFurtherMissingScriptText = 38;
}  // namespace

std::string ScriptPath(std::string_view programFolder, std::string_view scriptName) {
    std::string path(programFolder);
    path.push_back(kNativeSeparator);
    path.append(kScriptFolder);
    path.push_back(kNativeSeparator);
    path.append(ToNativeSeparators(scriptName));
    return path;
}

ScriptRunner::ScriptRunner(ScriptEngineSetUp& setUp, ScriptNotifier& notifier,
                           std::string_view bits, TextFileWriter& output)
    : setUp_(setUp), notifier_(notifier), bits_(bits), output_(output) {}

void ScriptRunner::RunScriptLevel(int level) {
    ScriptLevel& entry = levels_[static_cast<size_t>(level)];
    ScriptLevel& next = levels_[static_cast<size_t>(level) + 1];
    entry.ScriptName = ScriptPath(setUp_.ProgramFolder, entry.ScriptName);
    if (!FileExists(entry.ScriptName)) {
        ShowMissingScript(entry.ScriptName);
    } else {
        TextFileReader file(entry.ScriptName);
        while (!file.Eof()) {
            file.ReadLine(state_.CurrentLine);
            InterpretLine(level, entry, state_, bits_, output_, *this);
            if (!next.ScriptName.empty()) RunScriptLevel(level + 1);
        }
        file.Close();
    }
    entry.ScriptName.clear();
}

void ScriptRunner::QueueScriptCall(int level, std::string_view name) {
    if (level >= kDeepestScriptLevel) {
        notifier_.ShowInformation(std::string(kTooDeepMessage));
        return;
    }
    std::string& queued = levels_[static_cast<size_t>(level) + 1].ScriptName;
    queued.assign(name);
    queued.append(kScriptExtension);
}

void ScriptRunner::ShowMissingScript(const std::string& fullPath) {
    const std::string fileName = FileNamePart(fullPath);
    const language& texts = setUp_.Texts;
    if (setUp_.FirstMissingScript.empty()) {
        setUp_.FirstMissingScript = fileName;
        notifier_.ShowInformation(texts[kMissingScriptText] + " '" + fileName + "'" + "\r" +
                                  texts[kMissingScriptSecondLine]);
    }
    if (!setUp_.FirstMissingScript.empty() && !setUp_.FurtherMissingShown &&
        fileName != setUp_.FirstMissingScript) {
        notifier_.ShowInformation(texts[kFurtherMissingScriptText] + "\r" +
                                  texts[kMissingScriptSecondLine]);
        setUp_.FurtherMissingShown = true;
    }
}

ScriptEngine::ScriptEngine(ScriptNotifier& notifier) : notifier_(notifier) {}
ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::SetUpScriptEngine(const std::string& programFolder, const language& texts) {
    setUp_.ProgramFolder = programFolder;
    setUp_.Texts = texts;
    setUp_.FirstMissingScript.clear();
    setUp_.FurtherMissingShown = false;
}

void ScriptEngine::RunScripts(const std::string& bitString, TextFileWriter& output,
                              const std::string& startScriptName) {
    ScriptRunner runner(setUp_, notifier_, bitString, output);
    runner.State().CurrentLine.swap(lineBuffer_);
    runner.Levels()[1].ScriptName = startScriptName;
    runner.RunScriptLevel(1);
    runner.State().CurrentLine.swap(lineBuffer_);
}

}  // namespace linkscribe
