#pragma once

// A ship's end: it explodes (or warps out), its element waits out the survivor's ditty, and the next ship takes over.

#include "vtl/battle/ship/combat_ship.h"

/// The ship whose ditty plays after a death, until the next ship comes.
inline CombatShip* VictoryShip = nullptr;

inline void ResetVictoryShip() {
    VictoryShip = nullptr;
}

/// The death callback of every ship.
void ShipDestroyed(Element& element);
/// The death callback at the end of the explosion or the warp-out. Everything that the ship owns goes, but its pods.
void ShipExplosionDone(Element& element);
/// The pre-process of the waiting element: it keeps the battle silent.
void ClearBattleSounds(Element& element);
/// The death callback at the end of the wait: the next ship comes, or the battle ends.
void ShipDeathDone(Element& element);

bool AllSidesReadyForNextShip();

/// False when an element belongs to another ship that has no crew left.
bool AllOtherShipsHaveCrew(const CombatShip& ship);
