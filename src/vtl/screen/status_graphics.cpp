/*
 * Loads and frees the pictures and the radar context of the status window, using null handles to
 * tell what is still to be loaded. A load that fails keeps what it got, so a later call tries just
 * the rest.
 */
#include "vtl/screen/status_graphics.h"

#include "graphics/display.h"
#include "graphics/graphics_lock.h"
#include "vtl/content_handles.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"
#include "vtl/status/flash_rectangle.h"

namespace {

constexpr Rect kRadarBox{{ScreenWidth - 60, ScreenHeight - 56}, {56, 53}};

bool LoadOnce(Frame*& frame, const char* key) {
    if (!frame)
        frame = LoadFirstFrame(key);
    return frame != nullptr;
}

} // namespace

bool LoadStatusGraphics() {
    const bool status = LoadOnce(FlagshipStatusFrame, "graphics.flagshipstatus");
    const bool miscData = LoadOnce(MiscDataFrame, "graphics.miscdata");
    LoadOnce(FontGradientFrame, "graphics.fontgradient");
    if (!status || !miscData)
        return false;
    if (!RadarContext)
        RadarContext = NewScreenContext(&kRadarBox);
    // This runs on every successful load, even one that found everything loaded already.
    if (ActivityWord.code() == ActivityCode::Hyperspace)
        GameState.global.location.displayPosition = kNoLocation;
    return true;
}

void FreeStatusGraphics() {
    {
        // A flash that its screen left running must not outlive the game.
        const MutexGuard graphics{GraphicsMutex};
        SetFlashRectangle(nullptr);
    }
    // The block above has given the lock up by now, as FreeContext takes GraphicsMutex itself. It
    // also nulls the handle, so the next load makes a new context.
    FreeContext(RadarContext);
    FreeFrames(FontGradientFrame);
    FreeFrames(MiscDataFrame);
    FreeFrames(FlagshipStatusFrame);
}
