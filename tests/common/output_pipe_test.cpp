#include "common/output_pipe.h"

#include <gtest/gtest.h>

#include <cstdio>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

#include "support/temp_dir.h"

namespace linkscribe {
namespace {

#ifdef __linux__
// A pipe is widened as far as the system lets it, never narrowed, and says what it holds.
TEST(WidenPipe, WidensAPipeAndTellsItsRoom) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::FILE* writeEnd = ::fdopen(fds[1], "w");
    ASSERT_NE(writeEnd, nullptr);
    const int before = ::fcntl(fds[1], F_GETPIPE_SZ);
    const std::size_t room = WidenPipe(writeEnd);
    EXPECT_EQ(room, static_cast<std::size_t>(::fcntl(fds[1], F_GETPIPE_SZ)));
    EXPECT_GE(room, static_cast<std::size_t>(before));
    EXPECT_LE(room, std::max(kWidePipeBytes, static_cast<std::size_t>(before)));
    EXPECT_EQ(WidenPipe(writeEnd), room);  // already as wide as it gets
    std::fclose(writeEnd);
    ::close(fds[0]);
}
#endif

TEST(WidenPipe, LeavesAFileAlone) {
    test::TempDir dir;
    std::FILE* file = std::fopen(dir.File("out.txt").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(WidenPipe(file), 0u);
    std::fclose(file);
}

}  // namespace
}  // namespace linkscribe
