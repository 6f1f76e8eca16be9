// The main thread's side of the draw queue: executing the commands on the screens.

#include "graphics/canvas.h"
#include "graphics/color_map.h"
#include "graphics/dirty_box.h"
#include "graphics/display.h"
#include "graphics/draw_command.h"
#include "graphics/image.h"
#include "platform/main_wake.h"
#include "support/clock.h"
#include "support/log.h"
#include "support/memory.h"

#include <algorithm>
#include <utility>

namespace {

/// A flush longer than this shuts the producers out, so that they cannot prolong it without end.
constexpr int kMaxOpenFlush = 4096;

constexpr Ticks kFrameRatePeriod = 8;

/// What changes the picture without anything being drawn.
struct Overlays {
    int fade = kFadeAmountNormal;
    int transition = kNoTransition;

    friend bool operator==(Overlays, Overlays) = default;
};

// Frames and ticks since the last log line, and the time of the latest call of DCQ_CountFrame.
struct FrameRate {
    int frames = 0;
    Ticks accumulated = 0;
    Ticks previous = 0;
};

Overlays lastOverlays;
FrameRate frameRate;

// Notes what the next composition has to show again. The main screen adds just the area to the
// dirty box, the transition screen marks everything, and the extra screen needs nothing because it
// is never shown.
void MarkDrawn(Screen screen, const Rect& area) {
    if (screen == Screen::Main && !area.empty())
        BBox_addRect(area);
    else if (screen == Screen::Transition)
        PGX_MarkScreenDirty();
}

void Execute(const LineCommand& command) {
    const auto [a, b] = command.line;
    PGX_DrawCanvas_Line(a.x, a.y, b.x, b.y, command.color, command.mode, PGX_ScreenCanvas(command.destination));
    // Each end point counts as a rect of one pixel, so their union bounds the line in whichever
    // direction it runs: (2, 5) to (10, 3) gives corner (2, 3) and extent 9 by 3.
    Rect line;
    UnionRect({a, {1, 1}}, {b, {1, 1}}, line);
    MarkDrawn(command.destination, line);
}

void Execute(const RectCommand& command) {
    PGX_DrawCanvas_Rect(command.rect, command.color, command.mode, PGX_ScreenCanvas(command.destination));
    MarkDrawn(command.destination, command.rect);
}

void Execute(const ImageCommand& command) {
    // The draw call returns the area it touched, which depends on scale and hot spot and isn't
    // known from the command alone.
    MarkDrawn(command.destination,
              PGX_DrawCanvas_Image(command.image, command.at.x, command.at.y, command.scale, command.method,
                                   command.colorMap, command.mode, PGX_ScreenCanvas(command.destination)));
}

void Execute(const FilledImageCommand& command) {
    MarkDrawn(command.destination,
              PGX_DrawCanvas_FilledImage(command.image, command.at.x, command.at.y, command.scale, command.method,
                                         command.color, command.mode, PGX_ScreenCanvas(command.destination)));
}

void Execute(const FontCharCommand& command) {
    MarkDrawn(command.destination, PGX_DrawCanvas_FontChar(command.glyph, command.backing, command.at.x, command.at.y,
                                                           command.mode, PGX_ScreenCanvas(command.destination)));
}

void Execute(const CopyCommand& command) {
    PGX_DrawCanvas_CopyRect(PGX_ScreenCanvas(command.source), command.rect, PGX_ScreenCanvas(command.destination),
                            command.rect.corner);
    MarkDrawn(command.destination, command.rect);
}

void Execute(const CopyToImageCommand& command) {
    if (command.image == nullptr) {
        LogPrint(LogLevel::Debug, "DCQ ERROR: COPYTOIMAGE passed null image ptr");
        return;
    }
    // Game-side threads may draw into this image at the same time, and PGX_DrawImage_Invalidate
    // requires the lock as well.
    const MutexGuard guard{command.image->lock};
    PGX_DrawCanvas_CopyRect(PGX_ScreenCanvas(command.source), command.rect, command.image->normal, {0, 0});
    PGX_DrawImage_Invalidate(*command.image);
}

void Execute(const ClipCommand& command) {
    // A width of 0 stands for no clipping. The canvas and the dirty box get the same clip, so that
    // the box doesn't grow past what can be drawn.
    const Rect* clip = command.rect.extent.width != 0 ? &command.rect : nullptr;
    PGX_DrawCanvas_SetClipRect(PGX_ScreenCanvas(Screen::Main), clip);
    BBox_setClip(clip);
}

void Execute(const MipmapCommand& command) {
    PGX_DrawImage_SetMipmap(command.image, command.mipmap, command.hotSpot.x, command.hotSpot.y);
}

void Execute(const DeleteImageCommand& command) {
    // Commands popped earlier have finished with the image by now. It may still survive as the
    // mipmap of another.
    PGX_DrawImage_Delete(command.image);
}

void Execute(const DeleteDataCommand& command) {
    HRelease(command.block);
}

void Execute(const SignalCommand& command) {
    // Reached only after the commands popped before it were executed, which is what a waiting
    // thread relies on.
    Semaphore_Post(command.semaphore);
}

bool SetMode(const ReinitVideoCommand& mode) {
    return PGX_RestartVideo(mode.driver, mode.flags, mode.width, mode.height) == 0;
}

void Execute(const ReinitVideoCommand& command) {
    // Read before the attempt, so that going back doesn't depend on what a failed restart leaves
    // in these globals.
    const ReinitVideoCommand previous{VideoDriver, GfxFlags, VideoWidth, VideoHeight};
    if (!SetMode(command)) {
        LogPrint(LogLevel::Error, "Could not provide requested mode: reverting to last known driver.");
        if (!SetMode(previous))
            LogFatal("Couldn't reinit at that point either. Your video has been somehow tied in knots.");
    }
    // The new mode has shown nothing yet, so the whole screen has to be composed, not just a dirty
    // area.
    PGX_MarkScreenDirty();
    PGX_ComposeAndSwap(Redraw::ModeChange);
}

void Execute(const CallbackCommand& command) {
    command.function(command.argument);
}

void DCQ_CountFrame() {
    const Ticks now = Time_Now();
    const Ticks delta = now - std::exchange(frameRate.previous, now);
    frameRate.accumulated += delta;
    // The sum was at most 8 before this call, so passing the limit means that delta is above 0 and
    // both divisions below are defined.
    if (frameRate.accumulated <= kFrameRatePeriod)
        return;
    // The first figure comes from the latest interval alone, the second from the whole period.
    // Three frames at intervals of 3 ticks add up to 9, which is over 8, and are logged as 3
    // frames in 9 ticks.
    const double perSecond = kTicksPerSecond;
    LogPrint(LogLevel::User, "fps %.2f, effective %.2f", perSecond / delta,
             frameRate.frames * perSecond / frameRate.accumulated);
    // The time is kept, so that the next interval starts here and not at 0.
    frameRate = {.previous = now};
}

void ExecuteVisibleCommands() {
    bool holding = false;
    for (int executed = 0;; ++executed) {
        // Counts what is done plus what is waiting: 4000 executed and 97 visible make 4097, so the
        // queue is locked. From then on it can only shrink, and the loop ends when it is empty.
        // The flag prevents a second lock and pairs the first with its unlock.
        if (!holding && executed + DCQ_VisibleCount() > kMaxOpenFlush) {
            DCQ_LockWithRoom(kNoRoom);
            holding = true;
        }
        const std::optional<DrawCommand> command = DCQ_Pop();
        if (!command)
            break;
        // Overload resolution picks the function, so a new kind of command needs its own Execute
        // before this compiles.
        std::visit([](const auto& kind) { Execute(kind); }, *command);
    }
    if (holding)
        DCQ_Unlock();
}

/// Notes the present fade and transition; true when they differ from the last ones noted.
bool NoteOverlays() {
    const Overlays now{CMap_GetFadeAmount(), TransitionAmount};
    // Stores the new state and compares the old one with it, so each change is reported once.
    return std::exchange(lastOverlays, now) != now;
}

/// Executes what is visible, or composes a fade that moved. False when there was nothing to do.
bool DrainVisibleCommands() {
    if (DCQ_VisibleCount() != 0) {
        if (GfxFlags.has(GfxFlag::ShowFps))
            DCQ_CountFrame();
        // Emptied before the commands run, so that the box covers this flush only.
        BBox_reset();
        ExecuteVisibleCommands();
        // Noted before composing, with the result ignored, because the picture is composed anyway.
        // If a fade moves on in the meantime, the next call sees the difference and composes
        // again.
        NoteOverlays();
        PGX_ComposeAndSwap(Redraw::Dirty);
        if (GfxFlags.has(GfxFlag::ShowFps))
            ++frameRate.frames;
        return true;
    }
    if (NoteOverlays()) {
        PGX_ComposeAndSwap(Redraw::Fading);
        return true;
    }
    return false;
}

/// A fade moves with the clock, not with commands, so while one shows the picture is composed anew this often.
constexpr std::chrono::milliseconds kFadeStep{10};
/// Without a descriptor to wait on, the window's events are pumped at least this often.
constexpr std::chrono::milliseconds kEventPoll{10};

bool OverlaysShowing() {
    // A finished fade to black still counts, as it differs from the defaults. The second test
    // catches a fade that has started but not yet moved the amount.
    return lastOverlays != Overlays{} || CMap_FadeRunning();
}

} // namespace

void PGX_DrainDrawQueue() {
    // Waiting for the producers is no time of the game's, even when the renderer's thread drives its clock.
    if (!DrainVisibleCommands())
        Thread_PauseForOthers();
    // Commands that were executed have left room in the queue, so producers waiting for it can go
    // on.
    DCQ_WakeProducers();
}

void PGX_DrainDrawQueueOrWait(std::chrono::milliseconds idle) {
    if (DrainVisibleCommands()) {
        DCQ_WakeProducers();
        return;
    }
    const int events = PGX_EventDescriptor();
    // The two limits only ever shorten the wait: an idle time of 100 ms becomes 10 ms without a
    // descriptor, while one of 5 ms stays.
    if (events < 0)
        idle = std::min(idle, kEventPoll);
    if (OverlaysShowing())
        idle = std::min(idle, kFadeStep);
    // MainWake_Ring is how other threads announce work, such as a new fade or a step of a
    // transition.
    MainWake_Sleep(events, idle);
    DCQ_WakeProducers();
}
