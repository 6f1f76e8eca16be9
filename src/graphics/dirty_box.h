#pragma once

// The part of the main screen that the last flush changed. Main thread only.

#include "graphics/canvas.h"
#include "graphics/geometry.h"

#include <optional>
#include <span>

/// Sets the size of the screen, with no clip and nothing dirty.
void BBox_init(int width, int height);
void BBox_reset();

/// Whatever is added from now on is clamped to this rect; null means the whole screen.
void BBox_setClip(const Rect* rect);

void BBox_addPoint(int x, int y);
void BBox_addRect(const Rect& rect);
void BBox_addCanvasAt(const PGX_Canvas* canvas, int x, int y);

/// The box, which always lies within the screen; nothing when nothing is dirty.
std::optional<Rect> BBox_get();

/// At most this many areas are told apart.
constexpr int kDirtyAreaLimit = 4;

/// Parts of the box that together hold all that was drawn, so that what lies between far apart drawings need not be
/// presented again. They may overlap; empty when nothing is dirty.
std::span<const Rect> BBox_areas();
