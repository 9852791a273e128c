#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/language_file.h"
#include "common/text_file.h"
#include "script/line_interpreter.h"

namespace linkscribe {

class ScriptCache;
struct CachedScript;
struct ScriptSet;

// Shows the engine's modal information messages (missing script files, nesting too deep).
class ScriptNotifier {
  public:
    virtual ~ScriptNotifier() = default;
    virtual void ShowInformation(const std::string& message) = 0;
    // A frame's decoding begins; a notifier that shows each message only once a frame
    // starts afresh here.
    virtual void FrameStarted() {}
};

// Which missing script files have been reported since set-up.
struct MissingScriptMemory {
    std::string FirstMissingScript;    // file name of the first missing script since set-up
    bool FurtherMissingShown = false;  // the message about a further missing file was shown
};

// Whether a missing file of this name shows a message (the first one, or the first other
// one). Once it does not, it never will again until set-up, whatever is reported later.
bool MissingScriptShowsMessage(const MissingScriptMemory& memory, const std::string& fileName);

// What the engine keeps from its set-up for the whole program run.
struct ScriptEngineSetUp {
    language Texts;  // the engine's own copy (for the missing-script messages)
    MissingScriptMemory Missing;
};

// What a frame's decode is for.
struct DecodeWants {
    // The frame's decoded lines; without them the lines are only carried out, for the summary,
    // and the output gets nothing worth reading.
    bool text = true;
    // The summary's text and fields, as Summary() gives them.
    bool summary = true;
};

// The summary the builder made where summaries are wanted, else an empty one.
const FrameSummary& SummaryWanted(const DecodeWants& wants, const SummaryBuilder& builder);

// What frames decoded ahead of the order are decoded with: the scripts as they are read
// now, and the missing-file memory as it is now.
struct ScriptSnapshot {
    std::shared_ptr<ScriptSet> scripts;
    MissingScriptMemory missing;
};

// The first file of a frame, found once for each set of scripts.
class StartScriptMemo {
  public:
    const CachedScript& Find(ScriptCache& cache, ScriptSet& scripts, const std::string& name);

  private:
    std::uint64_t generation_ = 0;
    std::string name_;
    const CachedScript* file_ = nullptr;
};

// The script decoding engine: runs the script files of <program folder>/ScriptFiles over a
// frame's bit string and writes the decoded lines to the output file. Script files are read
// once and kept compiled; an edited, added or removed file takes effect from the next frame
// that starts once the change is noticed (a conversion looks at its start).
class ScriptEngine {
  public:
    explicit ScriptEngine(ScriptNotifier& notifier);
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    // Reads scripts from the program folder from now on, keeps a copy of the language texts;
    // forgets missing scripts.
    // Scripts the program folder lacks come from installedFolder's, when one is given.
    void SetUpScriptEngine(const std::string& programFolder, const language& texts,
                           const std::string& installedFolder = {});
    // Before the first frame of a conversion: looks for changes now, also at every kept
    // script file, so that edits that change notification misses (through a hard link, on a
    // shared folder) and those it has not told of yet show in the first frame.
    void BeginConversion();
    // Decodes one frame, starting with the script file startScriptName; facts are what
    // "checkframe(" tests (the reader's direction word, a frame the capture cut short).
    void RunScripts(const std::string& bitString, TextFileWriter& output,
                    const std::string& startScriptName, const ScriptFrameFacts& facts = {});
    // What the summary lines made of the frame of the last RunScripts (empty without them, and
    // while summaries are not wanted).
    const FrameSummary& Summary() const { return SummaryWanted(wants_, builder_); }
    // What the frames from now on are decoded for (everything, until told otherwise).
    void SetDecodeWants(const DecodeWants& wants) { wants_ = wants; }
    const DecodeWants& Wants() const { return wants_; }

    // A conversion that decodes frames ahead of the order on other threads (ScriptWorker)
    // calls these from the thread that decodes in order and shows the messages.
    // Whether a change was noticed, which TakeScriptChanges makes take effect.
    bool ScriptChangeNoticed();
    void TakeScriptChanges();
    ScriptSnapshot Snapshot() const;
    std::uint64_t ScriptsGeneration() const;
    // RunScripts with the scripts as they are now: the caller has looked for changes.
    void RunScriptsInOrder(const std::string& bitString, TextFileWriter& output,
                           const std::string& startScriptName, const ScriptFrameFacts& facts = {});
    ScriptCache& Cache() { return *cache_; }

  private:
    ScriptNotifier& notifier_;
    ScriptEngineSetUp setUp_;
    std::unique_ptr<ScriptCache> cache_;  // the script files, read once
    std::shared_ptr<ScriptSet> current_;  // the set the last frame began with
    PaddedBits bits_;                     // the frame's bits, in storage kept between frames
    StartScriptMemo start_;
    DecodeWants wants_;
    SummaryBuilder builder_;
};

// The engine of one decoding thread: its own runner state over the compiled scripts that it
// shares with the others, which it only reads.
class ScriptWorker {
  public:
    explicit ScriptWorker(ScriptCache& cache) : cache_(cache) {}
    // Decodes one frame as the engine would in order, or returns false where that would show
    // a message or raise an error: then what was written for the frame must be dropped, and
    // the frame decoded in order.
    bool RunScripts(const std::string& bitString, TextFileWriter& output,
                    const std::string& startScriptName, const ScriptSnapshot& snapshot,
                    const ScriptFrameFacts& facts = {});
    // What the summary lines made of the frame of the last RunScripts that returned true.
    const FrameSummary& Summary() const { return SummaryWanted(wants_, builder_); }
    // Hands that summary over without a copy, taking other's storage for the next frames';
    // Summary() is no longer it then.
    void SwapSummary(FrameSummary& other);
    void SetDecodeWants(const DecodeWants& wants) { wants_ = wants; }

  private:
    ScriptCache& cache_;
    PaddedBits bits_;
    StartScriptMemo start_;
    DecodeWants wants_;
    SummaryBuilder builder_;
};

}  // namespace linkscribe
