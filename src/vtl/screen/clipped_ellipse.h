#pragma once

#include "graphics/geometry.h"

// Ellipses that may be far larger than the space window: orbits, fuel ranges and the spheres of races. They are drawn
// in the current context's foreground colour, and the caller holds GraphicsMutex.

/// The outline of the ellipse inscribed in the rect. Only the quarters that can reach the space window are drawn, so a
/// huge orbit costs what shows of it. With skip n, one set of points is drawn and the next n are left out.
void DrawClippedEllipse(const Rect& rect, int skip);

/// The filled ellipse inscribed in the rect, as one-pixel-high spans.
void FillClippedEllipse(const Rect& rect);
