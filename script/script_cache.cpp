#include "script/script_cache.h"

#include "common/paths.h"
#include "script/script_runner.h"

namespace linkscribe {

void ScriptCache::SetProgramFolder(const std::string& programFolder, Detection detection) {
    programFolder_ = programFolder;
    DropAll();
    retired_.clear();
    watch_.Stop();
    std::string scripts(programFolder);
    scripts.push_back(kNativeSeparator);
    scripts.append(kScriptFolder);
    if (detection == Detection::Notification) watch_.Start(scripts);
}

void ScriptCache::BeginFrame() {
    retired_.clear();
    Refresh();
    retired_.clear();
}

void ScriptCache::Refresh() {
    if (watch_.Changed()) {
        DropAll();
        return;
    }
    for (const CachedScript* entry : checked_) {
        if (ReadFileIdentity(entry->fullPath) != entry->identity) {
            DropAll();
            return;
        }
    }
}

const CachedScript& ScriptCache::Find(std::string_view scriptName) {
    key_.assign(scriptName);
    auto found = entries_.find(key_);
    if (found == entries_.end()) {
        std::unique_ptr<CachedScript> entry = Load(scriptName);
        if (entry->checkIdentity) checked_.push_back(entry.get());
        found = entries_.emplace(key_, std::move(entry)).first;
    }
    return *found->second;
}

void ScriptCache::DropAll() {
    for (auto& [name, entry] : entries_) retired_.push_back(std::move(entry));
    entries_.clear();
    checked_.clear();
    ++generation_;
}

std::unique_ptr<CachedScript> ScriptCache::Load(std::string_view scriptName) const {
    auto entry = std::make_unique<CachedScript>();
    entry->fullPath = ScriptPath(programFolder_, scriptName);
    entry->fileName = FileNamePart(entry->fullPath);
    // The identity is taken before the file is read, so that a change while reading shows.
    entry->checkIdentity = !watch_.Active() || !watch_.Covers(entry->fullPath);
    if (entry->checkIdentity) entry->identity = ReadFileIdentity(entry->fullPath);
    if (FileExists(entry->fullPath)) entry->script = LoadCompiledScript(entry->fullPath);
    return entry;
}

}  // namespace linkscribe
