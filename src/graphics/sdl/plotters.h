#pragma once

// Single pixels, and the clipped loops that draw in every mode but plain replacement.
// The caller has locked the canvases. Only the loops clip; the rest trust their coordinates.

#include "graphics/canvas.h"

#include <array>

using GetPixelFn = uint32_t (*)(const PGX_Canvas& canvas, int x, int y);
using PutPixelFn = void (*)(PGX_Canvas& canvas, int x, int y, uint32_t pixel);
using PlotFn = void (*)(PGX_Canvas& canvas, int x, int y, uint32_t pixel, int factor);

// Null unless the canvas has 1 to 4 bytes a pixel.
GetPixelFn PGX_GetPixelFn(const PGX_Canvas& canvas);
PutPixelFn PGX_PutPixelFn(const PGX_Canvas& canvas);

/// Null unless the canvas has 4 bytes a pixel. A canvas with an alpha channel has the replacing plotter only.
PlotFn PGX_GetPlotFn(const PGX_Canvas& canvas, DrawKind kind);

void PGX_PlotReplace(PGX_Canvas& canvas, int x, int y, uint32_t pixel, int factor);
void PGX_PlotAdditive(PGX_Canvas& canvas, int x, int y, uint32_t pixel, int factor);
void PGX_PlotAlpha(PGX_Canvas& canvas, int x, int y, uint32_t pixel, int factor);

/// A canvas without alpha cannot store a translucent colour, so there replacing with one becomes blending.
void PGX_AdjustDrawMode(DrawMode& mode, const PGX_Canvas& canvas, Color& color);

/// Entry [a][b] is a x b / 256, rounded.
using BlendTable = std::array<std::array<uint8_t, 256>, 256>;

/// Fills the table on the first call, and returns it.
const BlendTable& PGX_InitBlendTable();

void PGX_PlotLine(int x1, int y1, int x2, int y2, uint32_t pixel, PlotFn plot, int factor, PGX_Canvas& canvas);
void PGX_PlotFillRect(const Rect& rect, uint32_t pixel, PlotFn plot, int factor, PGX_Canvas& canvas);

/// Skips the source's transparent pixels.
void PGX_PlotBlit(const PGX_Canvas& source, const Rect& rect, PlotFn plot, int factor, PGX_Canvas& target, Point at);

/// Cuts the rect to the clip; false when nothing is left.
bool PGX_ClipRectToClip(Rect& rect, const Rect& clip);

/// Cuts a blit to its source and to the target's clip; false when nothing is left.
bool PGX_ClipBlitRects(Extent sourceSize, Rect& rect, const Rect& clip, Point& at);

/// Cuts the line to the clip; false when nothing is left.
bool PGX_ClipLineFloat(int& x1, int& y1, int& x2, int& y2, const Rect& clip);
