// The libFuzzer entry of one target; LINKSCRIBE_FUZZ_HARNESS names its harness.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"

LINKSCRIBE_DECLARE_HARNESS(LINKSCRIBE_FUZZ_HARNESS)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return linkscribe::fuzz::LINKSCRIBE_FUZZ_HARNESS(data, size);
}
