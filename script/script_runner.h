#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    // In order: messages are shown and the missing-file memory kept; after a message the
    // cache looks for changes, so files opened later see the user's edits. bits must be
    // followed by kBitPadding readable bytes (PaddedBits).
    // current is the cache's current set, which the caller took.
    ScriptRunner(ScriptEngineSetUp& setUp, ScriptNotifier& notifier, ScriptCache& cache,
                 std::shared_ptr<ScriptSet> current, std::string_view bits, TextFileWriter& output);
    // Ahead of the order, on a decoding thread: the scripts of one set and the memory as it
    // was; where a message would be shown, the run stops and HandedBack() says so. The set
    // outlives the runner: the threads share it and take no share of their own for every
    // frame, which would make them all write one counter.
    ScriptRunner(const MissingScriptMemory& memory, ScriptCache& cache, ScriptSet& scripts,
                 std::string_view bits, TextFileWriter& output);

    // Runs a script file at a level to its end, with the calls its lines make.
    void RunScriptLevel(int level, const CachedScript& file);
    // The file of a queued name in the set this frame is decoded with.
    const CachedScript& Find(std::string_view scriptName) {
        return cache_.Find(*scripts_, scriptName);
    }
    ScriptSet& Scripts() { return *scripts_; }
    // Ahead of the order: the frame would show a message, so it is left to the thread that
    // decodes in order; what the run wrote must be dropped.
    bool HandedBack() const { return handedBack_; }
    // The summary the frame's summary lines build on, and what they made of it; handed in
    // and out so that its storage serves frame after frame.
    void GiveSummary(SummaryBuilder&& summary) { state_.Summary = std::move(summary); }
    SummaryBuilder TakeSummary() { return std::move(state_.Summary); }
    // Without text the lines are carried out but what they print is not formatted.
    void WriteText(bool text) { state_.WriteText = text; }
    // What the conversion knows of the frame; the views must outlive the run.
    void GiveFacts(const ScriptFrameFacts& facts) { state_.Facts = facts; }

  private:
    static constexpr size_t kTryEach = SIZE_MAX;
    // The line of the run's next alternative from line on that matches the bits at BitPos
    // (line itself when it does), or the run's end; kTryEach: the lines must be tried one by one.
    size_t NextAlternative(const PatternRun& run, size_t line) const;
    void RunCall(int level, const CachedScript& file, const CompiledLine& line);
    // Reports a missing file: the first one by name, a different one once without.
    void ShowMissingScript(const std::string& fileName);
    // The user may edit scripts while a message is shown; later files see the edit.
    void ShowMessage(const std::string& message);

    ScriptEngineSetUp* setUp_;  // null ahead of the order
    const MissingScriptMemory* aheadMemory_;
    ScriptNotifier* notifier_;
    ScriptCache& cache_;
    ScriptSet* scripts_;
    // In order: the sets this frame used, kept while files of them may still run (the first
    // apart, so that a frame without a change allocates nothing for it).
    std::shared_ptr<ScriptSet> firstSet_;
    std::vector<std::shared_ptr<ScriptSet>> laterSets_;
    std::string_view bits_;
    TextFileWriter& output_;
    ScriptLevelTable levels_;
    EngineState state_;
    bool handedBack_ = false;
};

// ScriptFiles path of a queued name; "\" in the name becomes the native separator.
std::string ScriptPath(std::string_view programFolder, std::string_view scriptName);

}  // namespace linkscribe
