#pragma once

#include <cstdint>

constexpr uint8_t kOpaque = 255;

/// Written `Color{red, green, blue}` for an opaque colour; `Color{}` is opaque black.
struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = kOpaque;

    friend constexpr bool operator==(Color, Color) = default;
};

constexpr Color kBlack{0, 0, 0};
constexpr Color kWhite{255, 255, 255};
constexpr Color kTransparent{0, 0, 0, 0};

/// The opaque colour with these 5-bit components.
constexpr Color ColorFromRGB15(int red, int green, int blue) {
    const auto widen = [](int value) { return static_cast<uint8_t>(value << 3 | value >> 2); };
    return {widen(red), widen(green), widen(blue)};
}
