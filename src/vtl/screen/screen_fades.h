#pragma once

#include "graphics/color_map.h"
#include "sound/music.h"
#include "support/clock.h"
#include "vtl/game_sound.h"

/// The usual length of a fade between two screens.
inline constexpr int kScreenFadeTicks = kTicksPerSecond / 2;

inline void FadeScreenAndWait(FadeKind kind, int duration = kScreenFadeTicks) {
    Thread_SleepUntil(CMap_FadeScreen(kind, duration));
}

/// The same, and then makes sure that the fade and every colour transform are complete.
inline void FadeScreenAndSettle(FadeKind kind) {
    constexpr Ticks kSettleTicks = kTicksPerSecond / 60;
    Thread_SleepUntil(CMap_FadeScreen(kind, kScreenFadeTicks) + kSettleTicks);
    CMap_FinishAll();
}

/// Lets the game's music die away over a second and stops it. The volume is normal again for whatever plays next.
inline void FadeOutGameMusic() {
    Thread_SleepUntil(FadeMusic(0, kTicksPerSecond));
    HaltGameMusic();
    FadeMusic(kNormalMusicVolume, 0);
}
