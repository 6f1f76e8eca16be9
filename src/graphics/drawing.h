#pragma once

// Drawing into the current frame with the current context's colours, mode and clip. The caller holds GraphicsMutex.
// On a screen frame the drawing is queued; any other frame changes at once. Without a context or a frame, nothing
// is drawn.

#include "graphics/color.h"
#include "graphics/draw_mode.h"
#include "graphics/frame.h"
#include "graphics/geometry.h"

struct Glyph;

void Draw_Point(Point point);
void Draw_Line(const Line& line);
void Draw_RectOutline(const Rect& rect);
void Draw_FilledRect(const Rect& rect);
void Draw_Stamp(const Stamp& stamp);

/// The frame's shape in the foreground colour.
void Draw_FilledStamp(const Stamp& stamp);

/// Fills the valid drawing rect with the background colour.
void Context_Clear();

/// Fills a rect, given from the frame's corner, with the background colour.
void Context_FillBackground(const Rect& rect);

/// The part of the current frame that the clip leaves, and the origin that is added to all coordinates; either out
/// may be null. False when nothing can be drawn: there is no context or no frame, or the clip misses the frame.
bool Context_ValidRect(Rect* rect, Point* origin);

/// The scale of stamps and of the extents of rects, in 1/256; 0 means 256. Stamps can only shrink.
/// Returns the old scale.
int Draw_SetScale(int scale);
int Draw_GetScale();

/// Returns the old method.
ScaleMethod Draw_SetScaleMode(ScaleMethod method);
ScaleMethod Draw_GetScaleMode();

// The primitives beneath the above. They ignore the context's colours and mode, and need only a current frame.

void PGX_Prim_Point(Point point, Color color, DrawMode mode, Point origin);
void PGX_Prim_Line(const Line& line, Color color, DrawMode mode, Point origin);
void PGX_Prim_Rect(const Rect& rect, Color color, DrawMode mode, Point origin);
void PGX_Prim_FillRect(const Rect& rect, Color color, DrawMode mode, Point origin);
void PGX_Prim_Stamp(const Stamp& stamp, DrawMode mode, Point origin);
void PGX_Prim_StampFill(const Stamp& stamp, Color color, DrawMode mode, Point origin);
void PGX_Prim_FontChar(Point origin, const Glyph& glyph, PGX_Image* backing, DrawMode mode, Point position);
