/*
 * Queues copies between the screens and runs the cross-fade. Screen_CopyToTransition keeps the old
 * picture, the caller then draws the new one, and Screen_StartTransition moves TransitionAmount
 * from 0 to kNoTransition by the clock. The renderer reads that amount when it composes, while the
 * area is shared under its own lock.
 */
#include "graphics/screen.h"

#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "platform/main_wake.h"
#include "support/clock.h"
#include "support/locks.h"

#include <algorithm>

std::atomic<int> TransitionAmount{kNoTransition};

namespace {

constexpr Ticks kTransitionTicks = 434;
constexpr Ticks kTransitionStepTicks = 8;

/// The scalers read this far around a pixel.
constexpr int kTransitionMargin = 2;

NamedMutex* const transitionLock = Mutex_Create("Transition Lock", kLockClassVideo);
Rect transitionRect = kWholeScreen;

void SetTransitionRect(const Rect& rect) {
    const MutexGuard guard{transitionLock};
    transitionRect = rect;
}

void Widen(int16_t& corner, int16_t& extent, int margin, int screenSize) {
    // The end is computed before the corner moves. With corner 1, extent 10 and margin 2 it is 13;
    // the corner stops at 0 and the extent becomes 13.
    const int end = std::min(corner + extent + margin, screenSize);
    corner = static_cast<int16_t>(std::max(corner - margin, 0));
    extent = static_cast<int16_t>(end - corner);
}

} // namespace

Rect Screen_TransitionRect() {
    const MutexGuard guard{transitionLock};
    return transitionRect;
}

Rect Screen_RectOrWhole(const Rect* rect) {
    return rect != nullptr ? *rect : kWholeScreen;
}

void Screen_SaveToExtra(const Rect* rect) {
    DCQ_PushCopy(rect, Screen::Main, Screen::Extra);
}

void Screen_RestoreFromExtra(const Rect* rect) {
    DCQ_PushCopy(rect, Screen::Extra, Screen::Main);
}

void Screen_WidenRect(Rect& rect, int margin) {
    Widen(rect.corner.x, rect.extent.width, margin, ScreenWidth);
    Widen(rect.corner.y, rect.extent.height, margin, ScreenHeight);
}

void Screen_CopyToTransition(const Rect* rect) {
    Rect area = Screen_RectOrWhole(rect);
    Screen_WidenRect(area, kTransitionMargin);
    DCQ_PushCopy(&area, Screen::Main, Screen::Transition);
}

void Screen_StartTransition(int /*kind*/, const Rect* rect) {
    SetTransitionRect(Screen_RectOrWhole(rect));
    PGX_MarkScreenDirty();
    TransitionAmount = 0;
    // Lets the renderer catch up before the clock is read, so that pending drawing takes no time
    // from the fade.
    SyncWithRenderer();

    const Ticks start = Time_Now();
    while (TransitionAmount < kNoTransition) {
        Thread_Sleep(kTransitionStepTicks);
        // The cap makes the last step give exactly 255, which ends the loop. Halfway, 217 * 255 /
        // 434 gives 127.
        const Ticks elapsed = std::min(Time_Now() - start, kTransitionTicks);
        TransitionAmount = static_cast<int>(elapsed * kNoTransition / kTransitionTicks);
        MainWake_Ring();
    }
}
