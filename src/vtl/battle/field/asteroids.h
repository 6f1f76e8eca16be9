#pragma once

#include "vtl/battle/engine/element.h"

/// Sends an asteroid in from an edge. When the pool is used up, the parent (the rubble of the last one, or null)
/// stays for another frame to try again.
void SpawnBattleAsteroid(Element* parent);

// An asteroid's pre-process and death callbacks.
void AsteroidSpin(Element& asteroid);
void AsteroidBreak(Element& asteroid);
