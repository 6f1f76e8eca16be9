#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vfs/file.h"

/// Reads a range of a file through a window. Several readers, on several threads, may share the file.
/// Positions are relative to the range, and no read leaves it.
struct vfo_BlockReader {
    OwnedFile file;
    int64_t start = 0;
    int64_t size = 0;
    size_t readAhead = 0;
    std::vector<uint8_t> window{};
    int64_t windowStart = 0;
};

enum class vfo_BlockUsage {
    Exact,   ///< Read just what is asked for.
    Forward, ///< Read ahead, up to the preferred size.
};

/// Both take their own reference of `file`, which goes with the reader.
std::optional<vfo_BlockReader> vfo_BlockReader_forFile(vfo_File* file);
vfo_BlockReader vfo_BlockReader_forRange(vfo_File* file, int64_t start, int64_t size);
void vfo_BlockReader_setUsage(vfo_BlockReader& reader, vfo_BlockUsage usage, size_t preferredSize);

/// Up to `length` bytes, valid until the next call; nothing on a read error.
std::optional<std::span<const uint8_t>> vfo_BlockReader_get(vfo_BlockReader& reader, int64_t position, size_t length);
/// Returns the bytes copied, or -1.
int64_t vfo_BlockReader_copy(vfo_BlockReader& reader, int64_t position, void* destination, size_t length);
