#pragma once

#include <span>

#include "fuzz/fuzz_support.h"

namespace linkscribe::fuzz {

struct NamedHarness {
    const char* name;  // the libFuzzer target is fuzz_<name>
    Harness run;
};

// Every harness, by the name of its target.
std::span<const NamedHarness> Harnesses();

}  // namespace linkscribe::fuzz
