#pragma once

// What every frame function of the Skirvane screen does before and after it looks at the keys. Both give false when
// the mode is to end.

#include "vtl/melee/screen/melee_state.h"

/// Serves the network, and shows the peer's changes and the notice that is waiting.
bool BeginMeleeFrame(MeleeState& state);

/// Sends what is queued, blinks the cursor and sleeps out the frame.
bool EndMeleeFrame(MeleeState& state);

/// Completes a reset that a peer has begun, and lowers the Abort flag by which it ended the match.
void RecoverFromReset(MeleeState& state);
