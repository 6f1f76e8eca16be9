#pragma once

// The draw-command queue: game-side threads fill it, and the main thread executes it on the screens.
// Pushing allocates nothing. Those who push drawing hold GraphicsMutex, as the current context's clip goes along.

#include <chrono>

#include "graphics/color.h"
#include "graphics/display.h"
#include "graphics/draw_mode.h"
#include "graphics/geometry.h"
#include "graphics/screen.h"

struct ColorMap;
struct Glyph;
struct PGX_Image;

/// The size of the ring; a producer that finds it full waits for the renderer.
constexpr int DCQ_MAX = 16384;

/// Empties the queue and makes the calling thread the renderer.
void DCQ_Init();

/// Nothing is executed from now on. Any thread may call this: the locks stay, as others may still be using them.
void DCQ_Uninit();

/// Executes every visible command and presents the result; with nothing to draw it yields. For those who turn a loop
/// of their own around it.
void PGX_DrainDrawQueue();

/// The main thread's turn: as PGX_DrainDrawQueue, but with nothing to draw it sleeps until commands become visible,
/// another thread wakes it, the window has events, or `idle` has passed.
void PGX_DrainDrawQueueOrWait(std::chrono::milliseconds idle);

// Commands become visible to the renderer when the outermost batch ends. All threads share one batch depth.

void DCQ_Batch();
void DCQ_Unbatch();
void DCQ_UnbatchAll();

inline void Gfx_Batch() {
    DCQ_Batch();
}

inline void Gfx_Unbatch() {
    DCQ_Unbatch();
}

/// A batch for a scope: what is drawn inside appears at once when it ends.
class [[nodiscard]] DrawBatch {
public:
    DrawBatch() { Gfx_Batch(); }
    ~DrawBatch() { Gfx_Unbatch(); }
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;
};

/// Ends all open batches and returns when everything queued so far has been executed.
/// On the renderer's own thread it executes the queue itself.
void SyncWithRenderer();

// Drawing. A null rect means the whole screen.

void DCQ_PushLine(int x1, int y1, int x2, int y2, Color color, DrawMode mode, Screen destination);
void DCQ_PushRect(const Rect* rect, Color color, DrawMode mode, Screen destination);

/// Takes over one reference to the colour map, which may be null.
void DCQ_PushImage(PGX_Image* image, int x, int y, int scale, ScaleMethod method, ColorMap* colorMap, DrawMode mode,
                   Screen destination);
void DCQ_PushFilledImage(PGX_Image* image, int x, int y, int scale, ScaleMethod method, Color color, DrawMode mode,
                         Screen destination);
void DCQ_PushFontChar(const Glyph* glyph, PGX_Image* backing, int x, int y, DrawMode mode, Screen destination);
void DCQ_PushCopy(const Rect* rect, Screen source, Screen destination);
void DCQ_PushCopyToImage(PGX_Image* image, const Rect& rect, Screen source);

// Everything else; any thread may push these without GraphicsMutex.

/// Lends the image a half-size version of itself for trilinear scaling.
void DCQ_PushMipmap(PGX_Image* image, PGX_Image* mipmap, int hotX, int hotY);

/// Deletes the image after every command queued before. Null queues nothing.
void DCQ_PushDeleteImage(PGX_Image* image);

/// The same for a block from HMalloc.
void DCQ_PushDeleteData(void* block);

/// Changes the video mode; when that fails, the present mode comes back.
void DCQ_PushReinitVideo(GfxDriver driver, Flags<GfxFlag> flags, int width, int height);

/// Has the main thread call the function.
void DCQ_PushCallback(void (*function)(void*), void* argument);
