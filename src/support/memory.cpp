/*
 * Wraps malloc, realloc and free so that size 0 consistently means a null pointer and failures go
 * to LogFatal(). Between MemInit() and MemUninit(), a failing `new` takes the same way out.
 */
#include "support/memory.h"

#include "platform/free_heap.h"
#include "support/log.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

[[noreturn]] void OutOfMemory() {
    LogFatal("HMalloc() FATAL: out of memory.");
}

} // namespace

void* HMalloc(int32_t size) {
    if (size < 0)
        LogFatal("HMalloc() FATAL: request for negative amount of memory %d!", size);
    if (size == 0)
        return nullptr;

    void* block = std::malloc(size);
    if (!block)
        OutOfMemory();
    return block;
}

void* HMallocZeroed(int32_t size) {
    void* block = HMalloc(size);
    return block ? std::memset(block, 0, size) : nullptr;
}

void* HRealloc(void* block, int32_t size) {
    if (size < 0)
        LogFatal("HRealloc() FATAL: request for negative amount of memory %d!", size);
    // What realloc does for size 0 differs between C libraries, so this case is settled here by
    // freeing the block.
    if (size == 0)
        return HRelease(block);

    void* resized = std::realloc(block, size);
    if (!resized)
        LogFatal("HRealloc() FATAL: out of memory.");
    return resized;
}

void* HRelease(void* block) {
    std::free(block);
    return nullptr;
}

bool MemInit() {
    // `new` tries again whenever its handler returns, so a handler that frees nothing must not
    // return.
    std::set_new_handler(OutOfMemory);
    HoldHeapLimits();
    return true;
}

bool MemUninit() {
    std::set_new_handler(nullptr);
    return true;
}
