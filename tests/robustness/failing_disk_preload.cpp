// Preloaded into linkscribe-convert by a test: the first fdatasync fails as a failing disk
// would (EIO), so the rewrite of FILE in place fails after its first bytes were written.
#include <dlfcn.h>

#include <cerrno>

namespace {
int calls = 0;
}

extern "C" int fdatasync(int fd) {
    if (calls++ == 0) {
        errno = EIO;
        return -1;
    }
    using Real = int (*)(int);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fdatasync"));
    return real(fd);
}
