/*
 * Decodes a frame by running a ScriptRunner at level 1 from the start script, in two ways. The
 * engine runs frames in order, with a notifier for messages, and lets exceptions through; the
 * worker runs them from a snapshot and returns false when the runner hands the frame back or
 * throws. Both move the summary builder into the runner and take it back afterwards, and call
 * Finish only for a completed run.
 */
#include "script/script_engine.h"

#include "script/script_cache.h"
#include "script/script_runner.h"

namespace linkscribe {

namespace {
// SummaryWanted returns a reference, so the empty summary must outlive the call.
const FrameSummary kNoSummary;
}  // namespace

const FrameSummary& SummaryWanted(const DecodeWants& wants, const SummaryBuilder& builder) {
    return wants.summary ? builder.Summary() : kNoSummary;
}

const CachedScript& StartScriptMemo::Find(ScriptCache& cache, ScriptSet& scripts,
                                          const std::string& name) {
    // A hit avoids the cache's lock. The generation is compared before file_ is used again, so a
    // pointer into a replaced set is looked up anew. If the lookup throws, the three members still
    // belong together.
    if (file_ == nullptr || generation_ != scripts.generation || name_ != name) {
        file_ = &cache.Find(scripts, name);
        generation_ = scripts.generation;
        name_ = name;
    }
    return *file_;
}

ScriptEngine::ScriptEngine(ScriptNotifier& notifier)
    : notifier_(notifier), cache_(std::make_unique<ScriptCache>()) {}
// Defined here because the header only declares ScriptCache, and unique_ptr needs the complete
// type to delete it.
ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::SetUpScriptEngine(const std::string& programFolder, const language& texts,
                                     const std::string& installedFolder) {
    setUp_.Texts = texts;
    setUp_.Missing = {};
    cache_->SetProgramFolder(programFolder, ScriptCache::Detection::Notification, installedFolder);
}

void ScriptEngine::BeginConversion() {
    cache_->BeginConversion();
}

void ScriptEngine::RunScripts(const std::string& bitString, TextFileWriter& output,
                              const std::string& startScriptName, const ScriptFrameFacts& facts) {
    cache_->BeginFrame();
    RunScriptsInOrder(bitString, output, startScriptName, facts);
}

void ScriptEngine::RunScriptsInOrder(const std::string& bitString, TextFileWriter& output,
                                     const std::string& startScriptName,
                                     const ScriptFrameFacts& facts) {
    notifier_.FrameStarted();
    builder_.StartFrame(wants_.summary);
    try {
        // The set of the last frame while no new one started: no lock to take.
        if (current_ == nullptr || current_->generation != cache_->CurrentGeneration())
            current_ = cache_->Current();
        // The runner gets a view into bits_, which stays valid until the next Assign.
        ScriptRunner runner(setUp_, notifier_, *cache_, current_, bits_.Assign(bitString), output);
        runner.GiveSummary(std::move(builder_));
        runner.WriteText(wants_.text);
        runner.GiveFacts(facts);
        runner.RunScriptLevel(1, start_.Find(*cache_, runner.Scripts(), startScriptName));
        builder_ = runner.TakeSummary();
    } catch (...) {
        // A frame that ends in an exception leaves no summary.
        builder_ = SummaryBuilder();
        throw;
    }
    builder_.Finish();
}

bool ScriptEngine::ScriptChangeNoticed() {
    return cache_->ChangeNoticed();
}

void ScriptEngine::TakeScriptChanges() {
    cache_->Refresh();
}

ScriptSnapshot ScriptEngine::Snapshot() const {
    // The missing-file memory is copied, so messages shown later do not alter a snapshot, and the
    // shared pointer keeps its set alive after DropAll.
    return {cache_->Current(), setUp_.Missing};
}

std::uint64_t ScriptEngine::ScriptsGeneration() const {
    return cache_->Generation();
}

bool ScriptWorker::RunScripts(const std::string& bitString, TextFileWriter& output,
                              const std::string& startScriptName, const ScriptSnapshot& snapshot,
                              const ScriptFrameFacts& facts) {
    builder_.StartFrame(wants_.summary);
    try {
        ScriptRunner runner(snapshot.missing, cache_, *snapshot.scripts, bits_.Assign(bitString),
                            output);
        runner.GiveSummary(std::move(builder_));
        runner.WriteText(wants_.text);
        runner.GiveFacts(facts);
        runner.RunScriptLevel(1, start_.Find(cache_, *snapshot.scripts, startScriptName));
        builder_ = runner.TakeSummary();
        // The builder is already back but not finished, so Summary() holds no result for this
        // frame.
        if (runner.HandedBack()) return false;
    } catch (...) {
        // An error: the in-order decoding meets it again where it belongs.
        builder_ = SummaryBuilder();
        return false;
    }
    builder_.Finish();
    return true;
}

void ScriptWorker::SwapSummary(FrameSummary& other) {
    if (wants_.summary) {
        builder_.Swap(other);
    } else {
        // Clears what an earlier frame may have left in other.
        other = {};
    }
}

}  // namespace linkscribe
