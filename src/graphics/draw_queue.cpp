// The ring of draw commands, and those who fill it.

#include "graphics/draw_queue.h"

#include "graphics/canvas.h"
#include "graphics/context.h"
#include "graphics/dirty_box.h"
#include "graphics/display.h"
#include "graphics/draw_command.h"
#include "graphics/frame.h"
#include "platform/main_wake.h"
#include "support/log.h"
#include "support/threads.h"

#include <array>
#include <thread>
#include <utility>

namespace {

// Indices into `commands`, guarded by ringLock. The visible commands start at front, those of open
// batches follow them, and size never exceeds fullSize.
struct Ring {
    int front = 0;    ///< The next command to execute.
    int size = 0;     ///< The commands that the renderer may execute now.
    int fullSize = 0; ///< Those and the ones of open batches.
    int batchDepth = 0;
    std::thread::id renderer; ///< Nobody while the queue is closed.
};

NamedRecursiveMutex* const ringLock = RecursiveMutex_Create("DCQ", kLockClassTraced | kLockClassVideo);
NamedCondVar* const flushed = CondVar_Create("DCQ empty", kLockClassTraced | kLockClassVideo);
// Allocated once and never freed, so that a thread which still pushes while the process exits
// finds the array alive.
auto& commands = *new std::array<DrawCommand, DCQ_MAX>;
Ring ring;

/// The clip that the renderer was last sent. Guarded by GraphicsMutex.
Rect LastClip;

/// Commands became visible; the main thread is woken once the lock is free, lest it wake only to wait for it.
bool wakePending = false;

/// The caller holds the lock.
void DCQ_Publish() {
    // An open batch keeps its commands hidden. With size 3, fullSize 5 and no batch open, size
    // becomes 5 and the renderer may run two more.
    if (ring.batchDepth != 0 || ring.size == ring.fullSize)
        return;
    ring.size = ring.fullSize;
    wakePending = true;
}

/// Gives up one hold of the lock, and wakes the main thread if this was the last.
void ReleaseRing(NamedRecursiveMutex* lock) {
    // Decided before the unlock, as the lock guards wakePending. An inner release leaves the flag
    // set for the outermost one, because the exchange runs only at depth 1.
    const bool wake = RecursiveMutex_Depth(lock) == 1 && std::exchange(wakePending, false);
    RecursiveMutex_Unlock(lock);
    if (wake)
        MainWake_Ring();
}

using RingGuard = LockScope<NamedRecursiveMutex, RecursiveMutex_Lock, ReleaseRing>;

// False for every thread while the queue is closed, since no running thread has the default id.
bool OnRendererThread() {
    const RingGuard guard{ringLock};
    return ring.renderer == std::this_thread::get_id();
}

/// The caller holds the lock, which is given up meanwhile however often it was taken.
void DCQ_WaitForRoom(int requested) {
    LogPrint(LogLevel::Debug,
             "DCQ overload (Size = %d, FullSize = %d, Requested = %d).  Sleeping until renderer is done.", ring.size,
             ring.fullSize, requested);
    // Commands of an open batch are invisible to the renderer, which could then never make room. A
    // batch that overflows the ring therefore appears in parts.
    DCQ_UnbatchAll();
    // All holds must go, or the renderer could not take the lock to pop. The count is kept so that
    // the same number can be taken again below.
    const unsigned depth = RecursiveMutex_Depth(ringLock);
    for (unsigned i = 0; i < depth; ++i)
        ReleaseRing(ringLock);
    // The renderer cannot wait for itself, so it makes the room by executing the queue here.
    if (OnRendererThread())
        PGX_DrainDrawQueue();
    else
        CondVar_Wait(flushed);
    // Restores the caller's depth, so that its own unlocks still balance. Others may have filled
    // the ring meanwhile, which is why DCQ_LockWithRoom checks again.
    for (unsigned i = 0; i < depth; ++i)
        RecursiveMutex_Lock(ringLock);
    LogPrint(LogLevel::Debug, "DCQ clear (Size = %d, FullSize = %d).  Continuing.", ring.size, ring.fullSize);
}

// Gives both spellings of unscaled one form: 0 and 256 are stored as 0, while 128 stays 128.
int StoredScale(int scale) {
    return IsScaled(scale) ? scale : 0;
}

} // namespace

void DCQ_Init() {
    const RingGuard guard{ringLock};
    // The fields not named return to zero, so queued commands are dropped without being executed
    // and open batches are forgotten.
    ring = {.renderer = std::this_thread::get_id()};
    // The producers now send no clip until one is set, so the screen must not keep one from before.
    LastClip = {};
    PGX_DrawCanvas_SetClipRect(PGX_ScreenCanvas(Screen::Main), nullptr);
    BBox_init(ScreenWidth, ScreenHeight);
}

void DCQ_Uninit() {
    const RingGuard guard{ringLock};
    // With no renderer, DCQ_VisibleCount reports 0 and DCQ_Pop hands out nothing, although
    // commands can still be pushed.
    ring.renderer = {};
}

void DCQ_Batch() {
    const RingGuard guard{ringLock};
    ++ring.batchDepth;
}

void DCQ_Unbatch() {
    const RingGuard guard{ringLock};
    // DCQ_UnbatchAll may already have ended this batch. A depth below 0 would keep later commands
    // hidden, as DCQ_Publish acts only at exactly 0.
    if (ring.batchDepth > 0)
        --ring.batchDepth;
    DCQ_Publish();
}

void DCQ_UnbatchAll() {
    const RingGuard guard{ringLock};
    ring.batchDepth = 0;
    DCQ_Publish();
}

