#pragma once

// The frames of "graphics.meleemenu". Each is stamped at the screen's origin, where its hot spot puts it in place.

#include "vtl/melee/screen/melee_state.h"

Frame* MenuBackground(const MeleeState& state);
Frame* PickGridBackground(const MeleeState& state);
Frame* BrowserBackground(const MeleeState& state);

/// A control button shows who flies its fleet.
Frame* MenuButton(const MeleeState& state, MeleeItem item, bool lit);
