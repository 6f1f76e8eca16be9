#pragma once

// What the display asks of a driver. The order of composition is the display's; a driver supplies the mechanics.

#include <SDL_video.h>

#include "graphics/color.h"
#include "graphics/display.h"

/// The operations of one driver in one mode. A null rect means the whole screen.
struct GfxBackend {
    void (*preprocess)(Redraw reason, int transitionAmount, int fadeAmount);
    /// Finishes the frame and presents it.
    void (*postprocess)();
    /// Draws a screen over what is composed so far.
    void (*drawScreen)(Screen screen, std::uint8_t alpha, const Rect* rect);
    /// Draws a colour over it, as opaque as the colour's alpha.
    void (*drawColor)(Color color, const Rect* rect);
};

/// Null while no window is open.
extern const GfxBackend* CurrentGfxBackend;

// A mode set returns 0, or -1 after logging why not. It sets VideoWidth, VideoHeight and CurrentGfxBackend. With
// `toggle`, only full screen is being switched, and the driver keeps its surfaces and its scaler.
// A release frees what the driver holds; the screens are not the driver's.

int PGX_Pure_SetVideoMode(Flags<GfxFlag> flags, int width, int height, bool toggle);
void PGX_Pure_Release();

/// Darkens the upper row of each doubled pair within a rect of the logical screen.
void PGX_Pure_Scanlines(SDL_Surface& doubled, const SDL_Rect& rect);

int PGX_GL_SetVideoMode(Flags<GfxFlag> flags, int width, int height, bool toggle);
void PGX_GL_Release();

/// Has the transition screen uploaded before it is next drawn. Any thread.
void PGX_GL_MarkTransitionDirty();

/// Where the picture lies in an OpenGL window: all of it, or its largest 4:3 part.
Rect PGX_GL_PictureArea(int windowWidth, int windowHeight, bool keepAspect);

inline std::uint32_t FullScreenBit(Flags<GfxFlag> flags) {
    return flags.has(GfxFlag::FullScreen) ? SDL_FULLSCREEN : 0;
}

constexpr SDL_Rect Doubled(const SDL_Rect& rect) {
    return {static_cast<Sint16>(2 * rect.x), static_cast<Sint16>(2 * rect.y), static_cast<Uint16>(2 * rect.w),
            static_cast<Uint16>(2 * rect.h)};
}
