#include "platform/free_heap.h"

#include <cstdlib> // Tells which C library this is.

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

/// The library's own starting value of both limits.
constexpr int kHeapLimitBytes = 128 * 1024;

} // namespace

void HoldHeapLimits() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kHeapLimitBytes);
    mallopt(M_TRIM_THRESHOLD, kHeapLimitBytes);
#endif
}

void ReleaseFreeHeapPages() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
