#pragma once

#include "graphics/color.h"
#include "graphics/font.h"
#include "graphics/geometry.h"

#include <span>

struct Frame;

enum class PrimKind : uint8_t { Point, Stamp, FilledStamp, Line, Text, RectOutline, FilledRect, None };

using PrimIndex = uint16_t;
constexpr PrimIndex kNoPrim = 0xFFFF;

/// One thing to draw, linked to others of its array by index. A prim keeps its place when its kind changes.
struct DisplayPrim {
    PrimIndex pred = kNoPrim;
    PrimIndex succ = kNoPrim;
    PrimKind kind = PrimKind::None;
    Color color;
    Point point;            ///< The point, the stamp's origin, the line's first point or the rect's corner.
    Point lineEnd;          ///< Of a line.
    Extent extent;          ///< Of a rect.
    Frame* frame = nullptr; ///< Of a stamp.
    TextRecord text;        ///< Of a text, which is drawn at its own baseline in the context's colour.
};

enum class ListBackground : uint8_t { Keep, Clear };

/// Draws the chain that starts at first, as one batch, into the current context. The caller holds GraphicsMutex.
void Draw_DisplayList(std::span<const DisplayPrim> prims, PrimIndex first, ListBackground background);
