#pragma once

// The callbacks of a ship that fights.

#include "vtl/battle/ship/combat_ship.h"

/// The pre-process: controls, energy, the module's ship_preprocess, turning and thrust.
void ShipFrameUpdate(Element& element);

/// The post-process: the weapon, the counters and the module's ship_postprocess.
void ShipFireWeapons(Element& element);

/// The collision handler of ships, asteroids and planets: stop for whatever lasts, and take damage from a planet.
void ShipHitsHeavyObject(Element& self, Element& other, ContactPoints contact);

/// Whether the ship comes back from a retreat in the two-player mode, with the state that it left in.
bool IsReturningShip(const CombatShip& ship);
