#pragma once

// The way into orbit: the planet grows from a corner of the view to its place in 29 steps of 35 ticks.

#include "graphics/geometry.h"

inline constexpr int kOrbitZoomSteps = 29;

/// Where, and at what drawing scale (256 = full size), step `step` draws the planet when it comes from the corner on
/// the side of `fromRight` and `fromBelow`. Positions are those of the orbit view's context.
struct OrbitZoomStep {
    Point position;
    int scale;
};
OrbitZoomStep OrbitZoomAt(int step, bool fromRight, bool fromBelow);

/// Runs the whole zoom, erasing each step from the extra screen. The orbit view has been drawn and saved there.
void ZoomIntoOrbit();
