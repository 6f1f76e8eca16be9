// Lines, rects, blits and rotation on canvases.

#include "graphics/canvas.h"
#include "graphics/sdl/plotters.h"
#include "graphics/sdl/rotation.h"
#include "graphics/sdl/surface.h"
#include "support/log.h"

#include <algorithm>

namespace {

// Returns null, after a warning, for a mode that has no plotter. Callers test the result in their
// if statement and then draw nothing.
PlotFn PlotterFor(const char* function, const PGX_Canvas& canvas, DrawMode mode) {
    const PlotFn plot = PGX_GetPlotFn(canvas, mode.kind);
    if (plot == nullptr)
        LogPrint(LogLevel::Warning, "ERROR: %s unsupported draw mode (%d)", function, static_cast<int>(mode.kind));
    return plot;
}

// SDL clips the blit and writes the clipped area back into the target rect, so it works on local
// copies. It refuses surfaces that are locked, so no CanvasLock may be held here.
void SdlBlit(PGX_Canvas* source, const Rect& rect, PGX_Canvas* target, Point at) {
    SDL_Rect from = ToSdlRect(rect);
    SDL_Rect to = ToSdlRect({at, rect.extent});
    SDL_UpperBlit(source, &from, target, &to);
}

} // namespace

void PGX_DrawCanvas_SetClipRect(PGX_Canvas* canvas, const Rect* rect) {
    if (canvas == nullptr) {
        LogPrint(LogLevel::Warning, "ERROR: PGX_DrawCanvas_SetClipRect passed null canvas ptr");
        return;
    }
    // A null rect lifts the clipping by setting it to the whole canvas.
    const SDL_Rect clip = ToSdlRect(rect != nullptr ? *rect : WholeOf(*canvas));
    SDL_SetClipRect(canvas, &clip);
}

void PGX_DrawCanvas_Line(int x1, int y1, int x2, int y2, Color color, DrawMode mode, PGX_Canvas* canvas) {
    // Comes first because both the plotter and the pixel value are derived from the mode and the
    // colour.
    PGX_AdjustDrawMode(mode, *canvas, color);
    if (const PlotFn plot = PlotterFor(__func__, *canvas, mode)) {
        const CanvasLock lock{canvas};
        PGX_PlotLine(x1, y1, x2, y2, PixelOfColor(*canvas, color), plot, mode.factor, *canvas);
    }
}

void PGX_DrawCanvas_Rect(const Rect& rect, Color color, DrawMode mode, PGX_Canvas* canvas) {
    PGX_AdjustDrawMode(mode, *canvas, color);
    uint32_t pixel = PixelOfColor(*canvas, color);
    if (mode.kind == DrawKind::Replace) {
        // A fill with the key colour stays transparent.
        const uint32_t colorBits = ~canvas->format->Amask;
        // The alpha bits are left out of the comparison and then cleared, since SDL needs the key
        // exactly. With key 0x0000ff00 and alpha mask 0xff000000, an opaque fill of 0xff00ff00 is
        // written as 0x0000ff00.
        if (IsKeyed(*canvas) && (pixel & colorBits) == (canvas->format->colorkey & colorBits))
            pixel &= colorBits;
        // SDL_FillRect clips the rect it is given in place, hence the local copy. It does its own
        // locking, unlike the plotters below.
        SDL_Rect area = ToSdlRect(rect);
        SDL_FillRect(canvas, &area, pixel);
    } else if (const PlotFn plot = PlotterFor(__func__, *canvas, mode)) {
        const CanvasLock lock{canvas};
        PGX_PlotFillRect(rect, pixel, plot, mode.factor, *canvas);
    }
}

// Takes one of three routes. Replace leaves key and alpha to SDL, an alpha mode on a source
// without an alpha channel uses SDL's alpha for the whole surface, and everything else goes pixel
// by pixel through a plotter with both canvases locked.
void PGX_DrawCanvas_Blit(PGX_Canvas* source, const Rect* rect, PGX_Canvas* target, Point at, DrawMode mode) {
    const Rect area = rect != nullptr ? *rect : WholeOf(*source);
    if (mode.kind == DrawKind::Replace) {
        SdlBlit(source, area, target, at);
    } else if (mode.kind == DrawKind::Alpha && !HasAlpha(*source)) {
        // Changes the source for the length of the blit, so nobody else may be drawing from it.
        // Without the reset below, later plain blits of this canvas would be blended too.
        SDL_SetAlpha(source, SDL_SRCALPHA, static_cast<uint8_t>(mode.factor));
        SdlBlit(source, area, target, at);
        SDL_SetAlpha(source, 0, kOpaque);
    } else if (const PlotFn plot = PlotterFor(__func__, *target, mode)) {
        const CanvasLock sourceLock{source};
        const CanvasLock targetLock{target};
        PGX_PlotBlit(*source, area, plot, mode.factor, *target, at);
    }
}

