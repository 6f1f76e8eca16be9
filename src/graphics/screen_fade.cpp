/*
 * Computes the screen's fade amount from the clock, without a thread or timer of its own.
 * CMap_FadeScreen stores a start, a target and a duration under the lock, and the amount is
 * interpolated whenever someone asks.
 */
#include "graphics/color_map.h"
#include "platform/main_wake.h"
#include "support/locks.h"
#include "support/quit_request.h"

#include <algorithm>
#include <optional>

namespace {

struct Fade {
    int from = kFadeAmountNormal;
    int to = kFadeAmountNormal;
    int duration = 0; ///< 0 once the fade is over.
    Ticks start = 0;
};

NamedMutex* const fadeLock = Mutex_Create("Fade Lock", kLockClassTraced | kLockClassVideo);
Fade fade;

std::optional<int> TargetOf(FadeKind kind) {
    switch (kind) {
    case FadeKind::ToWhite:
    case FadeKind::ToWhiteAlternate:
        return kFadeAmountWhite;
    case FadeKind::ToBlack:
    case FadeKind::ToBlackAlternate:
        return kFadeAmountBlack;
    case FadeKind::ToNormal:
    case FadeKind::ToNormalAlternate:
        return kFadeAmountNormal;
    }
    return std::nullopt;
}

} // namespace

Ticks CMap_FadeScreen(FadeKind kind, int duration) {
    const std::optional<int> target = TargetOf(kind);
    if (!target)
        return Time_Now();
    // The duration is cut to 16 signed bits and negative values become 0, so 40000 turns into
    // -25536 and then 0. A fade of 0 ticks is over at once.
    const int ticks = QuitRequested ? 0 : std::max<int>(static_cast<int16_t>(duration), 0);

    const MutexGuard guard{fadeLock};
    // Starts from the previous target, even if that fade was still on its way.
    fade = {.from = fade.to, .to = *target, .duration = ticks, .start = Time_Now()};
    MainWake_Ring();
    return ticks == 0 ? fade.start : fade.start + static_cast<Ticks>(ticks) + 1;
}

int CMap_GetFadeAmount() {
    const MutexGuard guard{fadeLock};
    if (fade.duration != 0) {
        const Ticks elapsed = Time_Now() - fade.start;
        // From 200 to 0 over 60 ticks, 15 elapsed ticks give 200 + 15 * -200 / 60 = 150.
        if (elapsed < static_cast<Ticks>(fade.duration))
            return fade.from + static_cast<int>(elapsed) * (fade.to - fade.from) / fade.duration;
        fade.duration = 0;
    }
    return fade.to;
}

bool CMap_FadeRunning() {
    const MutexGuard guard{fadeLock};
    return fade.duration != 0 && Time_Now() - fade.start < static_cast<Ticks>(fade.duration);
}

void CMap_FinishFade() {
    const MutexGuard guard{fadeLock};
    // The target stays, so the next query returns the final amount.
    fade.duration = 0;
}
