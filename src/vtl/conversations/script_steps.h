#pragma once

#include <cstdint>

#include "vtl/state/state_bits.h"

// Steps that many speakers' scripts take. For the game thread, during a talk.

/// Says phrase `first` + the counter's value and counts on; from the last of the `count` phrases on, the counter stays
/// and that phrase is said each time. Gives the value read, cut to the last.
int SayByCounter(StateField counter, std::uint16_t first, int count);

/// Fades the screen's colours to an entry of the conversation's colour-map table over that many ticks; nothing when
/// the conversation has no table. Takes GraphicsMutex.
void FadeToColorMap(int entry, int ticks);
