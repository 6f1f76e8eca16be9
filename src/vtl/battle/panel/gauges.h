#pragma once

// A ship's crew and energy change only through these, so that its gauges always show them. The caller holds
// GraphicsMutex; any context may be current.

#include "vtl/battle/ship/combat_ship.h"

/// Changes the crew of a ship's element, within 0 and the maximum. False when a loss leaves none; ending the ship's
/// life is then up to the caller, or to DamageElement.
bool ChangeShipCrew(Element& ship, int delta);

/// Changes the energy of the element's owner, up to the maximum, and restarts its regeneration wait. A drain beyond
/// what is there changes nothing but LowEnergy, and gives false.
bool ChangeShipEnergy(const Element& element, int delta);

/// Applies the changes to `info` and draws them in the panel at that top.
void UpdateShipBars(ShipInfo& info, int top, int crewDelta, int energyDelta);

/// Draws both gauges whole, into the current context.
void DrawGauges(const ShipInfo& info, int top);

/// Writes the crew into the current context, if the ship is one whose gauge cannot tell it.
void DrawCrewNumber(const ShipInfo& info, int top);
