#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "conversion/conversion_host.h"
#include "script/script_unit.h"

namespace linkscribe::fuzz {

// A harness takes one input and returns 0; a finding aborts the process.
using Harness = int (*)(const std::uint8_t* data, std::size_t size);

// This process's own scratch folder, made on first use and removed at exit; no trailing
// separator.
const std::string& ScratchFolder();
// Writes bytes to a file, creating its folder; aborts when that fails (the harness is broken).
void WriteBytes(const std::string& path, std::string_view bytes);
std::string ReadBytes(const std::string& path);

// The fixed program folder of the trace harnesses (its ScriptFiles are committed).
std::string FixedProgramFolder();

// Reports a broken invariant and aborts, so the fuzzer keeps the input.
[[noreturn]] void Fail(const char* what, std::string_view detail = {});

// A conversion host without a window: default filters, progress kept in a model.
class NullHost : public ConversionHost {
  public:
    void SetProgressRange(int minimum, int maximum) override {
        progress_.SetRange(minimum, maximum);
    }
    void SetProgressPosition(int position) override { progress_.SetPosition(position); }
    void SetProgressStep(int step) override { progress_.SetStep(step); }
    void StepProgress() override { progress_.Step(); }
    int ProgressPosition() const override { return progress_.Position(); }
    void SetCaption(const std::string&) override {}
    FilterSettings ReadFilterSettings() override { return filters_; }
    FilterSettings& Filters() { return filters_; }

  private:
    ProgressModel progress_;
    FilterSettings filters_;
};

// Thrown by CappedNotifier; caught by the harness, never by the code under test.
struct TooManyMessages {};

// Counts the engine's messages. A script that calls itself several times per line refuses a
// call at depth 19 for every leaf of its call tree, an exponential number; the cap ends such
// a frame early (by an exception, which also exercises the engine's unwinding).
class CappedNotifier : public ScriptNotifier {
  public:
    static constexpr int kMaxMessages = 200;
    void ShowInformation(const std::string&) override {
        if (++count_ > kMaxMessages) throw TooManyMessages{};
    }

  private:
    int count_ = 0;
};

}  // namespace linkscribe::fuzz

// Makes a harness the LLVMFuzzerTestOneInput of a libFuzzer target (fuzz_main.cpp).
#define LINKSCRIBE_DECLARE_HARNESS(name)                  \
    namespace linkscribe::fuzz {                          \
    int name(const std::uint8_t* data, std::size_t size); \
    }
