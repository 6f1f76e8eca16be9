/*
 * Stages the full-screen shows: the title picture and the slide presentations, which are run by
 * content key. Fades separate a show from what surrounds it, and the title is drawn while the
 * screen is black. The spin slides also save the main screen to the extra one and copy it back
 * afterwards, with the game music halted and restarted around them.
 */
#include "vtl/menus/slide_shows.h"

#include <string>

#include "graphics/drawing.h"
#include "graphics/screen.h"
#include "vtl/content_handles.h"
#include "vtl/core_content.h"
#include "vtl/input_loop.h"
#include "vtl/menus/presentation.h"
#include "vtl/screen/screen_fades.h"
#include "vtl/screen/screen_overlay.h"
#include "vtl/state/activity.h"

namespace {

constexpr int kBlackOutTicks = 7;
constexpr Ticks kTitleTicks = 3 * kTicksPerSecond;
constexpr int kSpinFadeTicks = kTicksPerSecond / 4;

void DrawTitle() {
    MutexGuard graphics{GraphicsMutex};
    Context_MakeCurrent(ScreenContext);
    Frame* title = LoadFirstFrame("graphics.title");
    Draw_Stamp({{}, title});
    FreeFrames(title);
}

std::string SpinSlidesKey(int index) {
    const std::string number = std::to_string(index);
    // One-digit positions get a leading zero: 7 gives slides.spins.07, 12 gives slides.spins.12.
    return (number.size() < 2 ? "slides.spins.0" : "slides.spins.") + number;
}

void FadeAroundSpin(FadeKind kind) {
    FadeScreenAndWait(kind, kSpinFadeTicks);
    CMap_FinishAll();
}

/// Copies between the main and the extra screen, whatever the clip rect of the current context.
void CopyWholeScreen(void (*copy)(const Rect*)) {
    MutexGuard graphics{GraphicsMutex};
    UnclippedScope unclipped;
    copy(nullptr);
}

} // namespace

void ShowTitleScreen(TitleHook hook) {
    FadeScreenAndWait(FadeKind::ToBlack, kBlackOutTicks);
    DrawTitle();
    // Unlike the fade above, this one does not wait, so the hook runs while the title is still
    // appearing.
    const Ticks fadeEnd = CMap_FadeScreen(FadeKind::ToNormal, kScreenFadeTicks);
    if (hook)
        hook(fadeEnd);
    if (!AbortRequested())
        WaitAnyKey(HeldKey::Counts, kTitleTicks, PendingInput::Discard);
    if (!AbortRequested())
        FadeScreenAndWait(FadeKind::ToBlack);
}

void PlayIntroSlides() {
    RunPresentation("slides.intro");
    FadeScreenAndWait(FadeKind::ToBlack);
}

void PlayEndingSlides() {
    FadeScreenAndWait(FadeKind::ToBlack);
    RunPresentation("slides.ending");
    CMap_FadeScreen(FadeKind::ToBlack, 0);
}

void ShowSpinSlides(int index, MusicRef music) {
    CopyWholeScreen(Screen_SaveToExtra);
    if (music)
        HaltGameMusic();
    RunPresentation(SpinSlidesKey(index).c_str());
    FadeAroundSpin(FadeKind::ToBlack);
    // The old picture returns while the screen is still black, so that the swap is not seen.
    CopyWholeScreen(Screen_RestoreFromExtra);
    if (music)
        StartGameMusic(music, true, kBackgroundPriority);
    FadeAroundSpin(FadeKind::ToNormal);
}
