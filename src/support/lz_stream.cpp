/*
 * Wraps the encoder and decoder in streams that are read and written by items. Opening for writing
 * sends a header with length 0; the data then passes through the encoder to Emit(), and closing
 * seeks back over everything sent to write the header again with the true length. A reader takes
 * the length from the header and never asks the decoder for more. Once `failed` is set it stays
 * set, and reads and writes return 0.
 */
#include "support/lz_stream.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "support/byte_reader.h"
#include "support/byte_writer.h"
#include "support/log.h"
#include "support/lz/decoder.h"
#include "support/lz/encoder.h"

struct LzStream {
    LzCursor cursor;
    std::optional<LzDecoder> decoder;
    std::optional<LzEncoder> encoder;
    size_t length = 0; ///< Uncompressed: as the header states it, or as written so far.
    size_t moved = 0;  ///< The bytes that a reader has delivered, or that a writer has sent to its sink.
    bool failed = false;
};

namespace {

constexpr uint32_t kRefusedLength = 0xFFFFFFFF;

std::optional<uint32_t> ReadHeader(const LzCursor& cursor) {
    std::array<uint8_t, kLzHeaderSize> header{};
    for (uint8_t& byte : header) {
        const int got = cursor.readByte();
        if (got == -1)
            return std::nullopt;
        byte = static_cast<uint8_t>(got);
    }
    const uint32_t length = ByteReader{header}.u32le();
    return length == kRefusedLength ? std::nullopt : std::optional{length};
}

void Emit(LzStream& stream, uint8_t byte) {
    stream.failed = stream.failed || !stream.cursor.writeByte(byte);
    ++stream.moved;
}

void WriteHeader(LzStream& stream) {
    std::vector<uint8_t> header;
    ByteWriter{header}.u32le(static_cast<uint32_t>(stream.length));
    for (const uint8_t byte : header)
        Emit(stream, byte);
}

size_t FinishWriting(LzStream& stream) {
    // The encoder cannot finish without a byte. The header sent on opening already states length
    // 0.
    if (stream.length == 0)
        return 0;
    stream.encoder->finish();
    // Taken before the header is sent again, since Emit() would count its 4 bytes a second time.
    const size_t total = stream.moved;
    if (stream.failed || !stream.cursor.seekBy(-static_cast<int64_t>(total)))
        return 0;
    WriteHeader(stream);
    return stream.failed ? 0 : total;
}

} // namespace

LzCursor LzCursor_fromMemory(std::span<const uint8_t> bytes) {
    return {.readByte = [in = ByteReader{bytes}]() mutable { return in.remaining() > 0 ? in.u8() : -1; }};
}

LzCursor LzCursor_intoMemory(std::vector<uint8_t>& bytes) {
    // Shared, because the two callbacks are separate objects that must move one position.
    const auto position = std::make_shared<size_t>(bytes.size());
    const auto writeByte = [&bytes, position](uint8_t byte) {
        // After seeking back, the header overwrites bytes that exist, so the size must not change
        // then.
        bytes.resize(std::max(bytes.size(), *position + 1));
        bytes[(*position)++] = byte;
        return true;
    };
    const auto seekBy = [position](int64_t offset) {
        *position += static_cast<size_t>(offset);
        return true;
    };
    return {.writeByte = writeByte, .seekBy = seekBy};
}

LzStream* LzStream_open(LzCursor cursor, LzMode mode) {
    auto stream = std::make_unique<LzStream>();
    stream->cursor = std::move(cursor);
    if (mode == LzMode::Write) {
        // The sink refers to the stream, which must therefore stay at its place on the heap;
        // release() does not move it.
        stream->encoder.emplace([&self = *stream](uint8_t byte) { Emit(self, byte); });
        WriteHeader(*stream);
    } else if (const auto length = ReadHeader(stream->cursor)) {
        stream->length = *length;
        // The decoder's copy is made after the header has been read, so a callback that carries
        // its own place goes on behind it.
        stream->decoder.emplace(stream->cursor.readByte);
    } else {
        LogPrint(LogLevel::Warning, "LzStream_open(): the compressed data has no valid header");
        return nullptr;
    }
    return stream.release();
}

size_t LzStream_read(void* buffer, size_t size, size_t count, LzStream* stream) {
    if (!stream || !stream->decoder || stream->failed || size == 0)
        return 0;
    // Only whole items are read: with 6 bytes left and a size of 4, that is one item, and 2 bytes
    // stay undelivered.
    count = std::min(count, (stream->length - stream->moved) / size);
    const std::span bytes{static_cast<uint8_t*>(buffer), size * count};
    for (size_t i = 0; i < bytes.size(); ++i, ++stream->moved) {
        const auto byte = stream->decoder->get();
        if (!byte) {
            LogPrint(LogLevel::Warning, "LzStream_read(): the compressed data ends after %zu of %zu bytes",
                     stream->moved, stream->length);
            stream->failed = true;
            return i / size;
        }
        bytes[i] = *byte;
    }
    return count;
}

size_t LzStream_write(const void* buffer, size_t size, size_t count, LzStream* stream) {
    const std::span bytes{static_cast<const uint8_t*>(buffer), size * count};
    if (!stream || !stream->encoder || bytes.empty())
        return 0;
    for (const uint8_t byte : bytes)
        stream->encoder->put(byte);
    stream->length += bytes.size();
    // The header has 32 bits for the length, and ReadHeader() refuses the largest value.
    stream->failed |= stream->length >= kRefusedLength;
    return stream->failed ? 0 : count;
}

size_t LzStream_close(LzStream* stream) {
    if (!stream)
        return 0;
    const std::unique_ptr<LzStream> owner{stream};
    return stream->encoder ? FinishWriting(*stream) : stream->moved;
}