void DCQ_LockWithRoom(int requested) {
    RecursiveMutex_Lock(ringLock);
    // One slot stays free: a request for 1 waits while fullSize is 16383 or more. kNoRoom raises
    // the limit to 16385, which is never reached, so it never waits. A request must be smaller
    // than DCQ_MAX, or even an empty ring would not satisfy it.
    while (ring.fullSize >= DCQ_MAX - requested)
        DCQ_WaitForRoom(requested);
}

void DCQ_Unlock() {
    ReleaseRing(ringLock);
}

void DCQ_Push(const DrawCommand& command) {
    DCQ_LockWithRoom(1);
    // The slot after the last queued command, hidden ones included. With front 16380 and fullSize
    // 10 it is (16390 % 16384), slot 6.
    commands[(ring.front + ring.fullSize) % DCQ_MAX] = command;
    ++ring.fullSize;
    DCQ_Publish();
    DCQ_Unlock();
}

void DCQ_PushClipped(const DrawCommand& command) {
    const Frame* frame = Context_GetFrame();
    if (frame != nullptr && frame->kind == FrameKind::Screen) {
        const Rect clip = CurrentContext != nullptr ? CurrentContext->clip : Rect{};
        // Sent only on a change, and ahead of the drawing that it applies to. GraphicsMutex keeps
        // LastClip in step with the order of the queue.
        if (clip != LastClip) {
            LastClip = clip;
            DCQ_Push(ClipCommand{clip});
        }
    }
    DCQ_Push(command);
}

int DCQ_VisibleCount() {
    const RingGuard guard{ringLock};
    return ring.renderer == std::thread::id{} ? 0 : ring.size;
}

std::optional<DrawCommand> DCQ_Pop() {
    const RingGuard guard{ringLock};
    if (ring.size == 0 || ring.renderer == std::thread::id{})
        return std::nullopt;
    // The slot is counted as free below, but the result is copied out before the guard releases
    // the lock, so no producer can overwrite it first.
    const DrawCommand& command = commands[ring.front];
    ring.front = (ring.front + 1) % DCQ_MAX;
    --ring.size;
    --ring.fullSize;
    return command;
}

void DCQ_WakeProducers() {
    CondVar_Broadcast(flushed);
}

void SyncWithRenderer() {
    if (OnRendererThread()) {
        DCQ_UnbatchAll();
        if (DCQ_VisibleCount() != 0)
            PGX_DrainDrawQueue();
        return;
    }
    const ThreadLocalRecord* local = Thread_GetLocal();
    if (local == nullptr)
        LogFatal("SyncWithRenderer(): this thread has no renderer to wait for");
    // The lock is held from here until the signal is queued, so no other thread can open a batch
    // in between and hide it. As room is already there, the push does not have to wait.
    DCQ_LockWithRoom(1);
    DCQ_UnbatchAll();
    DCQ_Push(SignalCommand{local->flushGraphics});
    DCQ_Unlock();
    // Waits only after releasing the lock, which the renderer needs to reach the signal.
    Semaphore_Wait(local->flushGraphics);
}

void DCQ_PushLine(int x1, int y1, int x2, int y2, Color color, DrawMode mode, Screen destination) {
    DCQ_PushClipped(LineCommand{{{x1, y1}, {x2, y2}}, color, mode, destination});
}

void DCQ_PushRect(const Rect* rect, Color color, DrawMode mode, Screen destination) {
    DCQ_PushClipped(RectCommand{Screen_RectOrWhole(rect), color, mode, destination});
}

void DCQ_PushImage(PGX_Image* image, int x, int y, int scale, ScaleMethod method, ColorMap* colorMap, DrawMode mode,
                   Screen destination) {
    DCQ_PushClipped(ImageCommand{image, colorMap, {x, y}, StoredScale(scale), mode, method, destination});
}

void DCQ_PushFilledImage(PGX_Image* image, int x, int y, int scale, ScaleMethod method, Color color, DrawMode mode,
                         Screen destination) {
    DCQ_PushClipped(FilledImageCommand{image, color, {x, y}, StoredScale(scale), mode, method, destination});
}

void DCQ_PushFontChar(const Glyph* glyph, PGX_Image* backing, int x, int y, DrawMode mode, Screen destination) {
    DCQ_PushClipped(FontCharCommand{glyph, backing, {x, y}, mode, destination});
}

void DCQ_PushCopy(const Rect* rect, Screen source, Screen destination) {
    DCQ_PushClipped(CopyCommand{Screen_RectOrWhole(rect), source, destination});
}

void DCQ_PushCopyToImage(PGX_Image* image, const Rect& rect, Screen source) {
    DCQ_PushClipped(CopyToImageCommand{image, rect, source});
}

void DCQ_PushMipmap(PGX_Image* image, PGX_Image* mipmap, int hotX, int hotY) {
    // This and the pushes below bypass DCQ_PushClipped, which reads the current context and
    // LastClip and so needs GraphicsMutex.
    DCQ_Push(MipmapCommand{image, mipmap, {hotX, hotY}});
}

void DCQ_PushDeleteImage(PGX_Image* image) {
    if (image != nullptr)
        DCQ_Push(DeleteImageCommand{image});
}

void DCQ_PushDeleteData(void* block) {
    if (block != nullptr)
        DCQ_Push(DeleteDataCommand{block});
}

void DCQ_PushReinitVideo(GfxDriver driver, Flags<GfxFlag> flags, int width, int height) {
    DCQ_Push(ReinitVideoCommand{driver, flags, width, height});
}

void DCQ_PushCallback(void (*function)(void*), void* argument) {
    DCQ_Push(CallbackCommand{function, argument});
}
