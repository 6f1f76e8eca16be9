#pragma once

struct SDL_Surface;

/// The size that a surface needs once it is rotated: even, and at least 2 x 2.
struct RotatedGeometry {
    int width;
    int height;
    double zoomCos;
    double zoomSin;
};

RotatedGeometry RotatedSizeTrig(int width, int height, double degrees, double zoom);
void RotatedSize(int width, int height, double degrees, double zoom, int& rotatedWidth, int& rotatedHeight);

/// Rotates an 8-bit or 32-bit surface about its centre, taking the nearest source pixel; `smooth` makes no difference.
/// An 8-bit target gets the source's palette and its colour key in the corners; a 32-bit one keeps its corners. Returns
/// 0, or -1 with the target untouched when it is too small or of another depth.
int RotateSurface(SDL_Surface* source, SDL_Surface* target, double degrees, bool smooth);
