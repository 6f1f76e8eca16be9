#include "vtl/screen/status_graphics.h"

#include "graphics/display.h"
#include "vtl/content_handles.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/activity.h"
#include "vtl/state/game_state.h"

namespace {

constexpr Rect kRadarBox{{ScreenWidth - 60, ScreenHeight - 56}, {56, 53}};

bool LoadOnce(Frame*& frame, const char* key) {
    if (!frame)
        frame = LoadFirstFrame(key);
    return frame != nullptr;
}

} // namespace

bool LoadStatusGraphics() {
    if (!LoadOnce(FlagshipStatusFrame, "graphics.flagshipstatus") || !LoadOnce(MiscDataFrame, "graphics.miscdata"))
        return false;
    LoadOnce(FontGradientFrame, "graphics.fontgradient");
    if (!RadarContext)
        RadarContext = NewScreenContext(&kRadarBox);
    if (ActivityWord.code() == ActivityCode::Hyperspace)
        GameState.global.location.displayPosition = kNoLocation;
    return true;
}

void FreeStatusGraphics() {
    FreeContext(RadarContext);
    FreeFrames(FontGradientFrame);
    FreeFrames(MiscDataFrame);
    FreeFrames(FlagshipStatusFrame);
}
