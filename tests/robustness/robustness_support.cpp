/*
 * Helps tests show that a run left files and folders as they were, and builds the trace lines and
 * frame blocks they compare text with. TakeSnapshot is the base for both folder walks:
 * TakeTreeSnapshot keeps its structs for ExpectSameTree, while TakeFolderSnapshot turns them into
 * text through PrintTo and adds permissions. Snapshots are meant to be taken in pairs, before and
 * after the run, and taking one can itself change modification times on disk. The block builders
 * share SplitOctets and Dump and differ in their header lines.
 */
#include "robustness/robustness_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace linkscribe::test {

namespace {

std::vector<std::string> SplitOctets(const std::string& octets) {
    std::vector<std::string> result;
    std::istringstream in(octets);
    for (std::string octet; in >> octet;) result.push_back(octet);
    return result;
}

// The hex dump: 16 octets to a line in groups of four, then the empty line behind it.
std::string Dump(const std::string& octets) {
    // A gap follows every fourth octet, also at the end of a line. A full line ends itself, so 16
    // octets give three CR LF in a row at the end, while 15 or 17 give two.
    std::string dump;
    int i = 0;
    for (const std::string& octet : SplitOctets(octets)) {
        ++i;
        dump += octet + " ";
        if (i % 4 == 0) dump += " ";
        if (i % 16 == 0) dump += "\r\n";
    }
    return dump + "\r\n\r\n";
}

std::string Visible(const std::string& bytes) {
    std::string text;
    // The loop variable is unsigned so that a byte such as 0xff gives the indexes 15 and 15; a
    // signed char could index before kHex. CR comes out as \x0d, which keeps line ends visible in
    // a failure message.
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127) {
            text.push_back(static_cast<char>(c));
        } else {
            static const char kHex[] = "0123456789abcdef";
            text += "\\x";
            text.push_back(kHex[c >> 4]);
            text.push_back(kHex[c & 15]);
        }
    }
    return text;
}

}  // namespace

TraceSnapshot TakeSnapshot(const std::string& path) {
    namespace fs = std::filesystem;
    TraceSnapshot snapshot;
    std::error_code error;
    // A link, FIFO or device is only looked at: reading one could block or never end, and
    // its times could belong to a file outside the test.
    const fs::file_status status = fs::symlink_status(path, error);
    if (error || !fs::exists(status)) return snapshot;
    snapshot.exists = true;
    snapshot.isFolder = fs::is_directory(status);
    snapshot.kind = static_cast<int>(status.type());
    if (fs::is_symlink(status)) {
        // The target path stands in for the content, so a link pointed elsewhere changes the hash.
        // Size and modified stay 0.
        snapshot.hash = std::hash<std::string>{}(fs::read_symlink(path).string());
        return snapshot;
    }
    if (!snapshot.isFolder && !fs::is_regular_file(status)) return snapshot;
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Only a time newer than the limit is moved, which keeps repeated snapshots equal. A file set
    // to 11:00 by a snapshot at 12:00 is older than the 11:05 limit at 12:05 and stays as it is;
    // had it been written at 12:03, it would now become 11:05 and differ.
    if (fs::last_write_time(path) > anHourAgo) fs::last_write_time(path, anHourAgo);
    snapshot.modified = fs::last_write_time(path).time_since_epoch().count();
    if (!snapshot.isFolder) {
        snapshot.size = fs::file_size(path);
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        snapshot.hash = std::hash<std::string>{}(bytes);
    }
    return snapshot;
}

FolderSnapshot TakeFolderSnapshot(const std::string& folder) {
    namespace fs = std::filesystem;
    FolderSnapshot snapshot;
    std::error_code error;
    // The error_code overloads end the walk instead of throwing, so a folder that cannot be opened
    // gives an empty snapshot. Two empty results compare equal, so a caller must know that the
    // folder exists.
    for (auto it = fs::recursive_directory_iterator(folder, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        const fs::file_status status = fs::symlink_status(path, error);
        std::ostringstream entry;
        // Back to decimal after the octal permissions, because the numbers PrintTo writes go to
        // the same stream.
        entry << "perms " << std::oct << static_cast<unsigned>(status.permissions()) << std::dec;
        if (fs::is_symlink(status)) {
            entry << " link to " << fs::read_symlink(path, error).string();
        } else if (fs::is_regular_file(status)) {
            entry << " ";
            PrintTo(TakeSnapshot(path.string()), &entry);
        } else if (fs::is_directory(status)) {
            // No time is recorded for a folder, since it changes whenever an entry is made or
            // removed in it. The entries themselves show that.
            entry << " folder";
        } else {
            entry << " other " << static_cast<int>(status.type());
        }
        snapshot[fs::relative(path, folder).string()] = entry.str();
    }
    return snapshot;
}

// The names come in directory order, which is unspecified, so callers should not depend on it. A
// folder that cannot be opened gives an empty list.
std::vector<std::string> NamesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
}

