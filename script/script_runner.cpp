// Placeholder until the engine lands: decodes nothing.
#include "script/script_unit.h"

namespace linkscribe {

ScriptEngine::ScriptEngine(ScriptNotifier& notifier) : notifier_(notifier) {}
ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::SetUpScriptEngine(const std::string& programFolder, const language& texts) {
    programFolder_ = programFolder;
    texts_ = texts;
}

void ScriptEngine::RunScripts(const std::string&, TextFileWriter&, const std::string&) {}

}  // namespace linkscribe
