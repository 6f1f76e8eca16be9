#pragma once

#include <cstdint>

enum class DrawKind : uint8_t { Replace, Additive, Alpha };

constexpr int16_t kFullStrength = 255;

/// How drawn pixels combine with those already there. `DrawMode{}` replaces them.
struct DrawMode {
    DrawKind kind = DrawKind::Replace;
    int16_t factor = kFullStrength; ///< A negative additive factor subtracts.

    friend constexpr bool operator==(DrawMode, DrawMode) = default;
};

/// Scales count in 1/256; wherever one is passed, 0 also means unscaled.
constexpr int kScaleIdentity = 256;

constexpr bool IsScaled(int scale) {
    return scale != 0 && scale != kScaleIdentity;
}

/// Trilinear blends an image with its mipmap, and is bilinear where there is none.
enum class ScaleMethod : int8_t { None = -1, Nearest = 1, Bilinear = 2, Trilinear = 3 };
