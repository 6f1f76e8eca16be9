#pragma once

// A few special systems keep a fleet of their own. Its ships are stored in "DEFGRPINFO" under a header whose offset
// the system keeps in the game state, so that what the player destroys there stays destroyed.

#include <cstdint>

#include "vtl/state/fleet_records.h"

/// The offset of the current trader system's fleet; 0, with a warning, outside the trader systems.
std::uint32_t GetTabriskRef();
/// Writes it; outside the trader systems it only warns.
void SetTabriskRef(std::uint32_t offset);

/// Makes SystemGroupsRef the fleet kept at the 32-bit state value `refBit`. A system without one yet gets a fleet of
/// one ship of `race` (crew as CloneRaceShip takes it), written as group 1 under a new header.
void MakeResidentGroup(Race race, int crew, int refBit);

/// The trader systems' own fleet: one trader, created on the first visit.
void MakeTraderGroup();

/// The stronghold's guards: 16 groups, written anew on every entry, circling its fourth planet.
void MakeGuardRing();
