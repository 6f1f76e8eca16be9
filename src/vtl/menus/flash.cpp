/*
 * Pulses a rectangle through the phases Rise, High, Fall and Low. The clock gives the progress
 * within the phase, progress gives a level between low and high, and the level is rendered into a
 * pixmap from the saved background and the images, then stamped over the rectangle. Rendered
 * levels stay in a cache while the look is unchanged. A change of look therefore runs between
 * Flash_preUpdate, which puts the background back and empties the cache, and Flash_postUpdate,
 * which saves the background anew. Flash_start comes first, since updates do nothing until then.
 */
#include "vtl/menus/flash.h"

#include <algorithm>
#include <array>
#include <vector>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/graphics_lock.h"
#include "support/log.h"
#include "support/owned.h"
#include "vtl/screen/screen_drawing.h"

namespace {

enum class FlashKind { Scaled, CrossFade, Added };

constexpr std::size_t kPhaseCount = 4;
constexpr Ticks kDefaultHoldTicks = kTicksPerSecond / 8;
constexpr int kDefaultCacheSize = 9;
constexpr int kNothingDrawn = -1;

using LevelFrame = Owned<FrameSet, FrameSet_Delete>;

/// How far the pulse is on its way from low to high: `done` out of `total`.
struct Progress {
    std::int64_t done;
    std::int64_t total;
};

} // namespace

struct FlashContext {
    DrawContext* context = nullptr;
    Rect rect{};
    SavedArea background{};
    FlashKind kind = FlashKind::Scaled;
    Frame* image = nullptr;       ///< The one that is added, or that a cross-fade starts from.
    Frame* targetImage = nullptr; ///< The one that a cross-fade leads to.
    int low = 0;
    int high = 1;
    int divisor = 1;

    // Indexed by FlashPhase, so the order is Rise, High, Fall, Low. The ramps of no length are
    // skipped, which makes a new flash jump.
    std::array<Ticks, kPhaseCount> phaseTimes{0, kDefaultHoldTicks, 0, kDefaultHoldTicks};
    Ticks frameInterval = 0;
    FlashPhase phase = FlashPhase::Low;
    Ticks phaseStart = 0;
    Ticks lastFrame = 0;
    bool started = false;
    bool held = false;

    std::vector<LevelFrame> cache = std::vector<LevelFrame>(kDefaultCacheSize);
    int drawnIndex = kNothingDrawn;
};

