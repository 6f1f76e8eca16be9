#pragma once

// The flagship in hyperspace and quasispace, where it is the player's marker on the star map.

#include "vtl/battle/engine/element.h"

/// Follows the autopilot's course, and slows the ship down whenever nothing drives it.
void FlagshipHyperspacePreprocess(Element& ship);

/// Keeps the ship's velocity for its next flight, and opens the flight menu on the weapon or the cancel key.
void FlagshipHyperspacePostprocess(Element& element);
