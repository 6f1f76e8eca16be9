#pragma once

// Frames and their sets. For game-side threads, under GraphicsMutex wherever pixels or the current frame are touched.
// Every function accepts null and then gives null, false or zero.

#include "graphics/color.h"
#include "graphics/geometry.h"
#include "support/flags.h"

#include <span>
#include <vector>

struct FrameSet;
struct PGX_Image;

enum class FrameKind : uint8_t { Loaded, Memory, Screen };

enum class FrameSetFlag : uint8_t {
    Mask = 1,
    Pixmap = 2,       ///< The ordinary set.
    ScreenTarget = 4, ///< LoadDisplayPixmap may copy the screen into it.
    Alpha = 8,        ///< Its memory frames have an alpha channel.
};
using FrameSetFlags = Flags<FrameSetFlag>;

struct Frame {
    FrameKind kind = FrameKind::Loaded;
    uint16_t index = 0;
    Point hotSpot; ///< Drawing a frame at a point puts this pixel there; drawing into it starts from here.
    Extent size;
    PGX_Image* image = nullptr; ///< Null for screen frames and for memory frames without a size.
    FrameSet* owner = nullptr;
};

struct FrameSet {
    FrameSetFlags flags;
    std::vector<Frame> frames; ///< Never empty and never resized.
};

/// A frame with its hot spot at a point.
struct Stamp {
    Point origin;
    Frame* frame = nullptr;
};

// Sets

/// A set of blank frames; null unless the count is 1 to 65536.
FrameSet* FrameSet_Alloc(int count);
FrameSet* FrameSet_Create(int width, int count, FrameKind kind, FrameSetFlags flags, int height);

/// A set of memory frames, to draw into.
FrameSet* FrameSet_New(FrameSetFlags flags, int width, int height, int count);

/// A set of one frame that stands for the main screen. Its size goes to the two outs, where they are not null.
FrameSet* FrameSet_NewScreen(FrameSetFlags flags, int* width = nullptr, int* height = nullptr);

/// Frees the set at once, and its images when the renderer is done with them. No context keeps one of its frames.
bool FrameSet_Destroy(FrameSet* set);
bool FrameSet_Delete(FrameSet* set);

Frame* FrameSet_FirstFrame(FrameSet* set);

// Access

FrameSet* Frame_GetFrameSet(const Frame* frame);
FrameSet* Frame_Owner(const Frame* frame);
int Frame_Count(const Frame* frame);
int Frame_Index(const Frame* frame);

/// The area that the frame covers when drawn at 0, 0.
bool Frame_GetRect(const Frame* frame, Rect& out);

/// Returns the old hot spot.
Point Frame_SetHotSpot(Frame* frame, Point hotSpot);
Point Frame_GetHotSpot(const Frame* frame);
void Frame_SetTransparentColor(Frame* frame, Color color);

/// The point counts from the frame's corner.
Color Frame_GetPixel(const Frame* frame, Point point);

// These copy between the frame's corner and a buffer of width x height entries; a shorter buffer gives false.
bool Frame_ReadColors(const Frame* frame, std::span<Color> buffer, int width, int height);
bool Frame_WriteColors(Frame* frame, std::span<const Color> buffer, int width, int height);
bool Frame_ReadIndexes(const Frame* frame, std::span<uint8_t> buffer, int width, int height);

// Stepping within a set, with wrap-around

/// The index counts as an unsigned 16-bit value.
Frame* Frame_AtIndex(const Frame* frame, int index);

/// The offset counts as a signed 16-bit value.
Frame* Frame_Offset(const Frame* frame, int offset);
Frame* Frame_Next(const Frame* frame);
Frame* Frame_Prev(const Frame* frame);

/// The frame of inSetOf's set that has indexOf's index.
Frame* Frame_SameIndexIn(const Frame* inSetOf, const Frame* indexOf);

// New sets of one frame, which the caller owns

/// The blank frame of a new set that has the flags of this frame's set.
Frame* Frame_NewLike(const Frame* frame, int width, int height);
FrameSet* Frame_CopyRect(const Frame* frame, const Rect& rect);
FrameSet* Frame_Clone(const Frame* frame);

/// Stretched with nearest sampling; keeps the format, palette, key and colour-map index.
FrameSet* Frame_Rescale(const Frame* frame, int width, int height);
FrameSet* Frame_Rotate(const Frame* frame, int degrees);

/// Queues a copy of that part of the main screen into the frame, or into a new set for null, and returns the set.
/// The current frame is a screen frame. The pixels are there once the renderer has caught up.
FrameSet* LoadDisplayPixmap(const Rect& rect, Frame* frame);
