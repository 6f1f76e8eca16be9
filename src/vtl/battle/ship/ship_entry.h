#pragma once

// Bringing ships onto the field. The caller holds GraphicsMutex.

#include "vtl/battle/ship/combat_ship.h"

/// Loads the ship's descriptor and places its element: the one that it has, or a new one. False, with nothing
/// loaded, when the ship cannot be had.
bool SpawnShipElement(CombatShip& ship);

/// Makes the ship's element that of a newcomer, at a free place and with a random facing. The ship is loaded.
void SetUpShipElement(CombatShip& ship);

/// Lets the side choose a ship, which takes over the element of the old one, if any. False when none came.
bool BringInNextShip(CombatShip* old, int side);

bool BringInFirstShips();

/// For a ship that leaves the battle: calls its ship_uninit, notes its crew, retires the elements that still show
/// its pictures, and frees its descriptor.
void UnloadShip(CombatShip& ship);

/// The pre-process of a ship that warps in or out, and of the ghosts that mark its path.
void ShipWarpIn(Element& element);

/// Hides a ship and hands it to ShipWarpIn for that many frames. One without crew does not come back.
void BeginWarp(Element& element, int frames);

/// Makes a ship that was hidden and non-solid appear where it is, at rest. Its callbacks stay as they are.
void MaterialiseShip(Element& element);
