#pragma once

#include "vtl/battle/ship/combat_ship.h"

bool IsRetreatRuleOn();

/// Whether the escape key does anything in this battle.
bool RetreatAllowed();

/// Starts the warp-out, unless the ship is in no state for it.
void RetreatShip(CombatShip& ship);

/// The pre-process of a retreating ship: it pulses ever faster, and then leaves.
void RetreatWarpOut(Element& element);

/// Sets mayRetreat once the ship has fought for long enough.
void UpdateRetreatTimer(CombatShip& ship);

/// What is left of the retreat wait; negative once that is over.
int FramesUntilRetreat(const CombatShip& ship);
