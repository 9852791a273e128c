#pragma once

#include <string>

namespace linkscribe {

// Files that must not outlive a process stopped by a signal (interrupt, hang-up, termination,
// quit, CPU limit): the program's own half-written output and copies. Once
// RemoveFilesOnFatalSignals has run, such a signal removes every registered file and then
// ends the process as the signal would have, so the shell still sees it.
void RemoveFilesOnFatalSignals();

// A file size limit makes writes fail (EFBIG) instead of ending the process, so the failure
// is reported and cleaned up like a full disk.
void ReportFileSizeLimitAsError();

// Holds those signals back while it lives, so that a step and the registration that goes
// with it (create and register, rename and unregister) are never cut apart.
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
// -1 when no slot is free (the file is then only removed by its owner).
int RegisterForRemovalOnSignal(const std::string& path);
void UnregisterRemovalOnSignal(int slot);

}  // namespace linkscribe
