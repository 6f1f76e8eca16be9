/*
 * Walks a form of tagged chunks, then hands out the fixed-size frames of one of them. openForm
 * comes first, since it sets the byte order and the form size that walkChunks works from.
 * readFrames and seek need dataStart, frameSize and totalFrames to be filled in, and share
 * currentFrame as their place in the sound.
 */
#include "sound/decoders/chunk_file.h"

#include <algorithm>
#include <cerrno>

#include "sound/decoders/stream_reading.h"
#include "support/byte_reader.h"

namespace {

constexpr std::int64_t kChunkHeaderSize = 8;
constexpr std::int64_t kFormTypeSize = 4;

bool ReadWord(ChunkFile& file, std::uint32_t& word) {
    const auto bytes = ReadRecord<sizeof word>(file.stream.get());
    if (!bytes)
        return file.fail(kDecoderBadFile);
    ByteReader in{*bytes};
    word = file.order == std::endian::big ? in.u32be() : in.u32le();
    return true;
}

bool ReadHeader(ChunkFile& file, ChunkHeader& header) {
    return ReadWord(file, header.tag) && ReadWord(file, header.size);
}

/// Chunks start at even offsets.
std::int64_t Padded(std::uint32_t size) {
    return std::int64_t{size} + size % 2;
}

} // namespace

bool ChunkFile::openForm(vfo_Dir* dir, const char* name, std::endian byteOrder) {
    order = byteOrder;
    stream.reset(vfo_fopen(dir, name, "rb"));
    if (!stream)
        return fail(errno);
    return ReadHeader(*this, form) && ReadWord(*this, form.type);
}

bool ChunkFile::walkChunks(const std::function<bool(ChunkHeader)>& visit) {
    // The declared size leaves out the 8-byte header, so a form size of 36 ends at 44. A first
    // chunk of 16 bytes then moves the offset from 12 to 36.
    const std::int64_t end = kChunkHeaderSize + Padded(form.size);
    std::int64_t offset = kChunkHeaderSize + kFormTypeSize;
    while (offset < end) {
        ChunkHeader chunk;
        // Seeking afresh for each header lets a visit read as much of the data as it likes. A
        // visit that returns false fails the whole walk.
        if (vfo_fseek(stream.get(), offset, SEEK_SET) != 0 || !ReadHeader(*this, chunk) || !visit(chunk))
            return fail(kDecoderBadFile);
        offset += kChunkHeaderSize + Padded(chunk.size);
    }
    overran = offset > end;
    return true;
}

std::span<std::uint8_t> ChunkFile::readFrames(std::span<std::uint8_t> out) {
    // frameSize must not be 0, and currentFrame must not pass totalFrames, or the subtraction
    // would wrap.
    const std::size_t wanted = std::min(out.size() / frameSize, totalFrames - currentFrame);
    const std::size_t frames = wanted != 0 ? vfo_fread(out.data(), frameSize, wanted, stream.get()) : 0;
    currentFrame += frames;
    return out.first(frames * frameSize);
}

std::uint64_t ChunkFile::seek(std::uint64_t frame) {
    currentFrame = std::min(frame, totalFrames);
    if (vfo_fseek(stream.get(), dataStart + static_cast<std::int64_t>(currentFrame * frameSize), SEEK_SET) != 0)
        currentFrame = totalFrames; // The file is shorter than it says, and what follows here is not that frame.
    return currentFrame;
}
