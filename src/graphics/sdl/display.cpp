/*
 * Opens, changes and closes the SDL window and composes each picture in it through one of two
 * drivers. A mode set that succeeds leaves the driver's function table in CurrentGfxBackend;
 * composing, event polling and the event descriptor all take a null table to mean that there is no
 * window. PGX_StartSDL has to come before PGX_StartGraphics, which needs SDL's video part running,
 * while PGX_StartHeadless prepares the screens and drawing without a window. WindowMutex is held
 * through restarts, polling, composition and shutdown, so none of these meets a window half
 * replaced.
 */
#include "graphics/display.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "graphics/color_map.h"
#include "graphics/dirty_box.h"
#include "graphics/draw_queue.h"
#include "graphics/sdl/driver.h"
#include "graphics/sdl/plotters.h"
#include "graphics/sdl/scalers/scalers.h"
#include "graphics/sdl/screens.h"
#include "graphics/sdl/window_events.h"
#include "platform/environment.h"
#include "support/log.h"
#include "support/process_exit.h"
#include "support/quit_request.h"
#include "support/version.h"

// The driver last asked for, even if its mode set failed.
GfxDriver VideoDriver = GfxDriver::PureSDL;
Flags<GfxFlag> GfxFlags;
int VideoWidth = ScreenWidth;
int VideoHeight = ScreenHeight;
const GfxBackend* CurrentGfxBackend = nullptr;

namespace {

/// Held while the window is in use. A fatal error on another thread closes the window while the main thread still runs.
std::recursive_mutex WindowMutex;

EventHook CurrentEventHook = nullptr;

/// Whether the last picture had a fade or a cross-fade over it, which the next one must take away.
bool LastPictureBlended = false;

// Separate from WindowMutex, so that changing the rect need not wait for a frame to be presented.
std::mutex FadeExemptMutex;
std::optional<Rect> FadeExemptRect;

std::optional<Rect> CurrentFadeExemptRect() {
    const std::lock_guard lock{FadeExemptMutex};
    return FadeExemptRect;
}

void LogDriverStart(GfxDriver driver) {
    // Zeroed, so that the log shows an empty name if SDL has none to give.
    std::array<char, 256> name{};
    SDL_VideoDriverName(name.data(), name.size());
    LogPrint(LogLevel::Info,
             driver == GfxDriver::OpenGL ? "Initializing SDL with OpenGL support." : "Initializing Pure-SDL graphics.");
    LogPrint(LogLevel::Info, "SDL driver used: %s", name.data());
    LogPrint(LogLevel::Info, "SDL initialized.");
    LogPrint(LogLevel::Info, "Initializing Screen.");
}

void DressWindow() {
    std::array<char, 128> caption{};
    std::snprintf(caption.data(), caption.size(), "Vantrel v%d.%d.%d%s", kProgramVersion.major, kProgramVersion.minor,
                  kProgramVersion.patch, kVersionSuffix);
    SDL_WM_SetCaption(caption.data(), nullptr);
    SDL_ShowCursor(GfxFlags.has(GfxFlag::FullScreen) ? SDL_DISABLE : SDL_ENABLE);
}

int SetMode(GfxDriver driver, Flags<GfxFlag> flags, int width, int height, bool toggle) {
    const bool openGl = driver == GfxDriver::OpenGL;
    // A driver releases its own surfaces when it sets a new mode, so the display steps in just
    // when the other driver takes over. This must precede the mode set, while the old window still
    // exists.
    if (driver != VideoDriver)
        (openGl ? PGX_Pure_Release : PGX_GL_Release)();
    VideoDriver = driver;
    GfxFlags = flags;
    // Stays null if the mode set fails, which stops composition and polling until a later one
    // succeeds.
    CurrentGfxBackend = nullptr;
    const int result = (openGl ? PGX_GL_SetVideoMode : PGX_Pure_SetVideoMode)(flags, width, height, toggle);
    DressWindow();
    return result;
}

// The exclusive or leaves the flags that differ, so asking again for the very same mode gives an
// empty set and false, and leads to a full mode set.
bool OnlyFullScreenDiffers(GfxDriver driver, Flags<GfxFlag> flags, int width, int height) {
    return (flags ^ GfxFlags) == GfxFlag::FullScreen && driver == VideoDriver && width == VideoWidth &&
           height == VideoHeight;
}

void StartDrawing() {
    DCQ_Init();
    PGX_InitBlendTable();
}

// The overlay's alpha is the distance from the normal amount: 40 below it gives black at alpha 40,
// 40 above it white at alpha 40. The distance must not exceed 255, or the cast would wrap it.
Color FadeOverlay(int fadeAmount) {
    Color overlay = fadeAmount < kFadeAmountNormal ? kBlack : kWhite;
    overlay.a = static_cast<std::uint8_t>(std::abs(fadeAmount - kFadeAmountNormal));
    return overlay;
}

} // namespace

void PGX_StartSDL() {
    LogPrint(LogLevel::Info, "Initializing base SDL functionality.");
    const SDL_version& running = *SDL_Linked_Version();
    LogPrint(LogLevel::Info, "Using SDL version %d.%d.%d (compiled with %d.%d.%d)", running.major, running.minor,
             running.patch, SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL);
    // Left to choose, SDL falls back from a display that cannot be opened to drawing in the terminal, whose library
    // ends the process without a word when it finds no terminal. A driver named in the environment is kept.
    SetEnvVar("SDL_VIDEODRIVER", "x11", false);
    // Without the parachute, SDL installs no handlers of its own for fatal signals.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0)
        LogFatal("Could not initialize SDL: %s.", SDL_GetError());
}

