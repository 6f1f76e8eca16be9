#pragma once

// What the ships destroyed in an encounter are worth to the salvage crews.

#include <cstdint>

#include "vtl/state/fleet_records.h"

/// The resource units that each alien ship destroyed pays, by the race of the encounter's first ship: every ship of
/// the encounter pays the same, whatever its own race. The drone pays nothing.
std::uint32_t SalvagePerShip(Race leadingRace);

/// Counts the Emrokai ships that the player has destroyed, while they are counted at all.
void CountEmrokaiLosses(int lost);
