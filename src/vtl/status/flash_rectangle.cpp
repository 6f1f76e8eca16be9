/*
 * Makes a screen rectangle blink by having a task stamp two prepared copies of what lay there in
 * turn. The setters turn a request into screen coordinates for ChangeFlash, which stores the
 * rectangle with a copy of the pixels under it and starts or stops the task. The two threads meet
 * in shared, guarded by flashLock, and in flashChanged, which tells the task to fetch new values.
 * Neither flashLock nor GraphicsMutex may be held while waiting for the task to end, since it
 * takes both.
 */
#include "vtl/status/flash_rectangle.h"

#include <atomic>
#include <utility>

#include "graphics/context.h"
#include "graphics/display.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "support/clock.h"
#include "support/locks.h"
#include "support/log.h"
#include "support/options.h"
#include "support/tasks.h"
#include "vtl/core_content.h"

namespace {

constexpr int kTaskStackSize = 2048;
constexpr Ticks kBlinkInterval = 52;

// The two looks of the blink: the area brightened by half, and the area as it is.
constexpr int kBrightLevel = 6;
constexpr int kPlainLevel = 4;
// Integer arithmetic: (6 - 4) * 255 / 4 = 127, about half of 255.
constexpr std::int16_t kBrighteningFactor = (kBrightLevel - kPlainLevel) * 255 / 4;

/// What the game thread hands the task. Guarded by flashLock.
struct FlashShared {
    Rect rect{};
    FrameSet* saved = nullptr; ///< What lay under the rectangle.
    TaskSlot* task = nullptr;
};

NamedMutex* flashLock = nullptr;
FlashShared shared;
// Set under flashLock once shared is complete and cleared under it by TakeChange; the task polls
// it without the lock.
std::atomic<bool> flashChanged{false};

/// Holds a mutex for a scope, or gives up every hold of it that the thread has for a scope.
class FullRelease {
public:
    explicit FullRelease(NamedMutex* mutex) : mutex_{mutex}, depth_{Mutex_HeldDepth(mutex)} {
        for (unsigned i = 0; i < depth_; ++i)
            Mutex_Unlock(mutex_);
    }
    ~FullRelease() {
        for (unsigned i = 0; i < depth_; ++i)
            Mutex_Lock(mutex_);
    }
    FullRelease(const FullRelease&) = delete;
    FullRelease& operator=(const FullRelease&) = delete;

private:
    NamedMutex* mutex_;
    unsigned depth_;
};

/// The frames that the task draws from. They belong to it alone; it frees them under GraphicsMutex.
struct BlinkFrames {
    Rect rect{};
    FrameSet* base = nullptr;
    FrameSet* bright = nullptr;
    FrameSet* plain = nullptr;
};

void FreeBlinkFrames(BlinkFrames& frames) {
    const MutexGuard graphics{GraphicsMutex};
    for (FrameSet** set : {&frames.base, &frames.bright, &frames.plain})
        FrameSet_Delete(std::exchange(*set, nullptr));
}

/// Takes over a new rectangle and its copy, if the game thread has changed them.
void TakeChange(BlinkFrames& frames) {
    if (!flashChanged.load())
        return;
    BlinkFrames old = frames;
    {
        const MutexGuard lock{flashLock};
        frames.rect = shared.rect;
        flashChanged = false;
        SyncWithRenderer();
        frames.base = Frame_Clone(FrameSet_FirstFrame(shared.saved));
        frames.bright = frames.plain = nullptr;
    }
    // The old frames are freed only after flashLock is let go, because FreeBlinkFrames takes
    // GraphicsMutex, which has to come first.
    FreeBlinkFrames(old);
}

// Returns a new frame set that the caller owns, or null if cloning fails. The bright look adds the
// base to its own copy at 127/255, so a channel of 100 comes out near 150.
FrameSet* PrepareLook(const BlinkFrames& frames, int level) {
    FrameSet* look = Frame_Clone(FrameSet_FirstFrame(frames.base));
    if (look == nullptr || level == kPlainLevel)
        return look;
    const ContextScope offScreen{MessageContext};
    Context_SetFrame(FrameSet_FirstFrame(look));
    Context_SetClipRect(nullptr);
    const DrawMode oldMode = Context_SetDrawMode({DrawKind::Additive, kBrighteningFactor});
    Draw_Stamp({{}, FrameSet_FirstFrame(frames.base)});
    Context_SetDrawMode(oldMode);
    Context_SetFrame(nullptr);
    return look;
}

void ShowLook(BlinkFrames& frames, int level) {
    const MutexGuard graphics{GraphicsMutex};
    FrameSet*& look = level == kBrightLevel ? frames.bright : frames.plain;
    if (look == nullptr)
        look = PrepareLook(frames, level);
    // StoreRectangle runs with GraphicsMutex held, so a change made while this thread waited for
    // the mutex shows here; stamping the stale look would paint over an area already restored.
    if (look == nullptr || flashChanged.load())
        return;
    const ContextScope screen{ScreenContext};
    Rect whole{};
    Context_GetClipRect(whole);
    // Coordinates count from the clip rect's corner, so a stamp at the origin lands on the
    // rectangle.
    Context_SetClipRect(&frames.rect);
    Draw_Stamp({{}, FrameSet_FirstFrame(look)});
    Context_SetClipRect(&whole);
}

int FlashRectTask(void* data) {
    auto* task = static_cast<TaskSlot*>(data);
    BlinkFrames frames;
    int level = kBrightLevel;
    Ticks wake = Time_Now();
    while (Task_TestState(task, kTaskExitRequested) == 0) {
        TakeChange(frames);
        if (frames.rect.extent.width != 0) {
            ShowLook(frames, level);
            level = level == kBrightLevel ? kPlainLevel : kBrightLevel;
        }
        SyncWithRenderer();
        // Adding to the previous deadline keeps the rhythm free of drift, and the signed
        // difference still compares rightly when the tick counter wraps. A sleep that ends early
        // is resumed.
        wake += kBlinkInterval;
        while (Task_TestState(task, kTaskExitRequested) == 0 && static_cast<std::int32_t>(Time_Now() - wake) < 0)
            Thread_SleepUntil(wake);
    }
    FreeBlinkFrames(frames);
    {
        // Clearing the slot before FinishTask keeps StopTask and ChangeFlash from picking up a
        // finished task.
        const MutexGuard lock{flashLock};
        shared.task = nullptr;
    }
    FinishTask(task);
    return 0;
}

/// The flash's new rectangle on the screen; width 0 to stop.
void StoreRectangle(const Rect& old, const Rect& next) {
    const MutexGuard lock{flashLock};
    shared.rect = next;
    const ContextScope screen{ScreenContext};
    Rect whole{};
    Context_GetClipRect(whole);
    Context_SetClipRect(nullptr);
    // The old area is put back before the new one is copied; with overlapping rectangles the copy
    // would otherwise include the highlight.
    if (old.extent.width != 0 && old != next) {
        if (shared.saved != nullptr)
            Draw_Stamp({old.corner, FrameSet_FirstFrame(shared.saved)});
        else
            LogPrint(LogLevel::Debug, "Couldn't locate flash_screen_rect");
        FrameSet_Delete(std::exchange(shared.saved, nullptr));
    }
    if (next.extent.width != 0) {
        FrameSet_Delete(std::exchange(shared.saved, nullptr));
        shared.saved = LoadDisplayPixmap(next, nullptr);
    }
    Context_SetClipRect(&whole);
    flashChanged = true;
}

void StopTask() {
    TaskSlot* task = nullptr;
    {
        // The lock covers only the read: the task needs flashLock itself before it can end, so
        // holding it during the wait would block both.
        const MutexGuard lock{flashLock};
        task = shared.task;
    }
    if (task == nullptr)
        return;
    const FullRelease graphics{GraphicsMutex};
    Task_Stop(task);
}

void ChangeFlash(const Rect* screenRect) {
    if (flashLock == nullptr)
        flashLock = Mutex_Create("FlashRect Lock", 0);
    const Rect old = FlashRectangle();
    const bool starting = screenRect != nullptr && screenRect->extent.width != 0;
    if (!starting && old.extent.width == 0 && !FlashTaskRunning())
        return;
    // Stopping comes first, since StoreRectangle then leaves no saved copy for a running task to
    // clone. A move keeps the task and only hands it new values.
    if (!starting)
        StopTask();
    StoreRectangle(old, starting ? *screenRect : Rect{old.corner, {}});
    if (!starting)
        return;
    const MutexGuard lock{flashLock};
    if (shared.task == nullptr)
        shared.task = Task_Start(FlashRectTask, kTaskStackSize, "flash rectangle");
}

} // namespace

void SetFlashRectangle(const Rect* rect) {
    if (rect == nullptr || rect->extent.width == 0) {
        ChangeFlash(nullptr);
        return;
    }
    Rect clip{};
    Context_GetClipRect(clip);
    const Rect onScreen{rect->corner + clip.corner, rect->extent};
    ChangeFlash(&onScreen);
}

void SetFlashRectangle(FlashArea area) {
    const bool iconMenus = opt_textmenu == PresentationStyle::ThreeDo;
    // With text menus, StatusMenu passes null and so also stops a flash that is already running.
    ChangeFlash(area == FlashArea::StatusMenuAlways || iconMenus ? &kStatusMenuArea : nullptr);
}

Rect FlashRectangle() {
    if (flashLock == nullptr)
        return {};
    const MutexGuard lock{flashLock};
    return shared.rect;
}

bool FlashTaskRunning() {
    if (flashLock == nullptr)
        return false;
    const MutexGuard lock{flashLock};
    return shared.task != nullptr;
}
