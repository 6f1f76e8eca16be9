// The display driver on plain SDL surfaces: the screen as it is, or doubled by a software scaler.

#include <SDL_error.h>

#include <algorithm>
#include <array>
#include <span>

#include "graphics/color_map.h"
#include "graphics/dirty_box.h"
#include "graphics/sdl/driver.h"
#include "graphics/sdl/pixel_bytes.h"
#include "graphics/sdl/scalers/scalers.h"
#include "graphics/sdl/screens.h"
#include "graphics/sdl/surface.h"
#include "support/log.h"

namespace {

// The window's surface belongs to SDL, so PGX_Pure_Release does not free it.
SDL_Surface* VideoSurface;
SDL_Surface* CompositeSurface; ///< Where the layers are blended before they are scaled.
SDL_Surface* ColorSurface;     ///< One colour, for fades.
SDL_Surface* ScaledSurface;    ///< What the scaler writes when the window has another format than the screens.
// What ColorSurface was last filled with, so that repeating a colour costs no new fill.
Pixel32 ColorSurfacePixel;
Scaler ScalerFunc;

// The frame being composed.
SDL_Surface* ComposeTarget;
// In logical screen pixels until PGX_Pure_PostprocessScaled replaces it with the doubled part of
// the window.
SDL_Rect UpdateRect;
/// The parts of UpdateRect that were drawn, when they alone are to be scaled; empty to scale all of it.
std::span<const Rect> FrameAreas;

PixelLayout InternalLayoutFor(const SDL_PixelFormat& display) {
    constexpr int kByte = 8;
    constexpr int kHighColorField = 5;
    if (display.BytesPerPixel == 2) {
        // Dividing by 5 gives the field's position and multiplying by 8 its byte: in a 5-6-5
        // format the shifts 11, 5 and 0 become 16, 8 and 0, and in 5-5-5 a shift of 10 becomes 16
        // as well.
        const auto widen = [](int shift) { return shift / kHighColorField * kByte; };
        return {widen(display.Rshift), widen(display.Gshift), widen(display.Bshift)};
    }
    // Or-ing the shifts tests all three at once: one that is not a multiple of 8 leaves a low bit
    // set.
    if (display.BytesPerPixel > 2 && (display.Rshift | display.Gshift | display.Bshift) % kByte == 0)
        return {display.Rshift, display.Gshift, display.Bshift};
    return kRgbaLayout;
}

bool WindowHasScreenFormat() {
    const SDL_PixelFormat& window = *VideoSurface->format;
    return window.BitsPerPixel == kScreenDepth && window.Rmask == Screens_Layout().redMask() &&
           window.Bmask == Screens_Layout().blueMask();
}

SDL_Rect RectToRefresh(Redraw reason) {
    return ToSdlRect(reason == Redraw::Dirty ? BBox_get().value_or(Rect{}) : kWholeScreen);
}

void BlitInPlace(SDL_Surface* source, SDL_Rect rect, SDL_Surface* target) {
    // SDL writes the clipped result into the target rectangle, so it gets a copy of its own.
    SDL_Rect place = rect;
    SDL_BlitSurface(source, &rect, target, &place);
}

void DrawLayer(SDL_Surface* layer, std::uint8_t alpha, const Rect* rect) {
    const bool blended = alpha != kOpaque;
    if (blended)
        SDL_SetAlpha(layer, SDL_SRCALPHA, alpha);
    // A rect from the caller wins; without one the layer covers the drawn areas, or all of
    // UpdateRect when there are none.
    if (rect != nullptr) {
        BlitInPlace(layer, ToSdlRect(*rect), ComposeTarget);
    } else if (FrameAreas.empty()) {
        BlitInPlace(layer, UpdateRect, ComposeTarget);
    } else {
        for (const Rect& area : FrameAreas)
            BlitInPlace(layer, ToSdlRect(area), ComposeTarget);
    }
    // Copies between the screens must not blend.
    if (blended)
        SDL_SetAlpha(layer, 0, kOpaque);
}

void PGX_Pure_DrawScreen(Screen screen, std::uint8_t alpha, const Rect* rect) {
    // In a scaled frame with nothing to blend, the main screen is itself the compose target. Its
    // pixels are already in place, and blitting it onto itself is skipped.
    if (SDL_Surface* canvas = PGX_ScreenCanvas(screen); canvas != ComposeTarget)
        DrawLayer(canvas, alpha, rect);
}

void PGX_Pure_DrawColor(Color color, const Rect* rect) {
    const Pixel32 pixel = SDL_MapRGB(ColorSurface->format, color.r, color.g, color.b);
    if (pixel != ColorSurfacePixel) {
        ColorSurfacePixel = pixel;
        SDL_FillRect(ColorSurface, nullptr, pixel);
    }
    DrawLayer(ColorSurface, color.a, rect);
}

/// The areas of a frame that shows only what was drawn on the main screen.
std::span<const Rect> AreasToShow(Redraw reason, int transitionAmount, int fadeAmount) {
    // A transition or fade changes pixels that nobody drew, so the span then stays empty and the
    // whole of UpdateRect is composed.
    const bool nothingToBlend = transitionAmount == kNoTransition && fadeAmount == kFadeAmountNormal;
    return reason == Redraw::Dirty && nothingToBlend ? BBox_areas() : std::span<const Rect>{};
}

void PGX_Pure_Preprocess(Redraw reason, int transitionAmount, int fadeAmount) {
    UpdateRect = RectToRefresh(reason);
    ComposeTarget = VideoSurface;
    // The span does not own the areas: they must stay unchanged until the postprocess step has
    // used them.
    FrameAreas = AreasToShow(reason, transitionAmount, fadeAmount);
}

void PGX_Pure_Postprocess() {
    if (FrameAreas.empty()) {
        SDL_UpdateRects(VideoSurface, 1, &UpdateRect);
        return;
    }
    // The array has room for kDirtyAreaLimit areas and transform checks no bound, so the frame
    // must not hold more.
    std::array<SDL_Rect, kDirtyAreaLimit> changed{};
    std::ranges::transform(FrameAreas, changed.begin(), [](const Rect& area) { return ToSdlRect(area); });
    SDL_UpdateRects(VideoSurface, static_cast<int>(FrameAreas.size()), changed.data());
}

void PGX_Pure_PreprocessScaled(Redraw reason, int transitionAmount, int fadeAmount) {
    UpdateRect = RectToRefresh(reason);
    const bool nothingToBlend = transitionAmount == kNoTransition && fadeAmount == kFadeAmountNormal;
    // Blending straight onto the main screen would spoil its contents for later frames, so a
    // transition or fade is composed on a separate surface.
    ComposeTarget = nothingToBlend ? PGX_ScreenCanvas(Screen::Main) : CompositeSurface;
    FrameAreas = AreasToShow(reason, transitionAmount, fadeAmount);
}

/// Scales a part of the logical screen into the window, and gives the part of the window that it changed.
SDL_Rect ScaleArea(SDL_Surface& scaleTarget, SDL_Rect area) {
    {
        // The locks end with this block because SDL must not blit a locked surface, and the blit
        // below may read scaleTarget.
        const CanvasLock targetLock{&scaleTarget};
        const CanvasLock sourceLock{ComposeTarget};
        ScalerFunc(*ComposeTarget, scaleTarget, area);
        if (GfxFlags.has(GfxFlag::Scanlines))
            PGX_Pure_Scanlines(scaleTarget, area);
    }
    area = Doubled(area);
    if (&scaleTarget != VideoSurface)
        BlitInPlace(&scaleTarget, area, VideoSurface);
    return area;
}

void PGX_Pure_PostprocessScaled() {
    // Asked on each frame, since a toggle can bring a window of another format while the screens
    // keep theirs.
    SDL_Surface* scaleTarget = WindowHasScreenFormat() ? VideoSurface : ScaledSurface;
    if (FrameAreas.empty()) {
        // UpdateRect has to be in window pixels before PGX_Pure_Postprocess hands it to SDL.
        UpdateRect = ScaleArea(*scaleTarget, UpdateRect);
        PGX_Pure_Postprocess();
        return;
    }
    std::array<SDL_Rect, kDirtyAreaLimit> changed{};
    for (std::size_t i = 0; i < FrameAreas.size(); ++i)
        changed[i] = ScaleArea(*scaleTarget, ToSdlRect(FrameAreas[i]));
    SDL_UpdateRects(VideoSurface, static_cast<int>(FrameAreas.size()), changed.data());
}

// Both backends share the drawing functions. These rely on the ComposeTarget, UpdateRect and
// FrameAreas that the preprocess step sets, so it must come first in each frame.
constexpr GfxBackend kUnscaled{PGX_Pure_Preprocess, PGX_Pure_Postprocess, PGX_Pure_DrawScreen, PGX_Pure_DrawColor};
constexpr GfxBackend kScaled{PGX_Pure_PreprocessScaled, PGX_Pure_PostprocessScaled, PGX_Pure_DrawScreen,
                             PGX_Pure_DrawColor};

bool OpenWindow(Flags<GfxFlag> flags) {
    // SDL_ANYFORMAT lets SDL return a window of another depth than the one asked for, so later
    // code reads the format from the surface.
    VideoSurface =
        SDL_SetVideoMode(VideoWidth, VideoHeight, kScreenDepth, SDL_SWSURFACE | SDL_ANYFORMAT | FullScreenBit(flags));
    if (VideoSurface == nullptr) {
        LogPrint(LogLevel::Error, "Couldn't set %ix%i video mode: %s", VideoWidth, VideoHeight, SDL_GetError());
        return false;
    }
    const SDL_PixelFormat& format = *VideoSurface->format;
    LogPrint(LogLevel::Info, "Set the resolution to: %ix%ix%i", VideoSurface->w, VideoSurface->h, format.BitsPerPixel);
    LogPrint(LogLevel::Info, "  Video: R %08x, G %08x, B %08x, A %08x", format.Rmask, format.Gmask, format.Bmask,
             format.Amask);
    return true;
}

bool RebuildSurfaces(const PixelLayout& layout, Flags<GfxFlag> flags, bool scaled) {
    PGX_Pure_Release();
    if (!Screens_SetLayout(layout))
        return false;
    LogPrint(LogLevel::Info, "  Internal: R %08x, G %08x, B %08x, A %08x", layout.redMask(), layout.greenMask(),
             layout.blueMask(), layout.alphaMask());
    // Restarts along with the new surface; a value kept from the old one could make
    // PGX_Pure_DrawColor skip a fill that is needed.
    ColorSurfacePixel = 0;
    if (!Screens_ReplaceBuffer(ColorSurface, 1) || !Screens_ReplaceBuffer(CompositeSurface, 1))
        return false;
    if (!scaled)
        return true;
    // The scaler is chosen from the main screen's format, so the layout must have been set before.
    ScalerFunc = Scale_PrepPlatform(flags, *PGX_ScreenCanvas(Screen::Main)->format);
    return Screens_ReplaceBuffer(ScaledSurface, 2);
}

} // namespace

