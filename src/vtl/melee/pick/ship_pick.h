#pragma once

// Choosing ships during a match. Sides are those of the battle.

#include <array>

#include "vtl/battle/ship/combat_ship.h"

struct InputContext;
/// A pick in progress.
struct ShipPick;

// The battle calls these three with GraphicsMutex held once, and no batch open.

/// Lets both sides choose. False when a choice was not made.
bool PickFirstShips(std::array<CombatShip*, kSideCount>& picked);

/// Null when no choice was made.
CombatShip* PickNextShip(int side);

/// After a match that was fought to its end: shows what is left of both fleets, and waits for a key.
void ReturnToSetupAfterBattle();

// The pick_next_ship operations of the input contexts.
bool HumanPickNextShip(InputContext& context, ShipPick& pick);
bool ComputerPickNextShip(InputContext& context, ShipPick& pick);
bool NetworkPickNextShip(InputContext& context, ShipPick& pick);

/// A peer's choice: a slot of its fleet, or kRandomSlot. Logs and gives false when that side is not choosing (the pick
/// may be null), or has no living ship there.
bool RemoteShipSelected(ShipPick* pick, int side, int slot);
