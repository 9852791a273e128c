#include "script/script_cache.h"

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

void ScriptCache::BeginConversion() {
    retired_.clear();
    if (watch_.Changed() || AnyIdentityChanged()) DropAll();
    retired_.clear();
}

bool ScriptCache::AnyIdentityChanged() const {
    for (const auto& [name, entry] : entries_) {
        if (!entry->unusableName && ReadFileIdentity(entry->fullPath) != entry->identity)
            return true;
    }
    return false;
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
        compiledBytes_ += entry->bytes;
        found = entries_.emplace(key_, std::move(entry)).first;
    }
    return *found->second;
}

void ScriptCache::DropAll() {
    for (auto& [name, entry] : entries_) retired_.push_back(std::move(entry));
    entries_.clear();
    checked_.clear();
    compiledBytes_ = 0;
    ++generation_;
}

std::unique_ptr<CachedScript> ScriptCache::Load(std::string_view scriptName) const {
    auto entry = std::make_unique<CachedScript>();
    entry->fullPath = ScriptPath(programFolder_, scriptName);
    entry->fileName = FileNamePart(entry->fullPath);
    // The entry itself counts too: a script may call millions of missing names.
    entry->bytes = sizeof(CachedScript) + kEntryOverhead + entry->fullPath.capacity() +
                   entry->fileName.capacity() + scriptName.size();
    if (entry->bytes > kMaxCompiledScriptBytes - compiledBytes_)
        ThrowIoError("read file", entry->fullPath, kScriptsTooLarge);
    entry->unusableName = HasControlCharacter(scriptName);
    if (entry->unusableName) return entry;
    // The identity is taken before the file is read, so that a change while reading shows.
    entry->identity = ReadFileIdentity(entry->fullPath);
    entry->checkIdentity = !watch_.Active() || !watch_.Covers(entry->fullPath);
    if (FileExists(entry->fullPath)) {
        entry->script = LoadCompiledScript(entry->fullPath,
                                           kMaxCompiledScriptBytes - compiledBytes_ - entry->bytes);
        entry->bytes += entry->script->bytes;
    }
    return entry;
}

}  // namespace linkscribe
