#pragma once

// The straightforward engine, kept only as a test oracle: it reads every script file anew
// for every frame and interprets each line from its text, with no cache and nothing decided
// in advance. The product engine must write the same bytes and show the same messages.

#include <array>
#include <string>
#include <string_view>

#include "common/text_file.h"
#include "script/engine_state.h"
#include "script/script_engine.h"

namespace linkscribe::oracle {

struct Level {
    std::string ScriptName;  // empty: no file at this level
    bool InChoice = false;
    bool ChoiceTaken = false;
    int LastWidth = 0;
    int ElementEnd = kNoElement;  // as in the engine's level table
    int ContainerEnd = kNoElement;
    bool ElementCut = false;  // initlength met the end of the frame or of the container
};

// The set-up as the engine's description has it: the program folder, the texts, the memory of
// missing files.
struct SetUp {
    std::string ProgramFolder;
    language Texts;
    MissingScriptMemory Missing;
};

class Runner {
  public:
    Runner(SetUp& setUp, ScriptNotifier& notifier, std::string_view bits, TextFileWriter& output)
        : setUp_(setUp), notifier_(notifier), bits_(bits), output_(output) {}

    void RunScriptLevel(int level);
    void QueueScriptCall(int level, std::string_view name);
    void ShowMissingScript(const std::string& fullPath);
    void InterpretLine(int level, Level& entry);

    std::array<Level, kScriptLevelCount + 1> levels;
    EngineState state;
    FrameSummary summary;

  private:
    SetUp& setUp_;
    ScriptNotifier& notifier_;
    std::string_view bits_;
    TextFileWriter& output_;
};

// The oracle's RunScripts over a set-up of its own (missing-file memory included).
class Engine {
  public:
    explicit Engine(ScriptNotifier& notifier) : notifier_(notifier) {}
    void SetUpScriptEngine(const std::string& programFolder, const language& texts);
    void RunScripts(const std::string& bitString, TextFileWriter& output,
                    const std::string& startScriptName, const ScriptFrameFacts& facts = {});
    const FrameSummary& Summary() const { return summary_; }

  private:
    ScriptNotifier& notifier_;
    SetUp setUp_;
    FrameSummary summary_;
};

}  // namespace linkscribe::oracle
