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

ScriptRunner::ScriptRunner(ScriptEngineSetUp& setUp, ScriptNotifier& notifier, ScriptCache& cache,
                           std::string_view bits, TextFileWriter& output)
    : setUp_(setUp), notifier_(notifier), cache_(cache), bits_(bits), output_(output) {}

void ScriptRunner::RunScriptLevel(int level, const CachedScript& file) {
    if (file.script == nullptr) {
        ShowMissingScript(file.fileName);
        return;
    }
    ScriptLevel& entry = levels_[static_cast<size_t>(level)];
    const long long length = static_cast<long long>(bits_.size());
    for (const CompiledLine& line : file.script->lines) {
        // Everything decoded: no later line of the frame has an effect, nor opens a file.
        if (length < state_.BitPos) return;
        LineOutcome outcome;
        if (line.keyword == LineKeyword::Other) {
            // Most lines: pattern lines, mostly alternatives that do not match.
            std::uint64_t loaded;
            if (!state_.BlockActive || entry.ChoiceTaken ||
                !PatternMatches(line, state_, bits_, loaded))
                continue;
            outcome = ExecuteMatchedPattern(line, loaded, entry, state_, bits_, output_);
        } else {
            outcome = ExecuteLine(line, entry, state_, bits_, output_);
        }
        if (outcome == LineOutcome::CallMatched) RunCall(level, line);
    }
}

// A matched call queues its name once per ")"; the last one runs right after the line.
void ScriptRunner::RunCall(int level, const CompiledLine& line) {
    if (line.callCount == 0) return;
    if (level >= kDeepestScriptLevel) {
        for (std::uint32_t i = 0; i < line.callCount; ++i)
            ShowMessage(std::string(kTooDeepMessage));
        return;
    }
    if (line.callTarget == nullptr || line.callTargetGeneration != cache_.Generation()) {
        line.callTarget = &cache_.Find(line.callName);
        line.callTargetGeneration = cache_.Generation();
    }
    RunScriptLevel(level + 1, *static_cast<const CachedScript*>(line.callTarget));
}

void ScriptRunner::ShowMissingScript(const std::string& fileName) {
    const language& texts = setUp_.Texts;
    if (setUp_.FirstMissingScript.empty()) {
        setUp_.FirstMissingScript = fileName;
        ShowMessage(texts[kMissingScriptText] + " '" + fileName + "'" + "\r" +
                    texts[kMissingScriptSecondLine]);
    }
    if (!setUp_.FirstMissingScript.empty() && !setUp_.FurtherMissingShown &&
        fileName != setUp_.FirstMissingScript) {
        ShowMessage(texts[kFurtherMissingScriptText] + "\r" + texts[kMissingScriptSecondLine]);
        setUp_.FurtherMissingShown = true;
    }
}

void ScriptRunner::ShowMessage(const std::string& message) {
    notifier_.ShowInformation(message);
    cache_.Refresh();
}

ScriptEngine::ScriptEngine(ScriptNotifier& notifier)
    : notifier_(notifier), cache_(std::make_unique<ScriptCache>()) {}
ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::SetUpScriptEngine(const std::string& programFolder, const language& texts) {
    setUp_.ProgramFolder = programFolder;
    setUp_.Texts = texts;
    setUp_.FirstMissingScript.clear();
    setUp_.FurtherMissingShown = false;
    cache_->SetProgramFolder(programFolder);
}

void ScriptEngine::RunScripts(const std::string& bitString, TextFileWriter& output,
                              const std::string& startScriptName) {
    cache_->BeginFrame();
    ScriptRunner runner(setUp_, notifier_, *cache_, bits_.Assign(bitString), output);
    runner.RunScriptLevel(1, cache_->Find(startScriptName));
}

}  // namespace linkscribe
