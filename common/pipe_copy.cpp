#include "common/pipe_copy.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>

#include "common/io_error.h"
#include "common/native_path.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace linkscribe {

namespace {
constexpr size_t kBlock = 1 << 20;
}

#ifdef _WIN32

void CopyPipe(const std::string& path, ByteSink& sink) {
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(OpenFile(path, "rb"), std::fclose);
    if (!pipe) ThrowIoError("open file", path, errno);
    auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
    for (;;) {
        const size_t got = std::fread(buffer.get(), 1, kBlock, pipe.get());
        if (got > 0) sink.Write(std::string_view(buffer.get(), got));
        if (got < kBlock) {
            if (std::ferror(pipe.get())) ThrowIoError("read file", path, errno != 0 ? errno : EIO);
            return;
        }
    }
}

#else

void CopyPipe(const std::string& path, ByteSink& sink) {
    // Without O_NONBLOCK the open would wait until a writer opens the FIFO, maybe forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) ThrowIoError("open file", path, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    auto buffer = std::make_unique_for_overwrite<char[]>(kBlock);
    ssize_t got = ::read(fd, buffer.get(), kBlock);
    // The end at once: nothing writes into the pipe now, and nothing wrote before.
    if (got == 0) ThrowIoError("read file", path, kNoPipeWriter);
    // Some writer holds it open (it may not have written yet): from here on, wait for it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ThrowIoError("read file", path, errno);
    }
    for (;;) {
        if (got > 0) {
            sink.Write(std::string_view(buffer.get(), static_cast<size_t>(got)));
        } else if (got == 0) {
            return;  // the writer closed it
        } else if (errno != EAGAIN && errno != EINTR) {
            ThrowIoError("read file", path, errno);
        }
        got = ::read(fd, buffer.get(), kBlock);
    }
}

#endif

}  // namespace linkscribe
