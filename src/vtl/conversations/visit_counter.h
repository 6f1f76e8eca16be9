#pragma once

#include <cstdint>

#include "vtl/state/state_bits.h"

/// Says the line of a list of `count` phrases from `first` that the counter points to, and moves the counter on; at
/// the list's last line it stays. A counter that another list has taken further says the last line and is left alone.
void SayByCounter(StateField counter, std::uint16_t first, int count);
