#pragma once

#include <cstdint>
#include <memory>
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
    // The name holds a control character: it names no file, and none was looked at.
    bool unusableName = false;
    // Change notification does not cover this file: its identity is compared every frame.
    bool checkIdentity = false;
    FileIdentity identity;    // as the file was before it was read
    std::uint64_t bytes = 0;  // the memory the entry takes, compiled script included
};

// The script files of <program folder>/ScriptFiles, each read once and kept until a script
// may have changed. Change notification on the folder tree tells when; without it (or for
// files it cannot cover) every kept file's identity is compared once per frame, and every
// kept file's at the start of a conversion, since notification misses edits through a hard
// link or on a shared folder. Any change drops everything, so an edited, added or removed
// script takes effect from the next frame. All kept files together take at most
// kMaxCompiledScriptBytes.
class ScriptCache {
  public:
    enum class Detection { Notification, IdentityOnly };
    // Starts over on a program folder; IdentityOnly is what happens without notification.
    void SetProgramFolder(const std::string& programFolder,
                          Detection detection = Detection::Notification);

    // Before a conversion: drops everything if any kept file's identity changed.
    void BeginConversion();
    // Before a frame: drops what may have changed, and frees what was dropped earlier.
    void BeginFrame();
    // Within a frame (after a message, while the user may have edited scripts): drops what
    // may have changed; entries in use stay alive until the next frame.
    void Refresh();

    // The file of a queued name (name and ".txt"), read and compiled on first use. Throws
    // IoError when an existing file cannot be read, or would not fit into what is left of
    // kMaxCompiledScriptBytes. A name with a control character is a missing file.
    const CachedScript& Find(std::string_view scriptName);
    // Changes whenever the cache is dropped, so that memos of Find results can be checked.
    std::uint64_t Generation() const { return generation_; }
    bool Watching() const { return watch_.Active(); }

  private:
    void DropAll();
    std::unique_ptr<CachedScript> Load(std::string_view scriptName) const;
    bool AnyIdentityChanged() const;

    std::string programFolder_;
    FolderWatch watch_;
    std::unordered_map<std::string, std::unique_ptr<CachedScript>> entries_;
    std::vector<const CachedScript*> checked_;  // entries compared by identity every frame
    std::uint64_t compiledBytes_ = 0;           // of the entries kept
    std::vector<std::unique_ptr<CachedScript>> retired_;
    std::string key_;  // lookup key, reused
    std::uint64_t generation_ = 1;
};

}  // namespace linkscribe
