// Replays every committed fuzz input through its harness in the normal (and the sanitizer)
// build: the seeds, and the regression inputs that once made a target fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/harnesses.h"
#include "support/temp_dir.h"

namespace linkscribe::fuzz {
namespace {

// One parameterized test runs per entry of Harnesses(): it gathers the files stored under that
// target's name and passes the bytes of each to the harness in this process, where 0 means
// success.
const std::filesystem::path kFuzzData = LINKSCRIBE_SOURCE_DIR "/tests/fuzz";

std::vector<std::filesystem::path> InputsOf(const std::string& target) {
    std::vector<std::filesystem::path> inputs;
    for (const char* kind : {"seeds", "regressions"}) {
        const auto folder = kFuzzData / kind / target;
        // A target may lack either folder; without this check directory_iterator would throw on
        // the missing one.
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            // Subfolders are not descended into, and the iteration order is unspecified, so no
            // input may rely on an earlier one.
            if (entry.is_regular_file()) inputs.push_back(entry.path());
        }
    }
    return inputs;
}

class FuzzReplay : public testing::TestWithParam<NamedHarness> {};

TEST_P(FuzzReplay, CommittedInputsRunClean) {
    const NamedHarness harness = GetParam();
    // The empty input, with a null pointer, runs even for a target that has no files.
    EXPECT_EQ(harness.run(nullptr, 0), 0);
    for (const auto& input : InputsOf(harness.name)) {
        SCOPED_TRACE(input.string());
        const std::string bytes = test::ReadFileBytes(input.string());
        EXPECT_EQ(harness.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         testing::ValuesIn(Harnesses().begin(), Harnesses().end()),
                         [](const testing::TestParamInfo<NamedHarness>& info) {
                             // The name also selects the input folder; GoogleTest needs it unique
                             // and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace linkscribe::fuzz
