#pragma once

// The three screen canvases and their pixel format, as the display drivers set them up.

#include <SDL_video.h>

#include <cstdint>

/// Where the channels lie in a 32-bit pixel; the byte left over is for alpha.
struct PixelLayout {
    int redShift;
    int greenShift;
    int blueShift;

    static constexpr std::uint32_t MaskAt(int shift) { return std::uint32_t{UINT8_MAX} << shift; }
    constexpr std::uint32_t redMask() const { return MaskAt(redShift); }
    constexpr std::uint32_t greenMask() const { return MaskAt(greenShift); }
    constexpr std::uint32_t blueMask() const { return MaskAt(blueShift); }
    constexpr std::uint32_t alphaMask() const { return ~(redMask() | greenMask() | blueMask()); }

    bool operator==(const PixelLayout&) const = default;
};

/// Red, green, blue and alpha in the order of memory.
inline constexpr PixelLayout kRgbaLayout{0, 8, 16};
inline constexpr int kScreenDepth = 32;

/// Gives the screens and all new canvases this layout. The screens keep their pictures and clip rects. A failure
/// is logged.
bool Screens_SetLayout(const PixelLayout& layout);

/// The layout that was last set.
const PixelLayout& Screens_Layout();

/// Replaces a driver's buffer by a black one in the screens' format, `zoom` times their size. A failure is logged.
bool Screens_ReplaceBuffer(SDL_Surface*& buffer, int zoom);
void Screens_FreeBuffer(SDL_Surface*& buffer);
