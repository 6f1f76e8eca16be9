#pragma once

// Small helpers over SDL's surfaces, shared by the files of the canvas layer.

#include "graphics/canvas.h"

#include <SDL.h>

/// The size of a pixel on the screens and on every canvas that can be blended into.
constexpr int kTrueColorBytes = 4;

/// Makes a canvas's pixels addressable for a scope. Nests.
class [[nodiscard]] CanvasLock {
public:
    explicit CanvasLock(PGX_Canvas* toLock) : canvas(SDL_MUSTLOCK(toLock) ? toLock : nullptr) {
        if (canvas != nullptr)
            SDL_LockSurface(canvas);
    }
    ~CanvasLock() {
        if (canvas != nullptr)
            SDL_UnlockSurface(canvas);
    }
    CanvasLock(const CanvasLock&) = delete;
    CanvasLock& operator=(const CanvasLock&) = delete;

private:
    PGX_Canvas* canvas;
};

template <class Pixel>
Pixel* RowOf(const PGX_Canvas& canvas, int y) {
    return reinterpret_cast<Pixel*>(static_cast<uint8_t*>(canvas.pixels) + static_cast<ptrdiff_t>(y) * canvas.pitch);
}

inline bool HasAlpha(const PGX_Canvas& canvas) {
    return canvas.format->Amask != 0;
}

inline bool IsKeyed(const PGX_Canvas& canvas) {
    return (canvas.flags & SDL_SRCCOLORKEY) != 0;
}

/// An alpha channel decides where there is one, and else the colour key.
inline bool IsTransparent(const PGX_Canvas& canvas, uint32_t pixel) {
    return HasAlpha(canvas) ? (pixel & canvas.format->Amask) == 0 : IsKeyed(canvas) && pixel == canvas.format->colorkey;
}

inline Color ColorOfPixel(const PGX_Canvas& canvas, uint32_t pixel) {
    Color color;
    SDL_GetRGBA(pixel, canvas.format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

inline uint32_t PixelOfColor(const PGX_Canvas& canvas, Color color) {
    return SDL_MapRGBA(canvas.format, color.r, color.g, color.b, color.a);
}

inline Rect WholeOf(const PGX_Canvas& canvas) {
    return {{0, 0}, {canvas.w, canvas.h}};
}

/// SDL's sizes are unsigned, so a negative one becomes 0.
inline SDL_Rect ToSdlRect(const Rect& rect) {
    const auto size = [](int16_t value) { return static_cast<Uint16>(value < 0 ? 0 : value); };
    return {rect.corner.x, rect.corner.y, size(rect.extent.width), size(rect.extent.height)};
}

/// A canvas of the source's format without its transparency or palette; ends the process on failure.
PGX_Canvas* NewCanvasInFormatOf(const PGX_Canvas& source, int width, int height);

/// Gives a paletted target the palette of a paletted source; does nothing for any other pair.
void CopyPalette(const PGX_Canvas& source, PGX_Canvas& target);
