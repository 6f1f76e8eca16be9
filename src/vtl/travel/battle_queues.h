#pragma once

// The link between the fleets of the adventure and the sides of a battle. Outside a game the fleets are empty.

#include "vtl/battle/ship/combat_ship.h"
#include "vtl/state/fleet_records.h"

/// The escorts for side 0, and the ships of the encounter for the other.
LinkQueue<FleetShipEntry>& GetFleetQueue(int side);

/// Whether the side's one ship comes back as often as it is destroyed.
bool SideHasEndlessShips(int side);

/// Copies the ship's crew to the fleet entry that stands at its position, and returns that; null when there is none,
/// as for the flagship.
FleetShipEntry* WriteBackCrew(const CombatShip& ship);
