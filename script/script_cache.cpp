/*
 * Keeps script files read and compiled in a numbered set and replaces the whole set once something
 * on disk has changed. Find fills the set on a miss through Load, which chooses between the user's
 * file and the installed one, notes the file's identity and counts its bytes. BeginConversion,
 * BeginFrame and Refresh look for changes with different thoroughness and call DropAll when they
 * find one. DropAll starts an empty set instead of clearing the old one, so frames still holding
 * the old set keep valid entries. The private helpers take no lock themselves: their callers hold
 * mutex_.
 */
#include "script/script_cache.h"

#include <utility>

#include "common/io_error.h"
#include "common/paths.h"
#include "script/script_runner.h"

namespace linkscribe {

namespace {
constexpr std::uint64_t kEntryOverhead = 64;  // the map's node and its key
// A NUL would cut the path short, so that the name opened another file than it says.
bool HasControlCharacter(std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    }
    return false;
}
}  // namespace

// Generation 1 matches the initial value of generation_, so the two agree before the first
// DropAll.
ScriptCache::ScriptCache() : current_(std::make_shared<ScriptSet>(1)) {}

void ScriptCache::SetProgramFolder(const std::string& programFolder, Detection detection,
                                   const std::string& installedFolder) {
    std::lock_guard lock(mutex_);
    programFolder_ = programFolder;
    installedFolder_ = installedFolder;
    DropAll();
    // Both watches stop in either mode. With IdentityOnly neither starts again, so Covered finds
    // no active watch and Load marks each file it looks at for comparison every frame.
    watch_.Stop();
    installedWatch_.Stop();
    if (detection == Detection::Notification) {
        watch_.Start(SupportFilePath(programFolder, kScriptFolder));
        if (!installedFolder.empty()) {
            installedWatch_.Start(SupportFilePath(installedFolder, kScriptFolder));
        }
    }
}

bool ScriptCache::WatchesChanged() {
    const bool own = watch_.Changed();  // both looked at: each takes its events
    const bool installed = installedWatch_.Changed();
    return own || installed;
}

void ScriptCache::BeginConversion() {
    std::lock_guard lock(mutex_);
    if (WatchesChanged() || AnyIdentityChanged(*current_)) DropAll();
}

