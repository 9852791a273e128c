#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/recording_notifier.h"

namespace linkscribe::fuzz {

// A harness takes one input and returns 0; a finding aborts the process.
using Harness = int (*)(const std::uint8_t* data, std::size_t size);

// This process's own scratch folder, made on first use and removed at exit; no trailing
// separator.
const std::string& ScratchFolder();
// Writes bytes to a file, creating its folder; aborts when that fails (the harness is broken).
void WriteBytes(const std::string& path, std::string_view bytes);
std::string ReadBytes(const std::string& path);

// A frame's octets as the engine reads them: eight '0'/'1' characters each, most significant
// bit first.
std::string BitString(std::string_view octets);

// The fixed program folder of the trace harnesses (its ScriptFiles are committed).
std::string FixedProgramFolder();

// Reports a broken invariant and aborts, so the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what, std::string_view detail = {});

// Thrown once a notifier of CapMessages holds more than its cap; caught by the harness,
// never by the code under test.
struct TooManyMessages {};

// A script that calls itself several times per line refuses a call at depth 19 for every
// leaf of its call tree, an exponential number of messages; the cap ends such a frame early
// (by an exception, which also exercises the engine's unwinding).
inline constexpr std::size_t kMaxMessages = 200;
inline void CapMessages(test::RecordingNotifier& notifier, std::size_t cap = kMaxMessages) {
    notifier.onMessage = [&notifier, cap](const std::string&) {
        if (notifier.messages.size() > cap) throw TooManyMessages{};
    };
}

}  // namespace linkscribe::fuzz

// Makes a harness the LLVMFuzzerTestOneInput of a libFuzzer target (fuzz_main.cpp).
#define LINKSCRIBE_DECLARE_HARNESS(name)                  \
    namespace linkscribe::fuzz {                          \
    int name(const std::uint8_t* data, std::size_t size); \
    }
