#pragma once

// Choosing ships during a match. Sides are those of the battle. The caller holds GraphicsMutex.

#include <array>

#include "vtl/battle/ship/combat_ship.h"

struct InputContext;
/// A pick in progress.
struct ShipPick;

/// Lets both sides choose. False when a choice was not made.
bool PickFirstShips(std::array<CombatShip*, kSideCount>& picked);

/// Null when no choice was made. Called in the middle of a frame, with its batch closed.
CombatShip* PickNextShip(int side);

/// The ship's id becomes None, and its cell is crossed out.
void MarkPickShipDead(CombatShip& ship);

/// Shows in its cell how much crew a ship retreated with.
void DrawPickShipCrew(CombatShip& ship);

/// After a match that was fought to its end: shows what is left of both fleets, and waits for a key.
void ReturnToSetupAfterBattle();

// The pick_next_ship operations of the input contexts.
bool HumanPickNextShip(InputContext& context, ShipPick& pick);
bool ComputerPickNextShip(InputContext& context, ShipPick& pick);
bool NetworkPickNextShip(InputContext& context, ShipPick& pick);
