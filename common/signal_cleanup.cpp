#include "common/signal_cleanup.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/native_path.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace linkscribe {

namespace {

// Fixed storage: the handler may only read what needs no allocation and no lock.
constexpr int kSlots = 16;
constexpr size_t kMaxPath = 4096;
enum SlotState { kFree, kFilling, kRegistered };
enum SlotKind { kFile, kFolder };
struct Slot {
    std::atomic<int> state{kFree};
    SlotKind kind = kFile;
    FileId onlyWhile;
    char path[kMaxPath];
};
Slot slots[kSlots];
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::int64_t>::is_always_lock_free);

std::atomic<int> heldSections{0};        // FatalSignalsHeld alive, on any thread
std::atomic<int> pendingSignal{0};       // taken while held, for the last section's end
std::atomic<bool> endingStarted{false};  // some thread removes the files and ends the process
std::atomic<int> tellDescriptor{-1};     // the desktop program's pipe, once asked for
std::atomic<std::int64_t> toldAt{0};     // when the first signal was told (monotonic ns)

bool StillThatFile(const Slot& slot) {
#ifdef _WIN32
    (void)slot;
    return true;
#else
    if (!slot.onlyWhile.Known()) return true;
    struct stat info;  // lstat is async-signal-safe
    return ::lstat(slot.path, &info) == 0 &&
           static_cast<std::uint64_t>(info.st_dev) == slot.onlyWhile.device &&
           static_cast<std::uint64_t>(info.st_ino) == slot.onlyWhile.inode;
#endif
}

void RemoveRegisteredFiles() {
    for (const SlotKind kind : {kFile, kFolder}) {  // the folders once their files are gone
        for (Slot& slot : slots) {
            if (slot.state.load(std::memory_order_acquire) != kRegistered) continue;
            if (slot.kind != kind || !StillThatFile(slot)) continue;
#ifdef _WIN32
            RemoveFile(slot.path);
#else
            if (kind == kFile) {
                ::unlink(slot.path);  // async-signal-safe
            } else {
                ::rmdir(slot.path);
            }
#endif
        }
    }
}

#ifndef _WIN32
constexpr int kFatalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGXCPU};

void FatalSignalSet(sigset_t& set) {
    sigemptyset(&set);
    for (int signal : kFatalSignals) sigaddset(&set, signal);
}

std::int64_t MonotonicNanoseconds() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}
#endif

[[noreturn]] void WaitForTheEnd() {
    for (;;) {
#ifdef _WIN32
        (void)endingStarted.load();  // the thread that ends the process is at work
#else
        ::pause();
#endif
    }
}

[[noreturn]] void RemoveFilesAndEnd(int signal) {
    // Another thread has begun: it ends the process once the files are gone.
    if (endingStarted.exchange(true)) WaitForTheEnd();
#ifndef _WIN32
    // A section that began just before goes to its end, so that what it made is registered.
    while (heldSections.load() > 0) {
        const struct timespec pause { 0, 1'000'000 };
        nanosleep(&pause, nullptr);  // async-signal-safe
    }
#endif
    RemoveRegisteredFiles();
#ifdef _WIN32
    std::signal(signal, SIG_DFL);
    std::raise(signal);
#else
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);  // the default action: this ends the process
#endif
    std::_Exit(128 + signal);
}

// Within a held section the signal waits for its end; the last section to end, or this
// handler when they ended meanwhile, takes it.
void EndUnlessHeld(int signal) {
    if (heldSections.load() > 0) {
        pendingSignal.store(signal);
        if (heldSections.load() > 0) return;
        const int pending = pendingSignal.exchange(0);
        if (pending == 0) return;  // the section's end took it
        signal = pending;
    }
    RemoveFilesAndEnd(signal);
}

// The orderly end of the desktop program: the first signal is told, a repeat soon after is
// the same request; one later is the last resort.
bool TellInsteadOfEnding([[maybe_unused]] int signal) {
#ifdef _WIN32
    return false;
#else
    const int descriptor = tellDescriptor.load();
    if (descriptor < 0) return false;
    const std::int64_t now = MonotonicNanoseconds();
    std::int64_t expected = 0;
    if (toldAt.compare_exchange_strong(expected, now)) {
        const auto byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(descriptor, &byte, 1);
        return true;
    }
    return now - expected < 1'000'000'000;
#endif
}

extern "C" void OnFatalSignal(int signal) {
    const int savedErrno = errno;
    if (!TellInsteadOfEnding(signal)) EndUnlessHeld(signal);
    errno = savedErrno;
}

void InstallHandler() {
#ifdef _WIN32
    for (int signal : {SIGINT, SIGTERM}) std::signal(signal, OnFatalSignal);
#else
    for (int signal : kFatalSignals) {
        struct sigaction action {};
        // A signal the process was started to ignore (nohup, a background job) stays ignored.
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
        action = {};
        action.sa_handler = OnFatalSignal;
        // The others wait while the handler removes the files; a deferred one returns, and
        // the calls it interrupted go on.
        FatalSignalSet(action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
#endif
}

int RegisterSlot(const std::string& path, SlotKind kind, FileId onlyWhile) {
    if (path.size() >= kMaxPath) return -1;
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = slots[i];
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling)) continue;
        slot.kind = kind;
        slot.onlyWhile = onlyWhile;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(kRegistered, std::memory_order_release);
        return i;
    }
    return -1;
}

}  // namespace

void RemoveFilesOnFatalSignals() {
    InstallHandler();
}

int TellFatalSignals() {
#ifdef _WIN32
    return -1;
#else
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    for (const int fd : fds) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(fds[1], F_SETFL, O_NONBLOCK);  // a full pipe never holds up the handler
    tellDescriptor.store(fds[1]);
    InstallHandler();
    return fds[0];
#endif
}

int ReadToldSignal([[maybe_unused]] int descriptor) {
#ifdef _WIN32
    return 0;
#else
    unsigned char byte = 0;
    return ::read(descriptor, &byte, 1) == 1 ? byte : 0;
#endif
}

void EndAfterSignal(int signal) {
    RemoveFilesAndEnd(signal);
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
    heldSections.fetch_add(1);
    // The process is ending: nothing new may start that its clean-up could miss.
    if (endingStarted.load()) {
        heldSections.fetch_sub(1);
        WaitForTheEnd();
    }
}

FatalSignalsHeld::~FatalSignalsHeld() {
    if (heldSections.fetch_sub(1) == 1) {
        if (const int pending = pendingSignal.exchange(0)) RemoveFilesAndEnd(pending);
    }
#ifndef _WIN32
    pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(saved_), nullptr);
#endif
}

int RegisterForRemovalOnSignal(const std::string& path, FileId onlyWhile) {
    return RegisterSlot(path, kFile, onlyWhile);
}

int RegisterFolderForRemovalOnSignal(const std::string& path) {
    return RegisterSlot(path, kFolder, {});
}

void UnregisterRemovalOnSignal(int slot) {
    if (slot >= 0 && slot < kSlots) slots[slot].state.store(kFree, std::memory_order_release);
}

}  // namespace linkscribe
