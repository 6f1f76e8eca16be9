#pragma once

#include "vtl/battle/engine/element.h"

/// The life that an exploding ship starts with.
inline constexpr int kExplosionFrames = 36;

/// The pre-process of an exploding ship.
void ShipExplosionDebris(Element& element);
