#include "script/script_runner.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/paths.h"
#include "script/frame_summary.h"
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
                           std::shared_ptr<ScriptSet> current, std::string_view bits,
                           TextFileWriter& output)
    : setUp_(&setUp),
      aheadMemory_(nullptr),
      notifier_(&notifier),
      cache_(cache),
      scripts_(nullptr),
      firstSet_(std::move(current)),
      bits_(bits),
      output_(output) {
    scripts_ = firstSet_.get();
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
        if (!state_.BlockActive) {
            // Skipping: straight to the next line that does something then.
            const auto next = static_cast<size_t>(script.skipTo[i]);
            if (next != i) {
                i = next - 1;
                continue;
            }
        }
        LineOutcome outcome;
        if (head.keyword == LineKeyword::Other) {
            // Most lines: pattern lines, mostly alternatives that do not match.
            if (!state_.BlockActive || entry.ChoiceTaken) {
                // Nothing in a run of alternatives alone can change that.
                if (head.run >= 0) {
                    const PatternRun& run = script.runs[static_cast<size_t>(head.run)];
                    if (run.patternsOnly) i = run.end - 1;
                }
                continue;
            }
            std::uint64_t loaded;
            size_t matching = kTryEach;
            if (head.run >= 0 && entry.InChoice)
                matching = NextAlternative(script.runs[static_cast<size_t>(head.run)], i);
            if (matching == kTryEach) {
                if (!PatternMatches(head, state_, bits_, loaded)) continue;
            } else {
                if (matching != i) {
                    // The alternatives passed did not match, and what stands behind them was
                    // skipped.
                    state_.LastMatched = false;
                    i = matching;
                    if (i == script.runs[static_cast<size_t>(head.run)].end) {
                        --i;
                        continue;
                    }
                }
                std::memcpy(&loaded, bits_.data() + (state_.BitPos - 1), sizeof loaded);
            }
            const LineHead& matched = script.heads[i];
            if (matched.printOnly && !state_.WriteText) {
                // Unprinted, the line leaves what its match does alone: no need to read it.
                entry.LastWidth = matched.width;
                MovePastMatch(matched.width, entry, state_);
                continue;
            }
            outcome = ExecuteMatchedPattern(script.lines[i], loaded, entry, state_, bits_, output_);
        } else {
            // The commonest keyword lines, done here where they do no more than their keyword
            // says (a line with a pattern shape is also tried as a pattern where it is active).
            const bool plain = head.test == PatternTest::None;
            switch (head.keyword) {
                case LineKeyword::Empty:
                case LineKeyword::Comment:
                    continue;
                case LineKeyword::Choice:
                    OpenChoice(entry, state_);
                    continue;
                case LineKeyword::Eoc:
                    CloseChoice(entry, state_);
                    continue;
                case LineKeyword::Close:
                    if (!state_.BlockActive) {
                        CloseSkippedBlock(state_);
                        continue;
                    }
                    if (plain) continue;
                    break;
                case LineKeyword::OpenCondition:
                    if (state_.BlockActive && state_.LastMatched && plain) continue;  // entered
                    break;
                case LineKeyword::Summary:
                    if (state_.BlockActive) {
                        const CompiledLine& line = script.lines[i];
                        ApplySummaryLine(std::get<SummaryLine>(line.arguments), line.text, state_);
                    }
                    continue;
                default:
                    break;
            }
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

// Inside a choice every alternative is tested at the same position: the next one from line on
// that matches the bits there is known from their value, and the lines between do nothing
// but clear LastMatched. kTryEach where the field does not fit or the bits are not plain.
size_t ScriptRunner::NextAlternative(const PatternRun& run, size_t line) const {
    const int width = run.width;
    if (static_cast<long long>(state_.BitPos) + width - 1 > static_cast<long long>(bits_.size()))
        return kTryEach;
    std::uint64_t loaded;
    std::memcpy(&loaded, bits_.data() + (state_.BitPos - 1), sizeof loaded);
    const std::uint64_t field =
        width == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * width)) - 1;
    constexpr std::uint64_t kZeros = 0x3030303030303030;  // '0' in every byte
    constexpr std::uint64_t kLowBits = 0x0101010101010101;
    if (((loaded ^ kZeros) & ~kLowBits & field) != 0) return kTryEach;  // other than '0' and '1'
    // The first character's bit lands on top: the bits of the field as one number.
    const auto octet =
        static_cast<unsigned>(((loaded & kLowBits & field) * 0x8040201008040201) >> 56);
    const unsigned value = octet >> (8 - width);
    const PatternRun::Value& matching = run.values[value];
    const auto offset = static_cast<std::uint16_t>(line - run.begin);
    // From the run's start the first one is it; later, after a match, the next one.
    if (matching.count == 0 || matching.lastMatch < offset) return run.end;
    if (matching.firstMatch >= offset) return run.begin + matching.firstMatch;
    const std::uint16_t* from = run.matches.data() + matching.begin;
    const std::uint16_t* to = from + matching.count;
    return run.begin + *std::lower_bound(from + 1, to, offset);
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
    laterSets_.push_back(std::move(now));
}

bool MissingScriptShowsMessage(const MissingScriptMemory& memory, const std::string& fileName) {
    return memory.FirstMissingScript.empty() ||
           (!memory.FurtherMissingShown && fileName != memory.FirstMissingScript);
}

}  // namespace linkscribe