int PGX_StartGraphics(GfxDriver driver, Flags<GfxFlag> flags, int width, int height) {
    LogDriverStart(driver);
    if (SetMode(driver, flags, width, height, false) != 0)
        LogFatal("Could not initialize video: no fallback at start of program!");
    Scale_InitTables();
    StartDrawing();
    AtProcessExit(PGX_StopGraphics);
    return 0;
}

void PGX_StartHeadless() {
    // No driver is there to choose a pixel layout, so the screens get theirs here.
    // CurrentGfxBackend stays null.
    if (!Screens_SetLayout(kRgbaLayout))
        LogFatal("Could not initialize video: no fallback at start of program!");
    StartDrawing();
}

int PGX_RestartVideo(GfxDriver driver, Flags<GfxFlag> flags, int width, int height) {
    const std::lock_guard lock{WindowMutex};
    // Headless, or on the way out: there is no window to change.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return 0;
    // After a failed mode set the driver's surfaces cannot be trusted, so going back is never a mere toggle.
    const bool toggle = CurrentGfxBackend != nullptr && OnlyFullScreenDiffers(driver, flags, width, height);
    return SetMode(driver, flags, width, height, toggle);
}

void PGX_StopGraphics() {
    DCQ_Uninit();
    const std::lock_guard lock{WindowMutex};
    // Cleared under the lock and before SDL_Quit, so a thread that was waiting to compose finds no
    // window instead of drawing into a closed one.
    CurrentGfxBackend = nullptr;
    SDL_Quit();
}

void PGX_SetGamma(float gamma) {
    if (SDL_SetGamma(gamma, gamma, gamma) == -1)
        LogPrint(LogLevel::Warning, "Unable to set gamma correction.");
    else
        LogPrint(LogLevel::Info, "Gamma correction set to %1.4f.", static_cast<double>(gamma));
}

void PGX_SetEventHook(EventHook hook) {
    CurrentEventHook = hook;
}

void PGX_PumpEvents() {
    const std::lock_guard lock{WindowMutex};
    SDL_Event event;
    // The backend is tested again before each poll, because handling an event may leave no window.
    // An expose event composes from inside this loop and takes WindowMutex a second time, which is
    // why that mutex is recursive.
    while (CurrentGfxBackend != nullptr && SDL_PollEvent(&event) != 0) {
        if (CurrentEventHook != nullptr)
            CurrentEventHook(event);
        if (event.type == SDL_QUIT)
            QuitRequested = true;
        else if (event.type == SDL_VIDEOEXPOSE)
            PGX_ComposeAndSwap(Redraw::Expose);
    }
}

int PGX_EventDescriptor() {
    const std::lock_guard lock{WindowMutex};
    return CurrentGfxBackend != nullptr ? SDL_WindowEventDescriptor() : -1;
}

// Layers go from the bottom up: the main screen, the transition screen, the fade colour, then the
// exempt part of the main screen once more. A Dirty redraw may be skipped when nothing changed;
// the other reasons are drawn whenever there is a window.
void PGX_ComposeAndSwap(Redraw reason) {
    const int fade = CMap_GetFadeAmount();
    const int transition = TransitionAmount;
    const bool blended = fade != kFadeAmountNormal || transition != kNoTransition;
    // A blend covers more than the dirty box, so the box is not enough to go by. The first picture
    // after a blend counts as Fading too, to remove what the blend left behind.
    if (reason == Redraw::Dirty && (blended || LastPictureBlended))
        reason = Redraw::Fading;
    if (reason == Redraw::Dirty && !BBox_get())
        return;
    LastPictureBlended = blended;

    const std::lock_guard lock{WindowMutex};
    if (CurrentGfxBackend == nullptr)
        return;
    const GfxBackend& backend = *CurrentGfxBackend;
    backend.preprocess(reason, transition, fade);
    backend.drawScreen(Screen::Main, kOpaque, nullptr);
    if (transition != kNoTransition) {
        const Rect rect = Screen_TransitionRect();
        // The old picture fades as the amount falls towards or rises from kNoTransition: 64 below
        // it draws the transition screen at alpha 64, and at kNoTransition it is not drawn at all.
        backend.drawScreen(Screen::Transition, static_cast<std::uint8_t>(kNoTransition - transition), &rect);
    }
    if (fade != kFadeAmountNormal)
        backend.drawColor(FadeOverlay(fade), nullptr);
    // Drawn last and opaque, so within this rect the main screen hides both the fade and the
    // transition. The rect is a copy, so another thread may change it meanwhile.
    if (const auto exempt = CurrentFadeExemptRect())
        backend.drawScreen(Screen::Main, kOpaque, &*exempt);
    backend.postprocess();
}

void PGX_SetFadeExemptRect(const Rect& rect) {
    const std::lock_guard lock{FadeExemptMutex};
    FadeExemptRect = rect;
}

void PGX_ClearFadeExemptRect() {
    const std::lock_guard lock{FadeExemptMutex};
    FadeExemptRect.reset();
}

void PGX_MarkScreenDirty() {
    // The plain driver reads the canvas itself, and never looks at the mark.
    PGX_GL_MarkTransitionDirty();
}
