#pragma once

// Replaces the program's operator new by one that counts. Include it in the one source file of a benchmark.

#include <atomic>
#include <cstdlib>

inline std::atomic<long> allocations;

// NOLINTBEGIN(misc-definitions-in-headers): replacements may not be inline
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    void* block = std::malloc(size);
    if (block == nullptr)
        std::abort();
    return block;
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    operator delete(block);
}
// NOLINTEND(misc-definitions-in-headers)
