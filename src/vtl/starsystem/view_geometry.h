#pragma once

#include "graphics/display.h"
#include "graphics/geometry.h"

// The system view maps orbit space into the space window: the view scale is the orbit distance shown one unit
// radius from the window's centre.

namespace ViewGeometry {
inline constexpr int kCentreX = (ScreenWidth - 78) >> 1;
inline constexpr int kCentreY = (ScreenHeight - 13) >> 1;
inline constexpr int kUnitRadius = (kCentreX - 8) >> 1;
} // namespace ViewGeometry

Point OrbitToDisplayPoint(Point point, int scale);
Point DisplayToOrbitPoint(Point point, int scale);

/// Where planet 0..count - 1 of the CurrentSystem stands in the orbit space of the outer view: its display position
/// taken back at the view's scale.
Point PlanetOrbitPoint(int planet);

/// Lets the ship groups see the CurrentSystem's planets, once it is set up; withdrawn when the system is left.
void PublishSystemLayout();
void WithdrawSystemLayout();
