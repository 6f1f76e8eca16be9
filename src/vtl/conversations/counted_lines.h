#pragma once

#include <cstdint>

#include "vtl/state/state_bits.h"

// Many lines change from one meeting to the next: a counter in the game state picks the line of a short list.

/// Says the line of the list first..first + count - 1 that the counter points to, and moves the counter on until it
/// rests on the last line. A counter that another list has taken further says the last line and stays.
void SayCountedLine(StateField counter, std::uint16_t first, int count);
