#pragma once

#include "support/clock.h"
#include "support/random.h"

/// Seeds the global random generator from the clock and returns the seed.
inline Ticks SeedRandomFromClock() {
    const Ticks now = Time_Now();
    Random_seed(now);
    return now;
}
