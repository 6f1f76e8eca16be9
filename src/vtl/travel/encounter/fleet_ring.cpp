/*
 * Places ship icons on rings around the planet, taking the first ring from a table and working out
 * each further one from it.
 */
#include "vtl/travel/encounter/fleet_ring.h"

#include <array>

#include "support/random.h"
#include "vtl/battle/engine/angles.h"

namespace {

constexpr int kRingSize = 10;
constexpr int kRingSpacing = 18;

// Alternately right and left of the planet, from below it round to above.
constexpr std::array<Point, kRingSize> kFirstRing{{
    {10, 51},
    {-10, 51},
    {33, 40},
    {-33, 40},
    {49, 18},
    {-49, 18},
    {52, -6},
    {-52, -6},
    {44, -27},
    {-44, -27},
}};

} // namespace

Point FleetIconOffset(int index) {
    const Point base = kFirstRing[static_cast<std::size_t>(index % kRingSize)];
    if (index < kRingSize)
        return base;
    const auto squared = static_cast<std::uint32_t>(base.x * base.x + base.y * base.y);
    // Ship 23 takes place 3 of ring 2: (-33, 40) lies 51 from the middle, rounded down, and two
    // spacings of 18 make 87.
    const int distance = IntegerSqrt(squared) + index / kRingSize * kRingSpacing;
    const Vec2 along = AlongAngle(FacingFromDelta(base.x, base.y), distance);
    return {along.x, along.y};
}
