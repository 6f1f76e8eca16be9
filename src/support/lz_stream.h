#pragma once

// The compressed streams of saved games: LZ77 over a 4096-byte window, with adaptive Huffman codes.
//
// A stream is its uncompressed length (32 bits, little-endian) followed by the code bits, most significant first. The
// format is binding bit for bit, and the same data always gives the same bytes. It carries no checksum: a stream that
// is cut short is noticed, one with altered bits is not.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "support/owned.h"

/// Where the compressed bytes come from or go to. A reader needs only the first callback, a writer the other two.
/// vfs/stream_cursor.h makes one for a file.
struct LzCursor {
    std::function<int()> readByte;              ///< 0 to 255, or -1 at the end.
    std::function<bool(uint8_t)> writeByte;     ///< False when the byte could not be written.
    std::function<bool(int64_t offset)> seekBy; ///< Moves relative to the present position.
};

/// The bytes must outlive the stream.
LzCursor LzCursor_fromMemory(std::span<const uint8_t> bytes);
/// Appends to `bytes`, which grows as needed and must outlive the stream.
LzCursor LzCursor_intoMemory(std::vector<uint8_t>& bytes);

enum class LzMode { Read, Write };

struct LzStream;

/// Null when a reader finds no valid header. Streams are independent of one another.
LzStream* LzStream_open(LzCursor cursor, LzMode mode);
/// Returns the whole items delivered: fewer than `count` at the stored length, or where the source ends too early.
size_t LzStream_read(void* buffer, size_t size, size_t count, LzStream* stream);
/// Returns `count`, or 0 once the sink has failed.
size_t LzStream_write(const void* buffer, size_t size, size_t count, LzStream* stream);
/// Frees the stream. A reader returns the bytes it delivered. A writer finishes the stream, leaves the cursor right
/// after the header and returns the compressed size with the header; 0 when it got no data or the sink failed.
size_t LzStream_close(LzStream* stream);

using OwnedLzStream = Owned<LzStream, LzStream_close>;
