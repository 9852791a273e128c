#pragma once

#include <string>
#include <string_view>

#include "common/text_file.h"
#include "script/engine_state.h"
#include "script/script_cache.h"
#include "script/script_constants.h"
#include "script/script_engine.h"

namespace linkscribe {

inline constexpr std::string_view kTooDeepMessage = "Can not open more scriptfiles!";

// The decoding of one frame: the level table, the engine state, and the nesting of files.
class ScriptRunner {
  public:
    // bits must be followed by kBitPadding readable bytes (PaddedBits).
    ScriptRunner(ScriptEngineSetUp& setUp, ScriptNotifier& notifier, ScriptCache& cache,
                 std::string_view bits, TextFileWriter& output);

    // Runs a script file at a level to its end, with the calls its lines make.
    void RunScriptLevel(int level, const CachedScript& file);
    // The summary the frame's summary lines build on, and what they made of it; handed in
    // and out so that its storage serves frame after frame.
    void GiveSummary(FrameSummary&& summary) { state_.Summary = std::move(summary); }
    FrameSummary TakeSummary() { return std::move(state_.Summary); }

  private:
    // The lines of a run that match the bits at BitPos, inside a choice; returns the index
    // behind the run, or 0 when the lines must be tried one by one.
    size_t RunAlternatives(int level, ScriptLevel& entry, const CompiledScript& script,
                           const PatternRun& run);
    void RunCall(int level, const CompiledLine& line);
    // Reports a missing file: the first one by name, a different one once without.
    void ShowMissingScript(const std::string& fileName);
    // The user may edit scripts while a message is shown; later files see the edit.
    void ShowMessage(const std::string& message);

    ScriptEngineSetUp& setUp_;
    ScriptNotifier& notifier_;
    ScriptCache& cache_;
    std::string_view bits_;
    TextFileWriter& output_;
    ScriptLevelTable levels_;
    EngineState state_;
};

// ScriptFiles path of a queued name; "\" in the name becomes the native separator.
std::string ScriptPath(std::string_view programFolder, std::string_view scriptName);

}  // namespace linkscribe
