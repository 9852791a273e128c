#pragma once

#include <string>
#include <string_view>

#include "common/text_file.h"
#include "script/engine_state.h"
#include "script/script_unit.h"

namespace linkscribe {

inline constexpr std::string_view kScriptFolder = "ScriptFiles";
inline constexpr std::string_view kScriptExtension = ".txt";
inline constexpr std::string_view kTooDeepMessage = "Can not open more scriptfiles!";

// The decoding of one frame: the level table, the engine state, and the nesting of files.
class ScriptRunner final : public ScriptCallQueue {
  public:
    ScriptRunner(ScriptEngineSetUp& setUp, ScriptNotifier& notifier, std::string_view bits,
                 TextFileWriter& output);

    // Runs the file named in the level's entry to its end, with the calls it queues.
    void RunScriptLevel(int level);
    void QueueScriptCall(int level, std::string_view name) override;
    // Reports a missing file: the first one by name, a different one once without.
    void ShowMissingScript(const std::string& fullPath);

    ScriptLevelTable& Levels() { return levels_; }
    EngineState& State() { return state_; }

  private:
    ScriptEngineSetUp& setUp_;
    ScriptNotifier& notifier_;
    std::string_view bits_;
    TextFileWriter& output_;
    ScriptLevelTable levels_;
    EngineState state_;
};

// ScriptFiles path of a queued name; "\" in the name becomes the native separator.
std::string ScriptPath(std::string_view programFolder, std::string_view scriptName);

}  // namespace linkscribe