void PGX_DrawCanvas_CopyRect(PGX_Canvas* source, const Rect& rect, PGX_Canvas* target, Point at) {
    if (source == nullptr || target == nullptr) {
        LogPrint(LogLevel::Warning, "ERROR: PGX_DrawCanvas_CopyRect passed null canvas ptr");
        return;
    }
    // When both have alpha, SDL would blend and leave the target's alpha as it was, which on a new canvas is invisible.
    const bool blends = HasAlpha(*source) && HasAlpha(*target) && (source->flags & SDL_SRCALPHA) != 0;
    if (blends)
        SDL_SetAlpha(source, 0, kOpaque);
    SdlBlit(source, rect, target, at);
    if (blends)
        SDL_SetAlpha(source, SDL_SRCALPHA, kOpaque);
}

// Copies the source's shape in a single colour: transparent pixels become the target's key, the
// others the fill with the source's alpha. Both canvases need 4 bytes per pixel, and the source
// needs an alpha channel or a key, as it would have no shape otherwise.
bool PGX_DrawCanvas_Fill(PGX_Canvas* source, uint32_t pixel, PGX_Canvas* target) {
    const SDL_PixelFormat& from = *source->format;
    const SDL_PixelFormat& to = *target->format;
    if (from.BytesPerPixel != kTrueColorBytes || to.BytesPerPixel != kTrueColorBytes) {
        LogPrint(LogLevel::Warning,
                 "PGX_DrawCanvas_Fill: Unsupported surface formats: %d bytes/pixel source, %d bytes/pixel destination",
                 from.BytesPerPixel, to.BytesPerPixel);
        return false;
    }
    if (!HasAlpha(*source) && !IsKeyed(*source)) {
        LogPrint(LogLevel::Warning, "PGX_DrawCanvas_Fill: Unsupported sourcesurface format\n");
        return false;
    }

    // The key must differ from the fill, even from a black one.
    constexpr Color kKeyOfBlackFill{127, 127, 127, 0};
    const uint32_t fill = pixel & ~to.Amask;
    // Both possible keys have alpha 0, so a cleared pixel is invisible whether the target is later
    // drawn by key or by alpha.
    const uint32_t key = fill == 0 ? PixelOfColor(*target, kKeyOfBlackFill) : 0;
    const uint32_t fillAlpha = ColorOfPixel(*target, pixel).a;
    const auto filled = [&](uint32_t shape) {
        const uint32_t alpha = HasAlpha(*source) ? (shape & from.Amask) >> from.Ashift : kOpaque;
        // A fully opaque fill passes the shape's alpha through unchanged, because the
        // multiplication would lose a step: 255 * 255 >> 8 is 254. With a fill alpha of 128, a
        // shape alpha of 200 becomes 100. A target without an alpha channel has a mask of 0, which
        // drops the alpha.
        return fill | ((fillAlpha == kOpaque ? alpha : fillAlpha * alpha >> 8) << to.Ashift & to.Amask);
    };

    SDL_SetColorKey(target, SDL_SRCCOLORKEY, key);
    const CanvasLock sourceLock{source};
    const CanvasLock targetLock{target};
    // Only the area common to both canvases is written. What lies beyond it in a larger target
    // keeps its old pixels.
    for (int y = 0; y < std::min(source->h, target->h); ++y)
        std::transform(RowOf<uint32_t>(*source, y), RowOf<uint32_t>(*source, y) + std::min(source->w, target->w),
                       RowOf<uint32_t>(*target, y),
                       [&](uint32_t shape) { return IsTransparent(*source, shape) ? key : filled(shape); });
    return true;
}

Extent PGX_DrawCanvas_RotatedExtent(const PGX_Canvas* canvas, int degrees) {
    int width = 0;
    int height = 0;
    RotatedSize(canvas->w, canvas->h, degrees, 1, width, height);
    return {width, height};
}

void PGX_DrawCanvas_Rotate(PGX_Canvas* source, PGX_Canvas* target, int degrees, Extent size) {
    // size is used for this check alone; it should be the extent that PGX_DrawCanvas_RotatedExtent
    // gives for the same angle.
    if (size.width > target->w || size.height > target->h) {
        LogPrint(LogLevel::Warning,
                 "PGX_DrawCanvas_Rotate: Tried to rotate image to size %d %d when dst_canvas has only dimensions of "
                 "%d %d! Failing.",
                 size.width, size.height, target->w, target->h);
        return;
    }
    // The rotated picture leaves the corners of its bounding box uncovered, so the target is first
    // filled with the key. The key has to be copied before that, because the fill uses its value
    // in the target's format.
    if (IsKeyed(*source)) {
        PGX_DrawCanvas_CopyTransparency(source, target);
        SDL_FillRect(target, nullptr, target->format->colorkey);
    }
    if (RotateSurface(source, target, degrees, false) != 0)
        LogPrint(LogLevel::Warning, "PGX_DrawCanvas_Rotate: WARNING: actual rotation func returned failure\n");
}
