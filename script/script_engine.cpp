#include "script/script_engine.h"

#include "script/script_cache.h"
#include "script/script_runner.h"

namespace linkscribe {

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

void ScriptEngine::BeginConversion() {
    cache_->BeginConversion();
}

void ScriptEngine::RunScripts(const std::string& bitString, TextFileWriter& output,
                              const std::string& startScriptName) {
    // Emptied first, also for a frame that ends in an exception; its storage is kept.
    summary_.Text.clear();
    summary_.Fields.clear();
    cache_->BeginFrame();
    notifier_.FrameStarted();
    ScriptRunner runner(setUp_, notifier_, *cache_, bits_.Assign(bitString), output);
    runner.GiveSummary(std::move(summary_));
    runner.RunScriptLevel(1, cache_->Find(startScriptName));
    summary_ = runner.TakeSummary();
}

}  // namespace linkscribe
