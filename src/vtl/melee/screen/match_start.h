#pragma once

// From the start button to the end of the match.

#include "vtl/melee/screen/melee_state.h"

/// Says why a match cannot start, or confirms the setup. The match runs once every peer has confirmed it too.
void StartMeleeAction(MeleeState& state);

/// The peer of that battle side changed a team after we had confirmed the setup.
void CancelStartOnRemoteChange(MeleeState& state, int side);
