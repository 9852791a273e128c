#include "common/output_pipe.h"

#ifdef __linux__
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#endif

namespace linkscribe {

#ifdef __linux__

namespace {
// The most a user's pipe may hold, as the system says; 0 when it does not say.
std::size_t LargestPipe() {
    std::ifstream limit("/proc/sys/fs/pipe-max-size");
    long long bytes = 0;
    limit >> bytes;
    return limit && bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
}
}  // namespace

std::size_t WidenPipe(std::FILE* stream) {
    const int fd = ::fileno(stream);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) return 0;
    const int now = ::fcntl(fd, F_GETPIPE_SZ);
    if (now < 0) return 0;
    std::size_t wanted = kWidePipeBytes;
    if (const std::size_t largest = LargestPipe(); largest > 0 && largest < wanted)
        wanted = largest;
    if (static_cast<std::size_t>(now) >= wanted) return static_cast<std::size_t>(now);
    // Refused (the user's pipes hold as much as they may): the pipe stays as it is.
    const int widened = ::fcntl(fd, F_SETPIPE_SZ, static_cast<int>(wanted));
    return static_cast<std::size_t>(widened > now ? widened : now);
}

#else

std::size_t WidenPipe(std::FILE*) {
    return 0;
}

#endif

}  // namespace linkscribe
