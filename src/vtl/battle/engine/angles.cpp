/*
 * Turns displacements into angles with a small arctangent table that covers an eighth of a turn;
 * symmetry supplies the rest.
 */
#include "vtl/battle/engine/angles.h"

#include <cstdlib>

#include "support/random.h"

namespace {

constexpr int kSlopeSteps = 32;

/// The angle whose tangent is index / kSlopeSteps.
constexpr std::array<std::uint8_t, kSlopeSteps + 1> kArctangent{
    0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 8, 8, 8,
};

int Arctangent(int shorter, int longer) {
    // Adding half the divisor rounds to the nearest table step. `longer` must not be 0, which the
    // caller's test for a null vector ensures.
    return kArctangent[(kSlopeSteps * shorter + longer / 2) / longer];
}

} // namespace

int FacingFromDelta(int dx, int dy) {
    if (dx == 0 && dy == 0)
        return kNoAngle;
    const int across = std::abs(dx);
    const int along = std::abs(dy);
    int angle = across > along ? kQuarterTurn - Arctangent(along, across) : Arctangent(across, along);
    if (dx < 0)
        angle = kFullTurn - angle;
    // For 10, 5 the angle so far is 16 - 5 = 11, which becomes 21. For -10, 5 it is 53, which
    // becomes -21 and wraps to 43.
    if (dy > 0)
        angle = kHalfTurn - angle;
    return WrapAngle(angle);
}

int Vec2::length() const {
    return IntegerSqrt(static_cast<std::uint32_t>(lengthSquared()));
}

int Vec2::angle() const {
    return FacingFromDelta(x, y);
}
