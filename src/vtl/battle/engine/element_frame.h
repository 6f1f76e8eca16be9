#pragma once

#include <cstdint>

#include "vtl/battle/engine/element.h"

/// How fast battles run. The high byte s: 0 is the normal pace; otherwise frames come s + 1 times as fast and every
/// s-th is drawn. The low byte counts down to the next frame that is drawn.
inline std::uint16_t BattleSpeedWord = 0;

/// The speed at which nothing is drawn and nothing waits.
inline constexpr int kUnwatchedSpeed = 255;

inline int BattleSpeed() {
    return BattleSpeedWord >> 8;
}
inline void SetBattleSpeed(int speed) {
    BattleSpeedWord = static_cast<std::uint16_t>(speed << 8 | 1);
}

/// Frees every element and primitive and resets the camera.
void ResetElementEngine();

/// Ages an element, runs its own callback and moves it.
void ElementPreprocess(Element& element);

/// One frame: moves and collides every element, moves the camera, post-processes, draws, and plays the queued
/// sounds. Allocates nothing. The caller holds GraphicsMutex and has a batch open. Leaves SpaceContext current.
void ProcessElementFrame(ListBackground background);