namespace {

Ticks PhaseTime(const FlashContext& flash) {
    return flash.phaseTimes[static_cast<std::size_t>(flash.phase)];
}

bool IsRamping(const FlashContext& flash) {
    return flash.phase == FlashPhase::Rise || flash.phase == FlashPhase::Fall;
}

void NextPhase(FlashContext& flash) {
    flash.phase = static_cast<FlashPhase>((static_cast<std::size_t>(flash.phase) + 1) % kPhaseCount);
}

void SkipEmptyPhases(FlashContext& flash) {
    // At most one round: if each phase is empty, the flash ends in the phase it began with instead
    // of looping forever.
    for (std::size_t tries = 0; tries < kPhaseCount && PhaseTime(flash) == 0; ++tries)
        NextPhase(flash);
}

Progress CurrentProgress(const FlashContext& flash) {
    const Ticks length = PhaseTime(flash);
    if (!IsRamping(flash) || length == 0)
        return {flash.phase == FlashPhase::High ? 1 : 0, 1};
    // A late update is cut off at the end of the phase. After 30 of 100 ticks a rise stands at
    // 30/100 and a fall at 70/100.
    const Ticks elapsed = std::min(Time_Now() - flash.phaseStart, length);
    return {flash.phase == FlashPhase::Rise ? elapsed : length - elapsed, length};
}

std::int16_t LevelAt(const FlashContext& flash, Progress at) {
    // With low 0, high 1 and divisor 1, a progress of 30/100 gives 30 * 255 / 100 = 76.
    const std::int64_t weight = (at.total - at.done) * flash.low + at.done * flash.high;
    return static_cast<std::int16_t>(weight * kFullStrength / (flash.divisor * at.total));
}

void StampInMode(const Stamp& stamp, DrawMode mode) {
    Context_SetDrawMode(mode);
    Draw_Stamp(stamp);
}

LevelFrame RenderLevel(const FlashContext& flash, std::int16_t level) {
    static DrawContext* const renderContext = Context_New();
    LevelFrame result{FrameSet_New(FrameSetFlag::Pixmap, flash.rect.extent.width, flash.rect.extent.height, 1)};
    ContextScope scope{renderContext};
    Context_SetFrame(FrameSet_FirstFrame(result.get()));
    // The context is shared by all flashes and keeps the mode of the last StampInMode, which must
    // not affect the first stamp here.
    Context_SetDrawMode({});

    Frame* const background = flash.background.frame();
    switch (flash.kind) {
    case FlashKind::Scaled:
        ClearToColor(kTransparent);
        StampInMode({{}, background}, {DrawKind::Additive, level});
        break;
    case FlashKind::CrossFade:
        // The start image goes down whole and the target over it with the level as alpha: level 0
        // shows the first, full strength the second.
        Draw_Stamp({{}, flash.image ? flash.image : background});
        StampInMode({{}, flash.targetImage ? flash.targetImage : background}, {DrawKind::Alpha, level});
        break;
    case FlashKind::Added:
        Draw_Stamp({{}, background});
        StampInMode({Frame_GetHotSpot(flash.image), flash.image}, {DrawKind::Additive, level});
        break;
    }
    return result;
}

void StampLevel(const FlashContext& flash, const LevelFrame& level) {
    ContextScope scope{flash.context};
    Draw_Stamp({flash.rect.corner, FrameSet_FirstFrame(level.get())});
}

void DrawCurrentLevel(FlashContext& flash) {
    if (flash.rect.empty())
        return;
    MutexGuard graphics{GraphicsMutex};
    const Progress now = CurrentProgress(flash);
    // Signed, so an empty cache gives -1; with no slot or a single one, the exact level is
    // rendered each time.
    const std::int64_t lastStep = std::ssize(flash.cache) - 1;
    if (lastStep < 1) {
        StampLevel(flash, RenderLevel(flash, LevelAt(flash, now)));
        return;
    }
    // Rounds to the nearest step: with 9 slots, 30/100 gives (50 + 8 * 30) / 100 = 2, and slot 2
    // is rendered at exactly 2/8.
    const auto step = static_cast<int>((now.total / 2 + lastStep * now.done) / now.total);
    if (step == flash.drawnIndex)
        return;
    LevelFrame& level = flash.cache[static_cast<std::size_t>(step)];
    if (!level)
        level = RenderLevel(flash, LevelAt(flash, {step, lastStep}));
    StampLevel(flash, level);
    flash.drawnIndex = step;
}

void SaveBackground(FlashContext& flash) {
    MutexGuard graphics{GraphicsMutex};
    ContextScope scope{flash.context};
    flash.background = SaveScreenArea(flash.rect);
    SyncWithRenderer();
}

/// Changes how the flash looks. A started one leaves no trace of its old look, and shows the new one at once.
template <class Change>
void Refresh(FlashContext& flash, Change change) {
    // The old look must be off the screen before the background is saved again, or the flash would
    // capture itself.
    Flash_preUpdate(flash);
    change();
    Flash_postUpdate(flash);
}

} // namespace

FlashContext* Flash_new(DrawContext* context) {
    return new FlashContext{.context = context};
}

FlashContext* Flash_newRect(DrawContext* context, const Rect& rect) {
    FlashContext* flash = Flash_new(context);
    flash->rect = rect;
    return flash;
}

FlashContext* Flash_newTransition(DrawContext* context, Point corner, Frame* from, Frame* to) {
    Rect bounds;
    Frame_GetRect(to ? to : from, bounds);
    FlashContext* flash = Flash_newRect(context, {corner, bounds.extent});
    flash->kind = FlashKind::CrossFade;
    flash->image = from;
    flash->targetImage = to;
    return flash;
}

FlashContext* Flash_newBlend(DrawContext* context, Point offset, Frame* image) {
    FlashContext* flash = Flash_new(context);
    flash->kind = FlashKind::Added;
    if (image)
        Flash_setImage(*flash, offset, image);
    return flash;
}

