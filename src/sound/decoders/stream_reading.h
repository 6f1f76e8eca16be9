#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "vfs/stream.h"

/// False unless all of `out` could be filled.
inline bool ReadExactly(vfo_Stream* stream, std::span<std::uint8_t> out) {
    return out.empty() || vfo_fread(out.data(), out.size(), 1, stream) == 1;
}

/// The next bytes of the stream, for a ByteReader; nothing when it has fewer.
template <std::size_t kSize>
std::optional<std::array<std::uint8_t, kSize>> ReadRecord(vfo_Stream* stream) {
    std::array<std::uint8_t, kSize> record{};
    return ReadExactly(stream, record) ? std::optional{record} : std::nullopt;
}
