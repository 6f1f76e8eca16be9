#pragma once

// What WAVE and AIFF files have in common: a form of tagged chunks, one of which holds frames of a fixed size.

#include <bit>
#include <functional>

#include "sound/decoders/decoder_kind.h"
#include "vfs/stream.h"

/// A four-letter tag, as the number that its bytes make in the file's order.
template <std::endian kOrder>
constexpr std::uint32_t ChunkTag(std::string_view letters) {
    constexpr int kLetterBits = 8;
    std::uint32_t tag = 0;
    for (std::size_t i = 0; i < letters.size(); ++i)
        tag = tag << kLetterBits |
              static_cast<std::uint8_t>(letters[kOrder == std::endian::big ? i : letters.size() - 1 - i]);
    return tag;
}

struct ChunkHeader {
    std::uint32_t tag = 0;
    std::uint32_t size = 0;
};

struct FormHeader : ChunkHeader {
    std::uint32_t type = 0;
};

struct ChunkFile : DecoderKind {
    /// Opens the file and reads the header of its form.
    bool openForm(vfo_Dir* dir, const char* name, std::endian byteOrder);

    /// Visits each chunk of the form, with the stream at its data, until a visit returns false or the file ends early.
    bool walkChunks(const std::function<bool(ChunkHeader)>& visit);

    /// Reads as many whole frames as fit and are left, and returns the part of `out` that they fill.
    std::span<std::uint8_t> readFrames(std::span<std::uint8_t> out);
    std::uint64_t seek(std::uint64_t frame);

    OwnedStream stream;
    std::endian order = std::endian::little;
    FormHeader form;
    bool overran = false; ///< the chunks reach beyond the size that the form declares

    std::int64_t dataStart = 0; ///< 0 until the sound has been found
    std::uint32_t frameSize = 0;
    std::uint64_t totalFrames = 0;
    std::uint64_t currentFrame = 0;
};
