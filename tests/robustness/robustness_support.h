#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace linkscribe::test {

// What a file (or folder) looks like from outside: kind, size, content hash, modification
// time. Taking it first moves the modification time an hour back, so that any later write
// shows even within the same second.
struct TraceSnapshot {
    bool exists = false;
    bool isFolder = false;
    int kind = 0;  // std::filesystem::file_type, links not followed
    std::uintmax_t size = 0;
    std::size_t hash = 0;
    std::int64_t modified = 0;
    bool operator==(const TraceSnapshot&) const = default;
};
TraceSnapshot TakeSnapshot(const std::string& path);
void PrintTo(const TraceSnapshot& snapshot, std::ostream* out);
// Every file and folder below folder, by relative path.
std::map<std::string, TraceSnapshot> TakeTreeSnapshot(const std::string& folder);
// Fails for every entry left behind, changed or removed, but those named.
void ExpectSameTree(std::map<std::string, TraceSnapshot> after,
                    std::map<std::string, TraceSnapshot> before,
                    const std::vector<std::string>& expectedChanges);

// Everything in a folder and below it, links not followed and nothing but regular files
// opened (a FIFO cannot block it): relative path, then kind, permissions and, for a regular
// file, its snapshot (which moves its time back), for a link its target. Two of them differ
// when anything appeared, went or changed.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot TakeFolderSnapshot(const std::string& folder);
// The names in a folder (not below it) that begin with prefix.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix);

// Compares without printing megabytes: sizes and the first difference with some context.
void ExpectSameBytes(const std::string& actual, const std::string& expected);

// Trace lines, and the frame blocks the conversion writes for them. octets: "02 01 7f".
std::string TevitelLine(const std::string& octets);  // received, card 1, port 2
std::string TevitelBlock(int number, const std::string& octets);
std::string WatchBlock(int number, const std::string& octets);  // time 10:00:00.000, received
std::string CapidogBlock(int number, const std::string& time, const std::string& octets);

}  // namespace linkscribe::test
