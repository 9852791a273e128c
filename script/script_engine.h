#pragma once

#include <memory>
#include <string>

#include "common/language_file.h"
#include "common/text_file.h"
#include "script/line_interpreter.h"

namespace linkscribe {

class ScriptCache;

// Shows the engine's modal information messages (missing script files, nesting too deep).
class ScriptNotifier {
  public:
    virtual ~ScriptNotifier() = default;
    virtual void ShowInformation(const std::string& message) = 0;
    // A frame's decoding begins; a notifier that shows each message only once a frame
    // starts afresh here.
    virtual void FrameStarted() {}
};

// What the engine keeps from its set-up for the whole program run.
struct ScriptEngineSetUp {
    std::string ProgramFolder;
    language Texts;                    // the engine's own copy (texts 36, 37, 38)
    std::string FirstMissingScript;    // file name of the first missing script since set-up
    bool FurtherMissingShown = false;  // the message about a further missing file was shown
};

// The script decoding engine: runs the script files of <program folder>/ScriptFiles over a
// frame's bit string and writes the decoded lines to the output file. Script files are read
// once and kept compiled; an edited, added or removed file takes effect from the next frame.
class ScriptEngine {
  public:
    explicit ScriptEngine(ScriptNotifier& notifier);
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Stores the program folder and a copy of the language texts; forgets missing scripts.
    void SetUpScriptEngine(const std::string& programFolder, const language& texts);
    // Before the first frame of a conversion: looks at every kept script file, so that edits
    // that change notification misses (through a hard link, on a shared folder) show.
    void BeginConversion();
    // Decodes one frame, starting with the script file startScriptName.
    void RunScripts(const std::string& bitString, TextFileWriter& output,
                    const std::string& startScriptName);
    // What the summary lines made of the frame of the last RunScripts (empty without them).
    const FrameSummary& Summary() const { return summary_; }

  private:
    ScriptNotifier& notifier_;
    ScriptEngineSetUp setUp_;
    std::unique_ptr<ScriptCache> cache_;  // the script files, read once
    PaddedBits bits_;                     // the frame's bits, in storage kept between frames
    FrameSummary summary_;
};

}  // namespace linkscribe
