/*
 * Draws pseudo-random numbers from one global state, whose start is fixed, and finds integer
 * square roots bit by bit.
 */
#include "support/random.h"

#include <utility>

namespace {

constexpr uint32_t kMultiplier = 16807;
constexpr uint32_t kModulus = 0x7FFFFFFF;
constexpr uint32_t kQuotient = kModulus / kMultiplier;

RandomState globalState;

/// The textbook adds the modulus to a value that went negative. Subtracting it gives 2 more, and stays.
constexpr uint32_t IntoRange(uint32_t value) {
    if (value > kModulus)
        return value - kModulus;
    return value == 0 ? 1 : value;
}

} // namespace

uint32_t Random_next() {
    uint32_t& state = globalState.value;
    // The products wrap, but their difference is right modulo 2^32, and a negative one lands above
    // kModulus. From 12345 the quotient is 0 and the result 207482415.
    state = IntoRange(kMultiplier * state - kModulus * (state / kQuotient));
    return state;
}

uint32_t Random_seed(uint32_t seed) {
    return Random_seedContext(&globalState, seed);
}

RandomState* Random_newContext() {
    return new RandomState;
}

void Random_freeContext(RandomState* state) {
    delete state;
}

uint32_t Random_seedContext(RandomState* state, uint32_t seed) {
    return std::exchange(state->value, IntoRange(seed));
}

uint16_t IntegerSqrt(uint32_t value) {
    uint32_t root = 0;
    for (uint32_t bit = 0x8000; bit != 0; bit >>= 1) {
        const uint32_t candidate = root | bit;
        // A candidate is at most 0xFFFF, so its square fits. For 10, bits 2 and 1 stay: 3.
        if (candidate * candidate <= value)
            root = candidate;
    }
    return static_cast<uint16_t>(root);
}
