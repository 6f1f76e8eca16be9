#pragma once

// How alike and how bright colours look, for the scalers that follow edges.

#include <SDL_video.h>

#include <array>
#include <cstdlib>

#include "graphics/sdl/pixel_bytes.h"

/// One value for each of red, green and blue, or for each of Y, U and V.
template <typename T>
using Triple = std::array<T, 3>;

/// The weights of red, green and blue in Y, U and V, in units of 1/32768.
inline constexpr Triple<Triple<int>> kYuvWeights{{{9794, 19224, 3749}, {-2764, -5428, 8192}, {8192, -6853, -1339}}};
inline constexpr int kChannelMax = 255;
inline constexpr int kYuvIndexBits = 5;

/// By channel and value; a pixel's three entries add up to twice its luma.
extern Triple<std::array<int, kChannelMax + 1>> Scale_LumaTable;

/// By component, channel and difference + 255; the entries add up to twice the luma difference, or to that of U or V.
extern Triple<Triple<std::array<std::int16_t, 2 * kChannelMax + 1>>> Scale_DiffTable;

/// By the top five bits of red, green and blue: from the high byte down 0, Y, half U + 64, half V + 64.
extern std::array<std::uint32_t, 1 << (3 * kYuvIndexBits)> Scale_YuvTable;

constexpr int ByteAt(std::uint32_t word, int shift) {
    return static_cast<std::uint8_t>(word >> shift);
}

inline Triple<int> ChannelsOf(Pixel32 p, const SDL_PixelFormat& format) {
    return {ByteAt(p, format.Rshift), ByteAt(p, format.Gshift), ByteAt(p, format.Bshift)};
}

constexpr int WeightedSum(const Triple<int>& weights, const Triple<int>& values) {
    return weights[0] * values[0] + weights[1] * values[1] + weights[2] * values[2];
}

inline Triple<int> ChannelDifferences(Pixel32 a, Pixel32 b, const SDL_PixelFormat& format) {
    const auto first = ChannelsOf(a, format);
    const auto second = ChannelsOf(b, format);
    return {first[0] - second[0], first[1] - second[1], first[2] - second[2]};
}

/// The pixel's entry in Scale_YuvTable.
inline std::uint32_t YuvOf(Pixel32 p, const SDL_PixelFormat& format) {
    constexpr int kDropped = 8 - kYuvIndexBits;
    const auto [r, g, b] = ChannelsOf(p, format);
    return Scale_YuvTable[(r >> kDropped) << (2 * kYuvIndexBits) | (g >> kDropped) << kYuvIndexBits | b >> kDropped];
}

constexpr Triple<int> YuvComponents(std::uint32_t yuv) {
    return {ByteAt(yuv, 16), ByteAt(yuv, 8), ByteAt(yuv, 0)};
}

/// Whether twice the luma difference plus the differences of U and V stay within the threshold.
inline bool Scale_YuvSimilar(Pixel32 a, Pixel32 b, const SDL_PixelFormat& format, int threshold) {
    const auto [dr, dg, db] = ChannelDifferences(a, b, format);
    int sum = 0;
    for (const auto& [red, green, blue] : Scale_DiffTable)
        sum += std::abs(red[dr + kChannelMax] + green[dg + kChannelMax] + blue[db + kChannelMax]);
    return sum <= threshold;
}

/// The square of the distance in RGB space.
inline int Scale_RgbDistance(Pixel32 a, Pixel32 b, const SDL_PixelFormat& format) {
    const auto differences = ChannelDifferences(a, b, format);
    return WeightedSum(differences, differences);
}

/// A source pixel with whatever its scaler worked out about it beforehand.
struct Sample {
    Pixel32 pixel;
    std::uint32_t yuv;

    bool operator==(const Sample& other) const { return pixel == other.pixel; }
};

/// The portable platform's judgement of colours, on all eight bits of each channel.
struct PortableMetrics {
    SDL_PixelFormat format;

    static std::uint32_t yuv(Pixel32 /*pixel*/) { return 0; }

    bool close(Sample a, Sample b, int threshold) const {
        return a == b || Scale_YuvSimilar(a.pixel, b.pixel, format, threshold);
    }

    int luma(Sample s) const {
        const auto [r, g, b] = ChannelsOf(s.pixel, format);
        return Scale_LumaTable[0][r] + Scale_LumaTable[1][g] + Scale_LumaTable[2][b];
    }
};

/// The accelerated platforms' judgement: likeness on five bits of each channel, brightness without rounding.
struct AcceleratedMetrics {
    SDL_PixelFormat format;

    std::uint32_t yuv(Pixel32 pixel) const { return YuvOf(pixel, format); }

    static bool close(Sample a, Sample b, int threshold) {
        const auto [ay, au, av] = YuvComponents(a.yuv);
        const auto [by, bu, bv] = YuvComponents(b.yuv);
        return 2 * (std::abs(ay - by) + std::abs(au - bu) + std::abs(av - bv)) <= threshold;
    }

    int luma(Sample s) const { return WeightedSum(kYuvWeights[0], ChannelsOf(s.pixel, format)); }
};
