/*
 * Keeps a fixed table of file paths that a fatal-signal handler removes before it raises the
 * signal again. A slot goes from free to filling to registered and back to free; the handler
 * touches registered slots only, so it passes over a path that is still being copied in.
 */
#include "common/signal_cleanup.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "common/native_path.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace linkscribe {

namespace {

// Fixed storage: the handler may only read what needs no allocation and no lock.
constexpr int kSlots = 8;
constexpr size_t kMaxPath = 4096;
enum SlotState { kFree, kFilling, kRegistered };
struct Slot {
    std::atomic<int> state{kFree};
    char path[kMaxPath];
};
Slot slots[kSlots];
// An atomic that used a lock could deadlock the handler when the signal interrupts the lock's
// holder.
static_assert(std::atomic<int>::is_always_lock_free);

void RemoveRegisteredFiles() {
    for (Slot& slot : slots) {
        // Pairs with the release store in RegisterForRemovalOnSignal: whoever sees kRegistered
        // also sees the whole path.
        if (slot.state.load(std::memory_order_acquire) != kRegistered) continue;
#ifdef _WIN32
        RemoveFile(slot.path);
#else
        ::unlink(slot.path);  // async-signal-safe
#endif
    }
}

extern "C" void RemoveFilesAndRaise(int signal) {
    RemoveRegisteredFiles();
    // The handler was reset to the default action on entry: this ends the process.
    std::raise(signal);
}

#ifndef _WIN32
constexpr int kFatalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU};

void FatalSignalSet(sigset_t& set) {
    sigemptyset(&set);
    for (int signal : kFatalSignals) sigaddset(&set, signal);
}
#endif

}  // namespace

void RemoveFilesOnFatalSignals() {
#ifdef _WIN32
    for (int signal : {SIGINT, SIGTERM}) std::signal(signal, RemoveFilesAndRaise);
#else
    for (int signal : kFatalSignals) {
        struct sigaction action {};
        // A signal the process was started to ignore (nohup, a background job) stays ignored.
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
        action = {};
        action.sa_handler = RemoveFilesAndRaise;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(signal, &action, nullptr);
    }
#endif
}

void ReportFileSizeLimitAsError() {
#ifndef _WIN32
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

FatalSignalsHeld::FatalSignalsHeld() {
#ifndef _WIN32
    static_assert(sizeof(sigset_t) <= sizeof saved_);
    sigset_t set;
    FatalSignalSet(set);
    pthread_sigmask(SIG_BLOCK, &set, reinterpret_cast<sigset_t*>(saved_));
#endif
}

FatalSignalsHeld::~FatalSignalsHeld() {
#ifndef _WIN32
    // Puts the earlier mask back instead of unblocking, so an inner holder leaves the signals
    // blocked for the outer one.
    pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_), nullptr);
#endif
}

int RegisterForRemovalOnSignal(const std::string& path) {
    // The closing zero needs a byte too, so the longest path is 4095 bytes.
    if (path.size() >= kMaxPath) return -1;
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = slots[i];
        // Set anew each round, because a failed exchange overwrites it with the state found.
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(kRegistered, std::memory_order_release);
        return i;
    }
    return -1;
}

void UnregisterRemovalOnSignal(int slot) {
    // The -1 of a refused registration is ignored here, so callers need no check.
    if (slot >= 0 && slot < kSlots) slots[slot].state.store(kFree, std::memory_order_release);
}

}  // namespace linkscribe
