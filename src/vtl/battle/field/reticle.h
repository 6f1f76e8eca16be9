#pragma once

#include "vtl/battle/engine/element.h"

/// Marks a ship for this frame, if its opponent is of the same type.
void SpawnShipReticle(const Element& ship);
