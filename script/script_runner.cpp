#include "script/script_runner.h"

#include <cstring>
#include <utility>

#include "common/paths.h"
#include "script/line_interpreter.h"

namespace linkscribe {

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
    : setUp_(&setUp),
      aheadMemory_(nullptr),
      notifier_(&notifier),
      cache_(cache),
      scripts_(nullptr),
      bits_(bits),
      output_(output) {
    heldSets_.push_back(cache.Current());
    scripts_ = heldSets_.back().get();
}

ScriptRunner::ScriptRunner(const MissingScriptMemory& memory, ScriptCache& cache,
                           ScriptSet& scripts, std::string_view bits, TextFileWriter& output)
    : setUp_(nullptr),
      aheadMemory_(&memory),
      notifier_(nullptr),
      cache_(cache),
      scripts_(&scripts),
      bits_(bits),
      output_(output) {}

void ScriptRunner::RunScriptLevel(int level, const CachedScript& file) {
    if (file.script == nullptr) {
        ShowMissingScript(file.fileName);
        return;
    }
    ScriptLevel& entry = levels_[static_cast<size_t>(level)];
    // The file starts inside its caller's element.
    entry.ElementEnd = entry.ContainerEnd = levels_[static_cast<size_t>(level) - 1].ElementEnd;
    entry.ElementCut = levels_[static_cast<size_t>(level) - 1].ElementCut;
    const CompiledScript& script = *file.script;
    const long long length = static_cast<long long>(bits_.size());
    const size_t count = script.lines.size();
    for (size_t i = 0; i < count; ++i) {
        const LineHead& head = script.heads[i];
        // Everything decoded: no later line of the frame has an effect, nor opens a file. Only
        // an initlength read first after the end notes a length octet that ended the frame.
        if (length < state_.BitPos) {
            if (!state_.PastEndSeen && head.keyword == LineKeyword::InitLength)
                ExecuteLine(script.lines[i], entry, state_, bits_, output_);
            state_.PastEndSeen = true;
            // The summary lines right behind the end still act: they name what the last lines
            // decoded. Any other line ends that.
            for (; i < count && !state_.PastEndClosed; ++i) {
                if (script.heads[i].keyword != LineKeyword::Summary) {
                    state_.PastEndClosed = true;
                } else {
                    ExecuteLine(script.lines[i], entry, state_, bits_, output_);
                }
            }
            return;
        }
        LineOutcome outcome;
        if (head.keyword == LineKeyword::Other) {
            // Most lines: pattern lines, mostly alternatives that do not match.
            if (!state_.BlockActive || entry.ChoiceTaken) {
                // Nothing in a run of alternatives can change that.
                if (head.run >= 0) i = script.runs[static_cast<size_t>(head.run)].end - 1;
                continue;
            }
            if (head.run >= 0 && entry.InChoice) {
                const PatternRun& run = script.runs[static_cast<size_t>(head.run)];
                const size_t next =
                    i == run.begin ? RunAlternatives(level, file, entry, script, run) : 0;
                if (handedBack_) return;
                if (next != 0) {
                    i = next - 1;
                    continue;
                }
            }
            std::uint64_t loaded;
            if (!PatternMatches(head, state_, bits_, loaded)) continue;
            outcome = ExecuteMatchedPattern(script.lines[i], loaded, entry, state_, bits_, output_);
        } else {
            const bool wasActive = state_.BlockActive;
            outcome = ExecuteLine(script.lines[i], entry, state_, bits_, output_);
            // A block that starts being skipped here and holds only lines that do nothing
            // while skipped: as if every line up to its closing one had been read.
            const std::int32_t blockEnd = script.inertBlockEnd[i];
            if (wasActive && !state_.BlockActive && blockEnd != CompiledScript::kNoBlockEnd &&
                state_.BitPos <= length) {
                state_.BlockActive = true;
                state_.SkipDepth = 0;
                i = static_cast<size_t>(blockEnd);
                continue;
            }
        }
        if (outcome == LineOutcome::CallMatched) {
            RunCall(level, file, script.lines[i]);
            if (handedBack_) return;
        }
    }
}

// Inside a choice every alternative is tested at the same position, so only the lines that
// match the bits there need carrying out; the others would only set LastMatched, which ends
// up as the outcome of the line in front of each carried-out one and of the run's last.
size_t ScriptRunner::RunAlternatives(int level, const CachedScript& file, ScriptLevel& entry,
                                     const CompiledScript& script, const PatternRun& run) {
    const int width = run.width;
    if (static_cast<long long>(state_.BitPos) + width - 1 > static_cast<long long>(bits_.size()))
        return run.end;  // the field fits in no line of the run: none of them does anything
    const char* at = bits_.data() + (state_.BitPos - 1);
    unsigned value = 0;
    for (int i = 0; i < width; ++i) {
        if (at[i] != '0' && at[i] != '1') return 0;  // no plain bits: each line in turn
        value = value * 2 + static_cast<unsigned>(at[i] - '0');
    }
    std::uint64_t loaded;
    std::memcpy(&loaded, at, sizeof loaded);
    std::uint32_t previous = run.end;  // the last line carried out (none yet)
    for (std::uint32_t k = run.first[value]; k < run.first[value + 1]; ++k) {
        const std::uint32_t index = run.begin + run.matches[k];
        if (index > run.begin) state_.LastMatched = previous == index - 1;
        const CompiledLine& line = script.lines[index];
        if (ExecuteMatchedPattern(line, loaded, entry, state_, bits_, output_) ==
            LineOutcome::CallMatched) {
            RunCall(level, file, line);
            return run.end;  // the alternative is taken: no further pattern line is tried
        }
        previous = index;
    }
    state_.LastMatched = previous == run.end - 1;
    return run.end;
}

// A matched call queues its name once per ")"; the last one runs right after the line.
void ScriptRunner::RunCall(int level, const CachedScript& file, const CompiledLine& line) {
    if (line.callCount == 0) return;
    if (level >= kDeepestScriptLevel) {
        for (std::uint32_t i = 0; i < line.callCount && !handedBack_; ++i)
            ShowMessage(std::string(kTooDeepMessage));
        return;
    }
    // The memo holds a file of the set the calling file belongs to; a file that runs on after
    // a change looks its calls up in the new set.
    const CachedScript* target;
    if (file.generation == scripts_->generation) {
        target = line.callTarget.Get();
        if (target == nullptr) {
            target = &Find(line.callName);
            line.callTarget.Set(target);
        }
    } else {
        target = &Find(line.callName);
    }
    RunScriptLevel(level + 1, *target);
}

void ScriptRunner::ShowMissingScript(const std::string& fileName) {
    if (aheadMemory_ != nullptr) {
        if (MissingScriptShowsMessage(*aheadMemory_, fileName)) handedBack_ = true;
        return;
    }
    const language& texts = setUp_->Texts;
    MissingScriptMemory& memory = setUp_->Missing;
    if (memory.FirstMissingScript.empty()) {
        memory.FirstMissingScript = fileName;
        ShowMessage(texts[LanguageText::FirstMissingScript] + " '" + fileName + "'" + "\r" +
                    texts[LanguageText::MissingScriptSecondLine]);
    }
    if (!memory.FirstMissingScript.empty() && !memory.FurtherMissingShown &&
        fileName != memory.FirstMissingScript) {
        ShowMessage(texts[LanguageText::FurtherMissingScript] + "\r" +
                    texts[LanguageText::MissingScriptSecondLine]);
        memory.FurtherMissingShown = true;
    }
}

void ScriptRunner::ShowMessage(const std::string& message) {
    if (notifier_ == nullptr) {
        handedBack_ = true;
        return;
    }
    notifier_->ShowInformation(message);
    cache_.Refresh();
    std::shared_ptr<ScriptSet> now = cache_.Current();
    if (now.get() == scripts_) return;
    scripts_ = now.get();
    heldSets_.push_back(std::move(now));
}

bool MissingScriptShowsMessage(const MissingScriptMemory& memory, const std::string& fileName) {
    return memory.FirstMissingScript.empty() ||
           (!memory.FurtherMissingShown && fileName != memory.FirstMissingScript);
}

}  // namespace linkscribe
