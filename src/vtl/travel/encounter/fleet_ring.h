#pragma once

// Where the red-alert screen shows the ships met: ten places around the planet, and further rings of ten beyond.

#include "graphics/geometry.h"

inline constexpr int kMostFleetIcons = 60;

/// The centre of the icon of the `index`-th ship, from the middle of the space window, x to the right and y down.
Point FleetIconOffset(int index);
