#include "vtl/menus/credits.h"

#include <optional>

#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/gfx_resources.h"
#include "resources/string_table.h"
#include "vtl/core_content.h"
#include "vtl/input_loop.h"
#include "vtl/menus/credits_scroller.h"
#include "vtl/screen/screen_fades.h"
#include "vtl/screen/screen_overlay.h"
#include "vtl/state/activity.h"

namespace {

constexpr Ticks kInputTicks = kTicksPerSecond / 36;
constexpr Ticks kLingerTicks = 5 * kTicksPerSecond;

struct CreditsState {
    bool (*inputFunc)(CreditsState&);
    CreditsOccasion occasion;
    Frame* background;
    CreditsScroller scroller;
    bool keysMayEnd = occasion == CreditsOccasion::Idle;
    Ticks nextStepTime = 0;
    std::optional<Ticks> endTime{};
};

/// The run that the frame hook serves.
CreditsState* activeCredits = nullptr;

void ComposeCredits(const CreditsState& state) {
    DrawBatch batch;
    ClearToColor(kBlack);
    Draw_Stamp({{}, state.background});
    state.scroller.draw();
}

/// A frame hook, so that the text moves on during any input loop.
void CreditsScrollStep() {
    CreditsState& state = *activeCredits;
    const Ticks now = Time_Now();
    if (now < state.nextStepTime)
        return;
    MutexGuard graphics{GraphicsMutex};
    ContextScope context{ScreenContext};
    state.nextStepTime = now + state.scroller.step();
    ComposeCredits(state);
    SyncWithRenderer();
}

bool HasLingered(CreditsState& state) {
    if (!state.endTime)
        state.endTime = Time_Now() + kLingerTicks;
    return Time_Now() > *state.endTime;
}

bool CreditsInput(CreditsState& state) {
    if (state.scroller.running()) {
        state.endTime.reset();
    } else {
        state.keysMayEnd = true;
        if (state.occasion == CreditsOccasion::Idle && HasLingered(state))
            return false;
    }
    if (AbortRequested() || (state.keysMayEnd && MenuKeys.any(MenuKey::Select, MenuKey::Cancel)))
        return false;
    if (MenuKeys.any(MenuKey::Down, MenuKey::Up))
        state.scroller.changeSpeed(MenuKeys[MenuKey::Down] ? 1 : -1);
    Thread_Sleep(kInputTicks);
    return true;
}

void ClearScreen() {
    MutexGuard graphics{GraphicsMutex};
    Context_MakeCurrent(ScreenContext);
    Context_SetClipRect(nullptr);
    ClearToColor(kBlack);
}

void ScrollCredits(CreditsState& state, MusicRef music) {
    activeCredits = &state;
    CreditsScrollStep();
    CMap_FadeScreen(FadeKind::ToNormal, kScreenFadeTicks);
    SetFrameHook(CreditsScrollStep);
    if (!AbortRequested()) {
        StartGameMusic(music, true, kBackgroundPriority);
        SetMenuClickSounds({}, {});
        RunInputLoop(state, PendingInput::Discard);
    }
    SetFrameHook(nullptr);
    activeCredits = nullptr;
}

} // namespace

void RunCredits(CreditsOccasion occasion) {
    const Owned<Music, FreeMusic> music{GetMusicResource("music.credits")};
    ClearScreen();
    const Owned<StringTable, StringTable_Free> text{GetStringTableResource("credits.credits")};
    if (!text)
        return;
    const Owned<FrameSet, FrameSet_Delete> background{LoadFrameSetResource("credits.background")};
    CreditsState state{CreditsInput, occasion, FrameSet_FirstFrame(background.get()),
                       CreditsScroller{StringTable_First(text.get())}};
    ScrollCredits(state, music.get());

    FadeMusic(0, kScreenFadeTicks);
    FadeScreenAndWait(FadeKind::ToBlack);
    CMap_FinishAll();
    HaltGameMusic();
    FadeMusic(kNormalMusicVolume, 0);
}
