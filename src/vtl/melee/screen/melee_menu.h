#pragma once

#include "vtl/melee/screen/melee_state.h"

/// The column of buttons, which every other part of the screen returns to. It brings up the screen when that is not
/// shown.
bool MeleeMenuFrame(MeleeState& state);

/// Closes whatever is open, and puts the cursor on that button.
void ReturnToMeleeMenu(MeleeState& state, MeleeItem item);
