#pragma once

#include <algorithm>
#include <cstdint>

// Sample values as they lie in bytes: 8-bit ones unsigned, 16-bit ones signed and little-endian.

inline constexpr int kBitsPerByte = 8;
inline constexpr int kPcm8Silence = 128;

/// The factor between the ranges of 8-bit and 16-bit samples.
inline constexpr int kPcm8To16 = 256;

constexpr int PcmFrom8(std::uint8_t byte) {
    return byte - kPcm8Silence;
}

constexpr std::uint8_t PcmTo8(int value) {
    return static_cast<std::uint8_t>(value + kPcm8Silence);
}

constexpr int PcmFrom16(std::uint8_t low, std::uint8_t high) {
    return static_cast<std::int16_t>(low | (high << kBitsPerByte));
}

/// Returns the end of what was written.
constexpr std::uint8_t* StorePcm16(std::uint8_t* out, int value) {
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> kBitsPerByte);
    return out + 2;
}

constexpr int ClampPcm16(int value) {
    return std::clamp(value, INT16_MIN, INT16_MAX);
}
