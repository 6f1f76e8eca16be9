#pragma once

// The front of the display: the window, the three logical screens and the composition of the visible picture.
// Everything here belongs to the main thread unless it says otherwise. Other threads ask for a mode change through the
// draw queue.

#include <cstdint>

#include "graphics/geometry.h"
#include "graphics/screen.h"
#include "support/flags.h"

struct SDL_Surface;
union SDL_Event;

/// The size of the logical screen, whatever the size of the window.
inline constexpr int ScreenWidth = 320;
inline constexpr int ScreenHeight = 240;
inline constexpr Rect kWholeScreen{{0, 0}, {ScreenWidth, ScreenHeight}};

enum class GfxDriver : std::uint8_t { OpenGL, PureSDL };

/// Without a scaler bit pixels are doubled; with several, the lowest wins.
enum class GfxFlag : std::uint32_t {
    FullScreen = 0x01,
    ShowFps = 0x02,
    Scanlines = 0x04,
    ScaleBilinear = 0x08,
    ScaleBiAdapt = 0x10,
    ScaleBiAdv = 0x20,
    ScaleTriScan = 0x40,
    ScaleHq = 0x80,
};

/// Why the picture is composed. For every reason but `Dirty` the whole screen is refreshed.
enum class Redraw : std::uint8_t { Dirty, Fading, Expose, ModeChange };

/// The mode in force. Only the main thread writes it; others read it after SyncWithRenderer.
extern GfxDriver VideoDriver;
extern Flags<GfxFlag> GfxFlags;
extern int VideoWidth;
extern int VideoHeight;

/// Starts SDL's video subsystem on the X display, or on the driver that SDL_VIDEODRIVER names, or ends the process.
/// Call it while there is one thread.
void PGX_StartSDL();

/// Opens the window and creates the screens and the draw queue, or ends the process. Returns 0.
int PGX_StartGraphics(GfxDriver driver, Flags<GfxFlag> flags, int width, int height);

/// In place of PGX_StartSDL and PGX_StartGraphics: the screens and the draw queue without a window.
void PGX_StartHeadless();

/// Changes the mode; 0 on success, -1 on failure. The screens keep their pictures and the main screen its clip, but the
/// canvases themselves may be replaced.
int PGX_RestartVideo(GfxDriver driver, Flags<GfxFlag> flags, int width, int height);

/// Closes the display. Runs at exit, on whichever thread ends the process.
void PGX_StopGraphics();

void PGX_SetGamma(float gamma);

/// Names the function that sees every event first: the input layer's.
using EventHook = void (*)(const SDL_Event& event);
void PGX_SetEventHook(EventHook hook);

/// Takes every pending event. A closed window sets QuitRequested; an exposed one is composed at once.
void PGX_PumpEvents();

/// The descriptor on which the window's events arrive, to be waited on for them; -1 when there is none to wait on.
int PGX_EventDescriptor();

/// Composes the main screen, the cross-fade and the fade, and presents them. With `Redraw::Dirty` nothing is done when
/// nothing was drawn and no fade is showing. The caller holds no graphics lock.
void PGX_ComposeAndSwap(Redraw reason);

/// The canvas of a screen, valid until the next mode change.
SDL_Surface* PGX_ScreenCanvas(Screen screen);

/// Keeps a rect of the main screen unfaded, for a popup over a faded screen. Any thread.
void PGX_SetFadeExemptRect(const Rect& rect);
void PGX_ClearFadeExemptRect();

/// Tells the driver that the transition screen has a new picture. Any thread.
void PGX_MarkScreenDirty();

/// The canvas itself when it has the screen's format, else a converted copy (the caller then frees the canvas that it
/// passed), or null on failure. Any thread.
SDL_Surface* PGX_ToDisplayFormat(SDL_Surface* canvas);
