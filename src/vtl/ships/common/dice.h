#pragma once

// One draw each, as a signed number. Draw once a statement: peers must draw in the same order.

#include "support/random.h"
#include "vtl/battle/engine/angles.h"

/// 0 to `count` - 1.
inline int RandomBelow(int count) {
    return static_cast<int>(Random_next() % static_cast<unsigned>(count));
}

inline int RandomFacing() {
    return RandomBelow(kFacingCount);
}

/// 1 or -1.
inline int RandomSign() {
    return RandomBelow(2) != 0 ? 1 : -1;
}

/// That bit of the draw.
inline bool RandomBit(int bit) {
    return (Random_next() >> bit & 1) != 0;
}