std::map<std::string, TraceSnapshot> TakeTreeSnapshot(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, TraceSnapshot> tree;
    // Unlike TakeFolderSnapshot, this walk throws when the folder is missing or unreadable.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        TraceSnapshot snapshot = TakeSnapshot(entry.path().string());
        if (snapshot.isFolder) snapshot.modified = 0;  // changes with every file made in it
        tree[fs::relative(entry.path(), folder).string()] = snapshot;
    }
    return tree;
}

void ExpectSameTree(std::map<std::string, TraceSnapshot> after,
                    std::map<std::string, TraceSnapshot> before,
                    const std::vector<std::string>& expectedChanges) {
    // Both maps are copies, so the named entries can be dropped from each. That excuses a name
    // whether it was added, changed or removed, but does not demand that anything happened to it.
    for (const std::string& name : expectedChanges) {
        after.erase(name);
        before.erase(name);
    }
    for (const auto& [name, snapshot] : after) {
        const auto earlier = before.find(name);
        if (earlier == before.end()) {
            ADD_FAILURE() << "left behind: " << name;
        } else if (!(earlier->second == snapshot)) {
            ADD_FAILURE() << "changed: " << name;
        }
    }
    for (const auto& [name, snapshot] : before) {
        if (after.count(name) == 0) ADD_FAILURE() << "removed: " << name;
    }
}

// GoogleTest finds this by argument-dependent lookup when it prints a snapshot. TakeFolderSnapshot
// also compares this text, so a field left out here would hide changes to it there.
void PrintTo(const TraceSnapshot& s, std::ostream* out) {
    *out << (s.exists ? (s.isFolder ? "folder" : "file") : "nothing") << " kind " << s.kind
         << " size " << s.size << " hash " << s.hash << " modified " << s.modified;
}

void ExpectSameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return;
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    // Starts up to 40 bytes before the difference: at byte 50 the excerpt starts at 10. When one
    // string is a prefix of the other, at is the shorter length, so from stays within both strings
    // and substr cannot throw.
    const size_t from = at < 40 ? 0 : at - 40;
    ADD_FAILURE() << "output differs at byte " << at << " (actual " << actual.size()
                  << " bytes, expected " << expected.size() << ")\n  actual:   ..."
                  << Visible(actual.substr(from, 100)) << "\n  expected: ..."
                  << Visible(expected.substr(from, 100));
}

std::string TevitelLine(const std::string& octets) {
    std::string line = "l2 #  1  2   R  :  ";
    int i = 0;
    for (const std::string& octet : SplitOctets(octets)) {
        ++i;
        line += octet + " ";
        // Unlike in Dump, the wider gap comes only after octets 4, 8 and 12; from the 16th on,
        // single blanks follow.
        if (i < 16 && i % 4 == 0) line += " ";
    }
    return line + "\r\n";
}

std::string TevitelBlock(int number, const std::string& octets) {
    return "\r\n_____[ " + std::to_string(number) + " ]___[ receive ]___card[1]___port[2" +
           std::string("]") + std::string(41, '_') + "\r\n\r\n" + Dump(octets);
}

std::string CapidogBlock(int number, const std::string& time, const std::string& octets) {
    return "\r\n_____[ " + std::to_string(number) + " ]___[ " + time + " ]___[ receive ]" +
           std::string(43, '_') + "\r\n\r\n" + Dump(octets);
}

std::string WatchBlock(int number, const std::string& octets) {
    return CapidogBlock(number, "10:00:00.000", octets);
}

}  // namespace linkscribe::test
