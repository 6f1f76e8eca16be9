#pragma once

#include "vtl/battle/engine/element.h"

/// In which of the next frames, counted from 1, two elements will meet if they keep their velocities; 0 for none.
/// With a margin, meeting is coming that many world units near on both axes; with 0, their pictures must touch.
int PredictCollision(const Element& a, const Element& b, int frames, int margin);

/// Whether a shot of the shooter's ship_spawn_weapon, fired in the next frame, would meet the target. Aim at a
/// hidden target is poorer.
bool WeaponWouldHit(const Element& shooter, const Element& target, int margin);
