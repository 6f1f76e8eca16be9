#include "vtl/pause_screen.h"

#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "input/input.h"
#include "vtl/core_content.h"
#include "vtl/input_loop.h"
#include "vtl/screen/screen_overlay.h"
#include "vtl/state/activity.h"

namespace {

constexpr Ticks kReleaseWaitTicks = kTicksPerSecond / 4;

bool CanPause() {
    return ActivityFrame && !ActivityWord.hasAny(ActivityFlag::Abort, ActivityFlag::Paused) &&
           !PreviousActivity.hasAny(ActivityFlag::NewGame, ActivityFlag::LoadPending);
}

/// Reads the live key, since a poll would pause again. A quit ends the wait by clearing the request.
void WaitForPauseKey(bool down) {
    while (PauseRequested && (TakeInputState(LiveKey(MenuKey::Pause)) != 0) != down)
        Thread_Yield();
}

void ShowPictureUntilResumed() {
    const Rect area = CenteredOnScreen(ActivityFrame->size);
    ScreenOverlay overlay{area};
    Draw_Stamp({area.corner + ActivityFrame->hotSpot, ActivityFrame});
    SyncWithRenderer();

    WaitForPauseKey(false);
    WaitForPauseKey(true);
    WaitForPauseKey(false);
    // What was tapped during the pause is not meant for the game.
    ClearInputLatches();
    PauseRequested = false;
}

} // namespace

bool ShowPauseScreen() {
    if (!CanPause())
        return false;
    ActivityWord.set(ActivityFlag::Paused);
    {
        SpeechPause speech;
        ShowPictureUntilResumed();
        WaitInputReleased(kReleaseWaitTicks, PendingInput::Discard);
    }
    Thread_Yield();
    ActivityWord.clear(ActivityFlag::Paused);
    return true;
}
