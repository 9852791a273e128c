#include "script/script_cache.h"

#include "common/paths.h"
#include "script/script_runner.h"

namespace linkscribe {

ScriptCache::ScriptCache() : current_(std::make_shared<ScriptSet>(1)) {}

void ScriptCache::SetProgramFolder(const std::string& programFolder, Detection detection) {
    std::lock_guard lock(mutex_);
    programFolder_ = programFolder;
    DropAll();
    watch_.Stop();
    std::string scripts(programFolder);
    scripts.push_back(kNativeSeparator);
    scripts.append(kScriptFolder);
    if (detection == Detection::Notification) watch_.Start(scripts);
}

void ScriptCache::BeginConversion() {
    Refresh();
}

void ScriptCache::BeginFrame() {
    if (!watch_.ChangeNoticed() && !anyChecked_.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(mutex_);
    if (watch_.ChangeNoticed()) {
        watch_.Changed();  // takes the events, and watches folders made meanwhile
        DropAll();
    } else if (IdentityChanged(*current_)) {
        DropAll();
    }
}

void ScriptCache::Refresh() {
    std::lock_guard lock(mutex_);
    if (watch_.Changed() || IdentityChanged(*current_)) DropAll();
}

bool ScriptCache::ChangeNoticed() {
    if (watch_.ChangeNoticed()) return true;
    if (!anyChecked_.load(std::memory_order_relaxed)) return false;
    std::lock_guard lock(mutex_);
    return IdentityChanged(*current_);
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
    std::lock_guard lock(mutex_);
    key_.assign(scriptName);
    auto found = set.entries.find(key_);
    if (found == set.entries.end()) {
        std::unique_ptr<CachedScript> entry = Load(scriptName, set.generation);
        if (entry->checkIdentity) {
            set.checked.push_back(entry.get());
            if (&set == current_.get()) anyChecked_ = true;
        }
        found = set.entries.emplace(key_, std::move(entry)).first;
    }
    return *found->second;
}

void ScriptCache::DropAll() {
    current_ = std::make_shared<ScriptSet>(current_->generation + 1);
    anyChecked_ = false;
}

bool ScriptCache::IdentityChanged(const ScriptSet& set) const {
    for (const CachedScript* entry : set.checked) {
        if (ReadFileIdentity(entry->fullPath) != entry->identity) return true;
    }
    return false;
}

std::unique_ptr<CachedScript> ScriptCache::Load(std::string_view scriptName,
                                                std::uint64_t generation) const {
    auto entry = std::make_unique<CachedScript>();
    entry->fullPath = ScriptPath(programFolder_, scriptName);
    entry->fileName = FileNamePart(entry->fullPath);
    entry->generation = generation;
    // The identity is taken before the file is read, so that a change while reading shows.
    entry->checkIdentity = !watch_.Active() || !watch_.Covers(entry->fullPath);
    if (entry->checkIdentity) entry->identity = ReadFileIdentity(entry->fullPath);
    if (FileExists(entry->fullPath)) entry->script = LoadCompiledScript(entry->fullPath);
    return entry;
}

}  // namespace linkscribe
