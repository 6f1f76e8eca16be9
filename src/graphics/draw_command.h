#pragma once

// The inside of the draw queue, shared by the ring, its producers and the renderer. The game uses draw_queue.h.

#include "graphics/draw_queue.h"
#include "support/locks.h"

#include <optional>
#include <variant>

struct LineCommand {
    Line line;
    Color color;
    DrawMode mode;
    Screen destination;
};

struct RectCommand {
    Rect rect;
    Color color;
    DrawMode mode;
    Screen destination;
};

struct ImageCommand {
    PGX_Image* image;
    ColorMap* colorMap; ///< A reference, which drawing releases.
    Point at;
    int scale;
    DrawMode mode;
    ScaleMethod method;
    Screen destination;
};

struct FilledImageCommand {
    PGX_Image* image;
    Color color;
    Point at;
    int scale;
    DrawMode mode;
    ScaleMethod method;
    Screen destination;
};

struct FontCharCommand {
    const Glyph* glyph;
    PGX_Image* backing;
    Point at;
    DrawMode mode;
    Screen destination;
};

struct CopyCommand {
    Rect rect;
    Screen source;
    Screen destination;
};

struct CopyToImageCommand {
    PGX_Image* image;
    Rect rect;
    Screen source;
};

/// Clips the main screen; a width of 0 lifts the clip.
struct ClipCommand {
    Rect rect;
};

struct MipmapCommand {
    PGX_Image* image;
    PGX_Image* mipmap;
    Point hotSpot;
};

struct DeleteImageCommand {
    PGX_Image* image;
};

struct DeleteDataCommand {
    void* block;
};

struct SignalCommand {
    NamedSemaphore* semaphore;
};

struct ReinitVideoCommand {
    GfxDriver driver;
    Flags<GfxFlag> flags;
    int width;
    int height;
};

struct CallbackCommand {
    void (*function)(void*);
    void* argument;
};

using DrawCommand = std::variant<LineCommand, RectCommand, ImageCommand, FilledImageCommand, FontCharCommand,
                                 CopyCommand, CopyToImageCommand, ClipCommand, MipmapCommand, DeleteImageCommand,
                                 DeleteDataCommand, SignalCommand, ReinitVideoCommand, CallbackCommand>;

/// Asks DCQ_LockWithRoom for the lock alone.
constexpr int kNoRoom = -1;

/// Takes "DCQ", having waited until that many commands fit. DCQ_Unlock releases it.
void DCQ_LockWithRoom(int requested);
void DCQ_Unlock();

void DCQ_Push(const DrawCommand& command);

/// Pushes drawing. While a screen frame is current, any change of the clip goes first.
void DCQ_PushClipped(const DrawCommand& command);

// For the renderer.

int DCQ_VisibleCount();
std::optional<DrawCommand> DCQ_Pop();

/// Lets the producers that wait for room look again.
void DCQ_WakeProducers();
