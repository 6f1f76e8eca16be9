#pragma once

#include "vtl/battle/ship/combat_ship.h"

/// Takes crew from a ship, or hit points from anything but a planet. What has none left turns non-solid and dies.
void DamageElement(Element& element, int damage);

/// A ship's crew plus `delta` as a percentage of its maximum; 0 for a ship that has not been in battle, or is gone.
int ShipStatusPercent(const CombatShip& ship, int delta);
