#pragma once

#include "vtl/melee/screen/melee_state.h"

/// Takes the cursor from the buttons into the fleets, until the player leaves them again.
void OpenFleetEditor(MeleeState& state, FleetCursor at);
