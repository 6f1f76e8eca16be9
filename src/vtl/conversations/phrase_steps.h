#pragma once

#include <cstdint>

#include "vtl/conversations/comm_screen.h"
#include "vtl/state/state_bits.h"

// Phrases that scripts take in turn: the lines of a greeting or an answer that move on by a counter of the game
// state, and replies that stay offered until they are asked.

/// Says the line of `count` in a row, from `first`, that the counter points to, and moves the counter on; from the
/// last line on it says that one and leaves the counter. Returns the value read.
int SayCountedLine(StateField counter, std::uint16_t first, int count);

/// Offers the reply unless it has been asked in this talk.
void OfferIfEnabled(std::uint16_t phrase, ReplyHandler handler);
