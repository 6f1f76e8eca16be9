#pragma once

// Counts every block taken from the heap, by `new` and by the C libraries alike. It stands in front of glibc's
// allocator, so include it in the one source file of a benchmark, and do not run that under a sanitizer.

#include <atomic>
#include <cstdlib>

inline std::atomic<long> allocations;

long AllocationsOf(auto&& work) {
    const long before = allocations;
    work();
    return allocations - before;
}

// NOLINTBEGIN(misc-definitions-in-headers, readability-inconsistent-declaration-parameter-name)
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);

void* malloc(std::size_t size) noexcept {
    ++allocations;
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    ++allocations;
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) noexcept {
    ++allocations;
    return __libc_realloc(block, size);
}
}
// NOLINTEND(misc-definitions-in-headers, readability-inconsistent-declaration-parameter-name)
