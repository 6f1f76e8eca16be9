#pragma once

#include <cstdint>

// Raw blocks for callers that need no failure path: a negative size or an exhausted heap ends the process.

/// An uninitialised block, or null for size 0.
void* HMalloc(int32_t size);
void* HMallocZeroed(int32_t size);
void* HRealloc(void* block, int32_t size);

/// Accepts null. Returns null, to be written back into the pointer.
void* HRelease(void* block);

/// From here to MemUninit, an exhausted heap ends the process in the same way for `new` as for HMalloc. It also keeps
/// the heap's limits for handing memory back where they start (`HoldHeapLimits`).
bool MemInit();
bool MemUninit();
