#pragma once

// Three layers of background stars, which scroll more slowly the farther away they are.

#include "vtl/battle/engine/camera.h"

inline constexpr int kStarCount = 180;

/// Scatters the stars, with two random draws for each. They take their primitives from a freshly reset engine.
void InitGalaxy();

/// Follows the camera, and starts DrawOrderList with the stars.
void ScrollStarField(ViewChange change, Vec2 shift);
