#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/folder_watch.h"
#include "script/compiled_script.h"

namespace linkscribe {

// A script file as the runner uses it: read and compiled once, or known to be missing.
struct CachedScript {
    std::string fullPath;
    std::string fileName;                    // for the missing-file report
    std::unique_ptr<CompiledScript> script;  // null: the file is missing
    std::uint64_t generation = 0;            // of the set that holds it
    // The name holds a control character: it names no file, and none was looked at.
    bool unusableName = false;
    // Change notification does not cover this file: its identity is compared every frame.
    bool checkIdentity = false;
    FileIdentity identity;  // as the file was before it was read
    // Read from the installed folder: a file of the user's own appearing here replaces it.
    std::string userPath;
    std::uint64_t bytes = 0;  // the memory the entry takes, compiled script included
};

// The script files as they were read since the last change: each file read and compiled at
// most once, on first use, and then only read. Decoding threads share a set; a set that a
// change replaced lives on until the last frame decoded with it is done.
struct ScriptSet {
    explicit ScriptSet(std::uint64_t generation) : generation(generation) {}
    const std::uint64_t generation;
    // Guarded by the cache's lock; an entry never changes once it is in.
    std::unordered_map<std::string, std::unique_ptr<CachedScript>> entries;
    std::vector<const CachedScript*> checked;  // entries compared by identity every frame
    std::uint64_t compiledBytes = 0;           // of the entries
};

// The script files of <program folder>/ScriptFiles, each read once and kept until a script
// may have changed; with an installed folder under it, a file the program folder lacks is
// read from <installed folder>/ScriptFiles, and both trees are watched. Change notification on the
// folder tree tells when; without it (or for files it cannot cover) every kept file's identity is
// compared once per frame, and every kept file's at the start of a conversion, since notification
// misses edits through a hard link or on a shared folder. Any change starts a new set, so an
// edited, added or removed script takes effect from the next frame that starts after the change is
// noticed. The files of a set take at most kMaxCompiledScriptBytes together. Find may be called
// from any thread; everything else from the thread that runs the conversion.
class ScriptCache {
  public:
    enum class Detection { Notification, IdentityOnly };
    ScriptCache();
    // Starts over on a program folder (over an installed folder, when one is given);
    // IdentityOnly is what happens without notification.
    void SetProgramFolder(const std::string& programFolder,
                          Detection detection = Detection::Notification,
                          const std::string& installedFolder = {});

    // Before a conversion: looks for changes now (the events so far, every kept file's
    // identity), so a change made before the conversion shows in its first frame.
    void BeginConversion();
    // Before a frame: starts a new set when the watch has noticed a change or an identity
    // differs. Costs no system call while nothing changed and notification covers all.
    void BeginFrame();
    // Within a frame (after a message, while the user may have edited scripts): looks at the
    // events now; files already running go on as they were read.
    void Refresh();
    // Whether BeginFrame would start a new set (without starting it).
    bool ChangeNoticed();

    // The set frames are decoded with now.
    std::shared_ptr<ScriptSet> Current() const;
    // The file of a queued name (name and ".txt") in a set, read and compiled on first use.
    // Throws IoError when an existing file cannot be read, or would not fit into what is
    // left of kMaxCompiledScriptBytes. A name with a control character is a missing file.
    const CachedScript& Find(ScriptSet& set, std::string_view scriptName);
    const CachedScript& Find(std::string_view scriptName) { return Find(*Current(), scriptName); }
    // Changes whenever a new set starts.
    std::uint64_t Generation() const;
    // The same without the lock: whether a set taken before is still the current one.
    std::uint64_t CurrentGeneration() const { return generation_.load(std::memory_order_acquire); }
    bool Watching() const { return watch_.Active(); }

  private:
    void DropAll();
    bool IdentityChanged(const std::vector<const CachedScript*>& entries) const;
    static bool EntryChanged(const CachedScript& entry);
    bool Covered(const std::string& path) const;
    // Takes the events of both watches; true when either saw a change.
    bool WatchesChanged();
    bool AnyIdentityChanged(const ScriptSet& set) const;
    std::unique_ptr<CachedScript> Load(std::string_view scriptName, const ScriptSet& set) const;

    std::string programFolder_;
    std::string installedFolder_;
    mutable std::mutex mutex_;  // the sets' entries, the current set, the watch's folders
    FolderWatch watch_;
    FolderWatch installedWatch_;  // active only with an installed folder
    std::shared_ptr<ScriptSet> current_;
    std::atomic<std::uint64_t> generation_ = 1;  // current_'s, set with it
    std::atomic<bool> anyChecked_ = false;       // the current set has entries compared by identity
    std::string key_;                            // lookup key, reused under the lock
};

}  // namespace linkscribe