void Flash_free(FlashContext* flash) {
    // Flash_preUpdate takes the same mutex again, so the lock has to allow nesting in one thread.
    MutexGuard graphics{GraphicsMutex};
    if (flash)
        Flash_preUpdate(*flash);
    delete flash;
}

void Flash_setPhaseTimes(FlashContext& flash, Ticks rise, Ticks high, Ticks fall, Ticks low) {
    flash.phaseTimes = {rise, high, fall, low};
}

void Flash_setFrameInterval(FlashContext& flash, Ticks interval) {
    flash.frameInterval = interval;
}

void Flash_setBlend(FlashContext& flash, int low, int high, int divisor) {
    Refresh(flash, [&] {
        flash.low = low;
        flash.high = high;
        flash.divisor = divisor;
    });
}

void Flash_setRect(FlashContext& flash, const Rect& rect) {
    Refresh(flash, [&] { flash.rect = rect; });
}

Rect Flash_getRect(const FlashContext& flash) {
    return flash.rect;
}

void Flash_setImage(FlashContext& flash, Point offset, Frame* image) {
    Rect bounds;
    Frame_GetRect(image, bounds);
    Refresh(flash, [&] {
        flash.image = image;
        flash.rect = {bounds.corner + offset, bounds.extent};
    });
}

void Flash_setCacheSize(FlashContext& flash, int size) {
    MutexGuard graphics{GraphicsMutex};
    flash.cache = std::vector<LevelFrame>(static_cast<std::size_t>(std::max(size, 0)));
    flash.drawnIndex = kNothingDrawn;
}

int Flash_getCacheSize(const FlashContext& flash) {
    return static_cast<int>(flash.cache.size());
}

void Flash_start(FlashContext& flash) {
    if (flash.started) {
        LogPrint(LogLevel::Warning, "Flash_start() called on already started FlashContext.\n");
        return;
    }
    flash.started = true;
    flash.held = false;
    SaveBackground(flash);
    // The picture as it stands passes for the lowest level until the level first changes.
    flash.drawnIndex = 0;
    SkipEmptyPhases(flash);
    DrawCurrentLevel(flash);
}

void Flash_update(FlashContext& flash) {
    if (!flash.started || flash.held)
        return;
    const Ticks now = Time_Now();
    const bool phaseOver = now - flash.phaseStart >= PhaseTime(flash);
    if (IsRamping(flash))
        flash.lastFrame = now;
    else if (!phaseOver)
        return;
    if (phaseOver) {
        NextPhase(flash);
        SkipEmptyPhases(flash);
        // Counted from now and not from the planned end: a late update lengthens the pulse and
        // skips no phase.
        flash.phaseStart = now;
    }
    DrawCurrentLevel(flash);
}

void Flash_setPhase(FlashContext& flash, FlashPhase phase, Ticks elapsed) {
    flash.phase = phase;
    SkipEmptyPhases(flash);
    flash.lastFrame = Time_Now();
    // Elapsed time counts towards the phase reached after skipping, not towards an empty one that
    // was asked for.
    flash.phaseStart = flash.lastFrame - elapsed;
    if (flash.started)
        DrawCurrentLevel(flash);
}

void Flash_hold(FlashContext& flash) {
    flash.held = true;
}

void Flash_resume(FlashContext& flash) {
    // The phase start is not moved, so time spent held counts towards the phase.
    flash.held = false;
}

std::optional<Ticks> Flash_nextEventTime(const FlashContext& flash) {
    if (!flash.started || flash.held)
        return std::nullopt;
    return IsRamping(flash) ? flash.lastFrame + flash.frameInterval : flash.phaseStart + PhaseTime(flash);
}

void Flash_preUpdate(FlashContext& flash) {
    if (!flash.started)
        return;
    MutexGuard graphics{GraphicsMutex};
    ContextScope scope{flash.context};
    flash.background.restore();
    // Levels may have the old background blended in, so none can be kept.
    for (LevelFrame& level : flash.cache)
        level.reset();
}

void Flash_postUpdate(FlashContext& flash) {
    if (!flash.started)
        return;
    SaveBackground(flash);
    // Forces a stamp even if the step is the same as before the change.
    flash.drawnIndex = kNothingDrawn;
    DrawCurrentLevel(flash);
}
