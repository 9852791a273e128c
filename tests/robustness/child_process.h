#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace linkscribe::test {

// Starts a program with its output thrown away (or standard error into errPath), TMPDIR set
// to tmp, the entries of extra ("NAME=value") and the environment's others; the fatal signals
// start out with their default action, as from a shell.
pid_t Spawn(const std::vector<std::string>& args, const std::string& tmp,
            const std::vector<std::string>& extra = {}, const std::string& errPath = "/dev/null");

// Waits (at most 30 s) until a name with prefix appears in folder.
bool AppearsIn(const std::string& folder, const std::string& prefix);

// A started program; one that a failed check left running is killed.
struct Child {
    explicit Child(pid_t pid) : pid(pid) {}
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    // Waits for the child's end; its exit status, or -1 when a signal ended it.
    int Exit();
    // Waits for the child's end: the signal that ended it, 0 when it exited.
    int Signal();
    // Ends the child by signal and expects it to die of that signal.
    void StopWith(int signal);
    pid_t pid;
};

// A tmpfs of its own at folder (an existing, empty folder), unmounted again with this object,
// also when a check ends the test early. Mounting needs root: Error() says why it failed.
class SmallTmpfs {
  public:
    SmallTmpfs(const std::string& folder, const char* size);
    ~SmallTmpfs();
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;
    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }
    // Read-only from now on; false (with Error()) when that is refused.
    bool MakeReadOnly();

  private:
    std::string folder_;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace linkscribe::test