int PGX_Pure_SetVideoMode(Flags<GfxFlag> flags, int width, int height, bool toggle) {
    // Any size but the logical screen's selects the doubled window, even one that is not exactly
    // double; that case is logged and goes on with the doubled size.
    const bool scaled = width != ScreenWidth || height != ScreenHeight;
    VideoWidth = scaled ? 2 * ScreenWidth : ScreenWidth;
    VideoHeight = scaled ? 2 * ScreenHeight : ScreenHeight;
    if (width != VideoWidth || height != VideoHeight)
        LogPrint(LogLevel::Error, "Screen resolution of %dx%d not supported under pure SDL, using 640x480", width,
                 height);
    if (!OpenWindow(flags))
        return -1;

    // Known only once the window is open, because it follows the format that SDL chose.
    const PixelLayout layout = InternalLayoutFor(*VideoSurface->format);
    if (toggle && layout != Screens_Layout())
        LogPrint(LogLevel::Warning, "Warning: pixel format has changed significantly. Rendering will be slow.");
    // A toggle keeps the screens, their layout and the scaler, and only the window is new.
    if (!toggle && !RebuildSurfaces(layout, flags, scaled))
        return -1;
    CurrentGfxBackend = scaled ? &kScaled : &kUnscaled;
    return 0;
}

void PGX_Pure_Release() {
    Screens_FreeBuffer(CompositeSurface);
    Screens_FreeBuffer(ColorSurface);
    Screens_FreeBuffer(ScaledSurface);
    ScalerFunc = nullptr;
}

void PGX_Pure_Scanlines(SDL_Surface& doubled, const SDL_Rect& rect) {
    const SDL_Rect area = Doubled(rect);
    // Doubled rows start at an even y, so stepping by 2 darkens the upper row of each pair and
    // leaves the lower one.
    for (int y = area.y; y < area.y + area.h; y += 2) {
        // Keeps about three quarters of each channel: 200 becomes 100 + 50 = 150. The sum cannot
        // carry into the next byte, as 255 gives 127 + 63 = 190.
        for (Pixel32& pixel : std::span{RowOf<Pixel32>(doubled, y) + area.x, area.w})
            pixel = Half(pixel) + Quarter(pixel);
    }
}
