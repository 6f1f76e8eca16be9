#pragma once

// How the screen gets its peers. Sides are battle sides.

#include "vtl/melee/screen/melee_state.h"

/// Opens that side's connection as netplaySettings say, and shows a box until it is up, has failed or is called off.
void StartConnecting(MeleeState& state, int side);

bool IsPeerConnected(int side);
