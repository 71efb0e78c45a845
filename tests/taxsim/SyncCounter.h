#pragma once

// Counts the calls that force data to disk (fsync, fdatasync), from every library of the program:
// include this in exactly one source file of it. The calls are passed on to the C library.
#include <dlfcn.h>

#include <atomic>

namespace synccounter {

inline std::atomic<int> calls{0};

inline int passOn(const char* name, int fd)
{
    using Sync = int (*)(int);
    ++calls;
    const auto real = reinterpret_cast<Sync>(dlsym(RTLD_NEXT, name));
    return real ? real(fd) : 0;
}

} // namespace synccounter

extern "C" int fsync(int fd)
{
    return synccounter::passOn("fsync", fd);
}

extern "C" int fdatasync(int fd)
{
    return synccounter::passOn("fdatasync", fd);
}
