#pragma once

#include <cstdint>

// Star systems are made from their seeds, and network peers must draw alike, so the sequence may never change. It is
// a Park-Miller generator but for one step that differs from the textbook's.

struct RandomState {
    uint32_t value = 12345;
};

/// Advances the global generator: 1 to 0x80000000. Game thread only. Draw once a statement, as the order in which
/// operands are evaluated is unspecified.
uint32_t Random_next();

/// Returns the previous state. Seed 0 becomes 1; a seed above 0x7FFFFFFF is reduced by that much.
uint32_t Random_seed(uint32_t seed);

RandomState* Random_newContext();
void Random_freeContext(RandomState* state);
uint32_t Random_seedContext(RandomState* state, uint32_t seed);

/// The largest integer whose square does not exceed the value.
uint16_t IntegerSqrt(uint32_t value);