void ScriptCache::BeginFrame() {
    // Asked without the lock first, so that a quiet frame stays cheap; the watches are asked again
    // under the lock before the set is dropped.
    const bool noticed = watch_.ChangeNoticed() || installedWatch_.ChangeNoticed();
    if (!noticed && !anyChecked_.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(mutex_);
    if (watch_.ChangeNoticed() || installedWatch_.ChangeNoticed()) {
        WatchesChanged();  // takes the events, and watches folders made meanwhile
        DropAll();
    } else if (IdentityChanged(current_->checked)) {
        DropAll();
    }
}

void ScriptCache::Refresh() {
    std::lock_guard lock(mutex_);
    if (WatchesChanged() || IdentityChanged(current_->checked)) DropAll();
}

// Takes no events and drops nothing, so a later BeginFrame or Refresh still finds the change.
bool ScriptCache::ChangeNoticed() {
    if (watch_.ChangeNoticed() || installedWatch_.ChangeNoticed()) return true;
    if (!anyChecked_.load(std::memory_order_relaxed)) return false;
    std::lock_guard lock(mutex_);
    return IdentityChanged(current_->checked);
}

std::shared_ptr<ScriptSet> ScriptCache::Current() const {
    std::lock_guard lock(mutex_);
    return current_;
}

std::uint64_t ScriptCache::Generation() const {
    std::lock_guard lock(mutex_);
    return current_->generation;
}

const CachedScript& ScriptCache::Find(ScriptSet& set, std::string_view scriptName) {
    // The lock is held through Load, so two threads asking a set for the same name cause one read
    // and compile while the second waits. If Load throws, nothing has been added and the next call
    // tries again.
    std::lock_guard lock(mutex_);
    key_.assign(scriptName);
    auto found = set.entries.find(key_);
    if (found == set.entries.end()) {
        std::unique_ptr<CachedScript> entry = Load(scriptName, set);
        if (entry->checkIdentity) {
            set.checked.push_back(entry.get());
            // A thread may still be filling a replaced set; its files must not switch on the
            // comparison for the current one.
            if (&set == current_.get()) anyChecked_ = true;
        }
        set.compiledBytes += entry->bytes;
        found = set.entries.emplace(key_, std::move(entry)).first;
    }
    return *found->second;
}

void ScriptCache::DropAll() {
    current_ = std::make_shared<ScriptSet>(current_->generation + 1);
    // Stored after current_ is replaced: a thread that reads the new number, say 5 after 4, and
    // then calls Current gets set 5 or a later one.
    generation_.store(current_->generation, std::memory_order_release);
    anyChecked_ = false;
}

bool ScriptCache::EntryChanged(const CachedScript& entry) {
    // A file that was missing at load has an identity too, so its appearance later counts as a
    // change.
    if (ReadFileIdentity(entry.fullPath) != entry.identity) return true;
    return !entry.userPath.empty() && ReadFileIdentity(entry.userPath).exists;
}

bool ScriptCache::IdentityChanged(const std::vector<const CachedScript*>& entries) const {
    for (const CachedScript* entry : entries) {
        if (EntryChanged(*entry)) return true;
    }
    return false;
}

bool ScriptCache::AnyIdentityChanged(const ScriptSet& set) const {
    for (const auto& [name, entry] : set.entries) {
        // Load returns before it reads an identity for an unusable name, so there is nothing to
        // compare.
        if (!entry->unusableName && EntryChanged(*entry)) return true;
    }
    return false;
}

bool ScriptCache::Covered(const std::string& path) const {
    return (watch_.Active() && watch_.Covers(path)) ||
           (installedWatch_.Active() && installedWatch_.Covers(path));
}

std::unique_ptr<CachedScript> ScriptCache::Load(std::string_view scriptName,
                                                const ScriptSet& set) const {
    auto entry = std::make_unique<CachedScript>();
    entry->fullPath = ScriptPath(programFolder_, scriptName);
    entry->fileName = FileNamePart(entry->fullPath);
    entry->generation = set.generation;
    // The entry itself counts too: a script may call millions of missing names.
    entry->bytes = sizeof(CachedScript) + kEntryOverhead + entry->fullPath.capacity() +
                   entry->fileName.capacity() + scriptName.size();
    if (entry->bytes > kMaxCompiledScriptBytes - set.compiledBytes)
        ThrowIoError("read file", entry->fullPath, kScriptsTooLarge);
    entry->unusableName = HasControlCharacter(scriptName);
    if (entry->unusableName) return entry;
    // The user's file wins; one the user never made comes from the installed folder.
    if (!installedFolder_.empty() && !FileExists(entry->fullPath)) {
        std::string installed = ScriptPath(installedFolder_, scriptName);
        if (FileExists(installed)) {
            // fullPath becomes the installed file and userPath the place where the user's own
            // would appear; EntryChanged looks at both.
            entry->userPath = std::exchange(entry->fullPath, std::move(installed));
            entry->bytes += entry->userPath.capacity();
        }
    }
    // The identity is taken before the file is read, so that a change while reading shows.
    entry->identity = ReadFileIdentity(entry->fullPath);
    entry->checkIdentity =
        !Covered(entry->fullPath) || (!entry->userPath.empty() && !Covered(entry->userPath));
    if (FileExists(entry->fullPath)) {
        // The compiled script gets what the set and this entry leave over: with a limit of 1000,
        // 600 in the set and 100 for the entry, 300 remain.
        entry->script = LoadCompiledScript(
            entry->fullPath, kMaxCompiledScriptBytes - set.compiledBytes - entry->bytes);
        entry->bytes += entry->script->bytes;
    }
    return entry;
}

}  // namespace linkscribe
