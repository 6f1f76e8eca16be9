#pragma once

#include <cstdint>

#include "graphics/geometry.h"

struct PlanetRecord;
struct SystemVisit;

/// A count that asks for 1..9 planets, drawn and stored as the visit's planet count.
inline constexpr int kRandomBodyCount = 255;

/// Lays out `count` planets (records is the visit's planet array) or moons (its moon array) from the global
/// generator, which the caller has seeded: type, orbit radius, position and seed of each, then sorts them outward.
/// With `keepTypes` each record's type stays and must be one that the CurrentStar's colour accepts. Saved games rely
/// on every draw, so the order of the draws is fixed.
void PlaceSystemBodies(SystemVisit& visit, int count, PlanetRecord* records, bool keepTypes);

/// Where a body of that orbit radius stands at a facing 0..63; facing 0 is straight up.
Point OrbitPosition(int radius, int facing);

/// A body's seed: its orbit position, y in the high half and x in the low.
constexpr std::uint32_t PackBodySeed(int x, int y) {
    return (static_cast<std::uint32_t>(y) & 0xFFFF) << 16 | (static_cast<std::uint32_t>(x) & 0xFFFF);
}
