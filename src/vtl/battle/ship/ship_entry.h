#pragma once

// Bringing ships onto the field. The caller holds GraphicsMutex.

#include "vtl/battle/ship/combat_ship.h"

/// Loads the ship's descriptor and places its element: the one that it has, or a new one. False, with nothing
/// loaded, when the ship cannot be had.
bool SpawnShipElement(CombatShip& ship);

/// Lets the side choose a ship, which takes over the element of the old one, if any. False when none came.
bool BringInNextShip(CombatShip* old, int side);

bool BringInFirstShips();

/// Frees the descriptor of a ship that leaves the battle, and retires the elements that still show its pictures.
void UnloadShip(CombatShip& ship);

/// The pre-process of a ship that warps in or out, and of the ghosts that mark its path.
void ShipWarpIn(Element& element);

/// Makes a ship that was hidden and non-solid appear where it is, at rest. Its callbacks stay as they are.
void MaterialiseShip(Element& element);
