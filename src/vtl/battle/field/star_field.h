#pragma once

// Three layers of background stars, which scroll more slowly the farther away they are.

#include <span>

#include "vtl/battle/engine/camera.h"

inline constexpr int kStarCount = 180;
inline constexpr int kStarLayerCount = 3;

/// A star's place in its layer's own units: layer n counts pixels times 32 << n, so farther layers move less.
struct StarPoint {
    int x = 0; ///< Kept in int: the farthest layer is 32768 wide.
    int y = 0;
};

/// The points of a layer form a ring, sorted by y from the cursor onward, so that those that wrap are at its ends.
struct StarLayerRing {
    std::span<const StarPoint> points;
    int cursor = 0;
};

/// Scatters the stars, with two random draws for each. They take their primitives from a freshly reset engine.
void InitGalaxy();

/// Follows the camera, and starts DrawOrderList with the stars.
void ScrollStarField(ViewChange change, Vec2 shift);

/// Layer 0 is the nearest.
StarLayerRing StarLayerAt(int layer);

/// In hyperspace a star stamp twinkles through a block of 32 frames, from frame 26 on: the frame that follows.
int NextTwinkleFrame(int frame);
