#pragma once

#include "vtl/battle/engine/element.h"

void SpawnBattlePlanet();

/// A solid, immovable element pulls the light ones near it, and gives false. For any other element it tells whether
/// it lies in such a well.
bool ApplyGravityWell(Element& element);
