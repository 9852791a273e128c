#pragma once

#include <span>

#include "fuzz/fuzz_support.h"

namespace linkscribe::fuzz {

struct NamedHarness {
    const char* name;  // the libFuzzer target is fuzz_<name>
    Harness run;
};

// Every harness of this build (the tools' ones only when tools/ has their sources).
std::span<const NamedHarness> Harnesses();

}  // namespace linkscribe::fuzz
