// The main thread's sleep between turns, on a real window.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "platform/main_wake.h"
#include "support/scope_exit.h"
#include "tests/play/fixtures/virtual_display.h"
#include "tests/support/fixtures/log_capture.h"

namespace {

bool keyArrived = false;

void NoteKey(const SDL_Event& event) {
    keyArrived = keyArrived || event.type == SDL_KEYDOWN;
}

} // namespace

/// LeakSanitizer asks for this by name. X11 keeps a few blocks of SDL's connection that nobody can free.
extern "C" const char* __lsan_default_suppressions() { // NOLINT(bugprone-reserved-identifier)
    return "leak:libX11.so\n";
}

// The game takes its snapshot of the keys a frame after the key came only if the main thread was asleep meanwhile;
// the key must wake it, so that the pump hands it on before the next snapshot. Were the key not to wake it, the turn
// would sleep out its hour and the test would not end in its time.
TEST(MainThreadWait, AKeyOnTheWindowEndsTheSleepAndIsPumpedAfterIt) {
    constexpr std::chrono::hours kNeverOnItsOwn{1};
    const LogCapture quiet;
    VirtualDisplay display;
    setenv("DISPLAY", display.name().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    PGX_StartSDL();
    PGX_StartGraphics(GfxDriver::PureSDL, {}, 2 * ScreenWidth, 2 * ScreenHeight);
    const ScopeExit closeWindow{PGX_StopGraphics}; // while its server is still there
    PGX_SetEventHook(NoteKey);
    while (display.look().pixels.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds{10});
    PGX_PumpEvents();
    MainWake_Sleep(-1, std::chrono::milliseconds{0}); // Takes the wakes of the start.
    ASSERT_GE(PGX_EventDescriptor(), 0);

    display.tap("a");
    PGX_DrainDrawQueueOrWait(kNeverOnItsOwn);
    PGX_PumpEvents();
    EXPECT_TRUE(keyArrived);
}
