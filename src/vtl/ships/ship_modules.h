#pragma once

#include <array>

#include "vtl/battle/ship/ship_descriptor.h"

/// Gives a ship's numbers, keys and callbacks, with nothing loaded. It runs for every load of the ship.
using ShipInit = ShipDescriptor (*)();

/// By code id, which is the value of a ship's "SHIP" resource.
extern const std::array<ShipInit, kShipTypeCount> kShipModules;

/// Sticks one limpet somewhere on the silhouette in a ship's status panel. The caller holds GraphicsMutex.
void DrawLimpetMark(Element& ship);
