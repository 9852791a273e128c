#pragma once

#include <string>

#include "common/file_kind.h"

namespace linkscribe {

// Files that must not outlive a process stopped by a signal (interrupt, hang-up, termination,
// quit, CPU limit): the program's own half-written output and copies. Once
// RemoveFilesOnFatalSignals has run, such a signal removes every registered file and then
// ends the process as the signal would have, so the shell still sees it. Further signals
// that arrive meanwhile (timeout sends its signal twice) wait until the files are gone.
void RemoveFilesOnFatalSignals();

// The desktop program's orderly end: the first fatal signal is only told, as one byte on the
// descriptor returned (-1 where the platform has none), so the event loop can end and clean
// up as at a normal exit, then call EndAfterSignal. The same signal again within a second
// counts as the same request; any fatal signal later is the last resort: the registered files
// are removed and the process ends at once.
int TellFatalSignals();
// The signal told on that descriptor, 0 when nothing could be read.
int ReadToldSignal(int descriptor);
// Removes what is still registered and ends the process by signal, as its default action does.
[[noreturn]] void EndAfterSignal(int signal);

// A file size limit makes writes fail (EFBIG) instead of ending the process, so the failure
// is reported and cleaned up like a full disk.
void ReportFileSizeLimitAsError();

// Holds those signals back while it lives, on every thread: a step and the registration that
// goes with it (create and register, rename and unregister, a file rewritten in place) are
// never cut apart. A signal that arrives meanwhile takes effect when the last one ends.
class FatalSignalsHeld {
  public:
    FatalSignalsHeld();
    ~FatalSignalsHeld();
    FatalSignalsHeld(const FatalSignalsHeld&) = delete;
    FatalSignalsHeld& operator=(const FatalSignalsHeld&) = delete;

  private:
    alignas(8) unsigned char saved_[128];  // the signal mask it restores
};

// Registers path for removal by a fatal signal; returns the slot to pass to Unregister, or
// -1 when no slot is free (the file is then only removed by its owner). With onlyWhile known,
// the file is removed only while path still names that file (not a link, nobody else's file
// put there since).
int RegisterForRemovalOnSignal(const std::string& path, FileId onlyWhile = {});
// A folder of the program's own, removed after the files when it is empty by then.
int RegisterFolderForRemovalOnSignal(const std::string& path);
void UnregisterRemovalOnSignal(int slot);

}  // namespace linkscribe
