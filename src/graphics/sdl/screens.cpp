/*
 * Keeps the screen surfaces and the pixel layout that they share with the drivers' buffers.
 * Setting a layout stores it, rebuilds the screens whose format differs, and then passes the main
 * screen and a surface with alpha on as reference formats. Screens and driver buffers are made by
 * the same function, which reads the stored layout, so the layout must be stored before anything
 * is rebuilt. Other canvases are converted on request, against the formats that the canvas layer
 * reports.
 */
#include "graphics/sdl/screens.h"

#include <SDL_error.h>

#include <algorithm>
#include <array>

#include "graphics/canvas.h"
#include "graphics/display.h"
#include "support/log.h"
#include "support/owned.h"

namespace {

using OwnedSurface = Owned<SDL_Surface, SDL_FreeSurface>;

constexpr std::size_t kScreenCount = 3;

// Null until a layout has first been set.
std::array<SDL_Surface*, kScreenCount> ScreenCanvases;
PixelLayout CurrentLayout = kRgbaLayout;

// For kRgbaLayout the colour masks fill the low three bytes, which leaves 0xFF000000 for alpha. A
// mask of 0 makes a surface without an alpha channel.
CanvasFormat FormatOf(const PixelLayout& layout, bool withAlpha) {
    return {kScreenDepth, layout.redMask(), layout.greenMask(), layout.blueMask(), withAlpha ? layout.alphaMask() : 0};
}

SDL_Surface* CreateSurface(int width, int height, const CanvasFormat& format) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, format.bitsPerPixel, format.redMask, format.greenMask,
                                format.blueMask, format.alphaMask);
}

// Takes the slot by reference to swap the surface in it. The old screen is freed only once the new
// one exists, so a failure leaves it in place.
bool ConvertScreen(SDL_Surface*& screen) {
    if (screen != nullptr && PGX_DrawCanvas_GetFormat(screen) == FormatOf(CurrentLayout, false))
        return true;
    SDL_Surface* converted = nullptr;
    if (!Screens_ReplaceBuffer(converted, 1))
        return false;
    if (screen != nullptr) {
        SDL_BlitSurface(screen, nullptr, converted, nullptr);
        // Set after the blit, because SDL clips a blit to the target's clip rect and would
        // otherwise drop the picture outside it.
        SDL_SetClipRect(converted, &screen->clip_rect);
        SDL_FreeSurface(screen);
    }
    screen = converted;
    return true;
}

} // namespace

bool Screens_SetLayout(const PixelLayout& layout) {
    // Has no pixels, as only its format matters. It is made before anything changes, so a failure
    // here leaves layout and screens as they were.
    const OwnedSurface format_conv_surf{CreateSurface(0, 0, FormatOf(layout, true))};
    if (!format_conv_surf) {
        LogPrint(LogLevel::Error, "Couldn't create format_conv_surf: %s", SDL_GetError());
        return false;
    }
    CurrentLayout = layout;
    if (!std::ranges::all_of(ScreenCanvases, ConvertScreen))
        return false;
    PGX_DrawCanvas_SetReferenceFormats(PGX_ScreenCanvas(Screen::Main), format_conv_surf.get());
    return true;
}

const PixelLayout& Screens_Layout() {
    return CurrentLayout;
}

bool Screens_ReplaceBuffer(SDL_Surface*& buffer, int zoom) {
    Screens_FreeBuffer(buffer);
    buffer = CreateSurface(zoom * ScreenWidth, zoom * ScreenHeight, FormatOf(CurrentLayout, false));
    if (buffer == nullptr)
        LogPrint(LogLevel::Error, "Couldn't create screen buffers: %s", SDL_GetError());
    return buffer != nullptr;
}

void Screens_FreeBuffer(SDL_Surface*& buffer) {
    SDL_FreeSurface(buffer);
    buffer = nullptr;
}

// The pointer goes stale when a new layout makes ConvertScreen replace the surface.
SDL_Surface* PGX_ScreenCanvas(Screen screen) {
    return ScreenCanvases[static_cast<std::size_t>(screen)];
}

// Returns the canvas itself if its format already fits, else a new surface, or null on failure.
// The original is not freed here, so a caller must compare the two pointers before freeing either.
SDL_Surface* PGX_ToDisplayFormat(SDL_Surface* canvas) {
    const CanvasFormat wanted =
        canvas->format->Amask != 0 ? PGX_DrawCanvas_GetInternalFormat() : PGX_DrawCanvas_GetScreenFormat();
    if (PGX_DrawCanvas_GetFormat(canvas) == wanted)
        return canvas;

    const OwnedSurface reference{CreateSurface(0, 0, wanted)};
    SDL_Surface* copy = reference ? SDL_ConvertSurface(canvas, reference->format, canvas->flags) : nullptr;
    constexpr std::uint32_t kKeyAndAlpha = SDL_SRCCOLORKEY | SDL_SRCALPHA;
    // SDL ignores the colour key of a surface that also blends.
    if (copy != nullptr && (canvas->flags & SDL_SRCCOLORKEY) != 0 && (copy->flags & kKeyAndAlpha) == kKeyAndAlpha)
        SDL_SetAlpha(copy, 0, SDL_ALPHA_OPAQUE);
    return copy;
}
