// A process whose engine is a static object ends cleanly. The engine's folder watch reaches a
// process-wide registry from its destructor; a registry destroyed at exit before the engine
// was a heap-use-after-free, shown by AddressSanitizer in the sanitizer build.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(StaticEngine, ExitsCleanlyAfterTheWatchRegistry) {
    const std::string command = std::string("'") + LINKSCRIBE_STATIC_ENGINE_EXIT + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}
